// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/unixsignals.h"

#include <QCoreApplication>
#include <QMetaObject>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <unistd.h>

namespace {

// Longer than the bounded end and the start's bounded waits (2 s each), so
// that only a program that is truly stuck gets the default action.
constexpr long long stuckAfterMs = 5000;
// Written by the GUI thread when the event loop is left.
constexpr unsigned char loopLeft = 0;

int g_pipe[2] = {-1, -1};
long long g_boundMs = 0;
std::function<void()> g_terminate;
std::atomic<bool> g_serving{false};
std::atomic<bool> g_requested{false};
// When the oldest request not yet served came, in monotonic milliseconds;
// 0 when every request has been served.
std::atomic<long long> g_unservedSince{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read and written by a signal handler");
static_assert(std::atomic<bool>::is_always_lock_free, "written by a signal handler");

long long monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000 + 1; // never 0
}

extern "C" void noteRequest(int signo)
{
    const int savedErrno = errno;
    const long long now = monotonicMs();
    long long since = 0;
    if (!g_unservedSince.compare_exchange_strong(since, now) && now - since >= stuckAfterMs) {
        // Blocked while this handler runs: the default action comes on its return.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
    }
    g_requested.store(true);
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a request; nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

// On the GUI thread.
void serveRequest()
{
    if (!g_requested.exchange(false))
        return;
    g_unservedSince.store(0);
    g_terminate();
}

void *readRequests(void *)
{
    long long endAt = 0;
    for (;;) {
        pollfd p = {g_pipe[0], POLLIN, 0};
        const int timeout = endAt ? int(qMax(0LL, endAt - monotonicMs())) : -1;
        if (::poll(&p, 1, timeout) == 0 && endAt) {
            // Nothing of the teardown is run from here: it is what is stuck.
            ::_exit(0);
        }
        unsigned char bytes[64];
        const ssize_t n = ::read(g_pipe[0], bytes, sizeof bytes);
        if (n <= 0)
            continue;
        if (g_boundMs > 0 && !endAt)
            endAt = monotonicMs() + g_boundMs;
        const bool signalled = std::any_of(bytes, bytes + n, [](unsigned char b) { return b != loopLeft; });
        if (signalled && g_serving.load())
            QMetaObject::invokeMethod(QCoreApplication::instance(), serveRequest, Qt::QueuedConnection);
    }
    return nullptr;
}

} // namespace

namespace Desktop {

bool catchTerminateRequests(std::chrono::milliseconds bound)
{
    if (g_pipe[0] >= 0)
        return true;
    if (::pipe2(g_pipe, O_CLOEXEC) != 0 || ::fcntl(g_pipe[1], F_SETFL, O_NONBLOCK) != 0)
        return false;
    g_boundMs = bound.count();
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    // It only reads, posts and sleeps: a small stack, made while the address
    // space still has room for it.
    pthread_attr_setstacksize(&attributes, 256 * 1024);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_DETACHED);
    // The handler runs on the other threads.
    sigset_t all, previous;
    sigfillset(&all);
    pthread_sigmask(SIG_BLOCK, &all, &previous);
    pthread_t thread;
    const int started = pthread_create(&thread, &attributes, readRequests, nullptr);
    pthread_sigmask(SIG_SETMASK, &previous, nullptr);
    pthread_attr_destroy(&attributes);
    if (started != 0) {
        errno = started;
        return false;
    }
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current = {};
        if (::sigaction(signo, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = noteRequest;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signo, &action, nullptr);
    }
    return true;
}

bool terminateRequested()
{
    return g_requested.load();
}

void serveTerminateRequests(std::function<void()> terminate)
{
    if (g_pipe[0] < 0 || g_terminate)
        return;
    g_terminate = std::move(terminate);
    g_serving.store(true);
    // A request made during the start is served when the posted calls are,
    // before the first window shows.
    QMetaObject::invokeMethod(QCoreApplication::instance(), serveRequest, Qt::QueuedConnection);
    if (g_boundMs > 0) {
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &loopLeft, 1);
        });
    }
}

} // namespace Desktop
