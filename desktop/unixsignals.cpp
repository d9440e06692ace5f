// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/unixsignals.h"

#include <QCoreApplication>
#include <QSocketNotifier>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <ctime>
#include <fcntl.h>
#include <unistd.h>

namespace {

// Longer than the start's bounded waits (the session bus's 2 s) take, so
// that only a program that is truly stuck is ended by its default action.
constexpr long long stuckAfterMs = 5000;

int g_pipe[2] = {-1, -1};
std::function<void()> g_terminate;
// When the oldest request not yet served came, in monotonic milliseconds;
// 0 when every request has been served.
std::atomic<long long> g_unservedSince{0};
static_assert(std::atomic<long long>::is_always_lock_free, "read and written by a signal handler");

long long monotonicMs()
{
    timespec now = {};
    ::clock_gettime(CLOCK_MONOTONIC, &now);
    return now.tv_sec * 1000LL + now.tv_nsec / 1000000 + 1; // never 0
}

extern "C" void writeSignalToPipe(int signo)
{
    const int savedErrno = errno;
    const long long now = monotonicMs();
    long long since = 0;
    if (!g_unservedSince.compare_exchange_strong(since, now) && now - since >= stuckAfterMs) {
        // Blocked while this handler runs: the default action comes on its return.
        ::signal(signo, SIG_DFL);
        ::raise(signo);
    }
    const unsigned char byte = static_cast<unsigned char>(signo);
    // A full pipe already holds a request; nothing is lost.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[1], &byte, 1);
    errno = savedErrno;
}

bool drainPipe()
{
    bool any = false;
    unsigned char bytes[64];
    while (::read(g_pipe[0], bytes, sizeof bytes) > 0)
        any = true;
    // After the reading: a signal in between leaves its byte for the next time.
    g_unservedSince.store(0);
    return any;
}

} // namespace

namespace Desktop {

void catchTerminationSignals()
{
    if (g_pipe[0] >= 0 || ::pipe2(g_pipe, O_CLOEXEC | O_NONBLOCK) != 0)
        return;
    for (const int signo : {SIGTERM, SIGINT, SIGHUP}) {
        struct sigaction current = {};
        if (::sigaction(signo, nullptr, &current) != 0 || current.sa_handler == SIG_IGN)
            continue;
        struct sigaction action = {};
        action.sa_handler = writeSignalToPipe;
        sigemptyset(&action.sa_mask);
        action.sa_flags = SA_RESTART;
        ::sigaction(signo, &action, nullptr);
    }
}

void watchTerminationSignals(std::function<void()> terminate)
{
    if (g_pipe[0] < 0 || g_terminate)
        return;
    g_terminate = std::move(terminate);
    auto notifier = new QSocketNotifier(g_pipe[0], QSocketNotifier::Read, QCoreApplication::instance());
    QObject::connect(notifier, &QSocketNotifier::activated, notifier, serveTerminationSignals);
}

void serveTerminationSignals()
{
    if (g_pipe[0] >= 0 && g_terminate && drainPipe())
        g_terminate();
}

} // namespace Desktop
