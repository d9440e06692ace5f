// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/display.h"

#include "desktop/lines.h"
#include "desktop/unixsignals.h"

#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QList>
#include <QMutex>
#include <QRegularExpression>
#include <QString>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <netdb.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <xcb/xcb.h>

namespace {

// A display server that is alive answers in well under a millisecond; this
// leaves room for a machine under heavy load.
constexpr int answerWithinMs = 2000;

// How far a probe got: no server there, one that accepted and did not
// answer in time, or one that answered.
using Desktop::Display;

// Connects a non-blocking fd within the deadline: a server that does not
// take the connection (a full queue, a host that drops it) is silent too.
Display connectWithin(int fd, const sockaddr *address, socklen_t length, const QDeadlineTimer &deadline)
{
    if (::connect(fd, address, length) == 0)
        return Display::Answers;
    if (errno == EAGAIN)
        return Display::Silent;
    if (errno != EINPROGRESS)
        return Display::NotThere;
    pollfd p = {fd, POLLOUT, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    } while (ready < 0 && errno == EINTR);
    if (ready == 0)
        return Display::Silent;
    int error = 0;
    socklen_t size = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size);
    return error == 0 ? Display::Answers : Display::NotThere;
}

// Sends request on a connected fd and waits for a byte of an answer, or
// the connection's end: either way nothing would wait on the server.
Display answerTo(int fd, const void *request, size_t size, const QDeadlineTimer &deadline)
{
    if (::send(fd, request, size, MSG_NOSIGNAL) != qsizetype(size))
        return Display::NotThere;
    pollfd p = {fd, POLLIN, 0};
    int ready;
    do {
        ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
    } while (ready < 0 && errno == EINTR);
    return ready > 0 ? Display::Answers : Display::Silent;
}

// Connects to address and sends request; the answer, or how far it got.
Display probe(const sockaddr *address, socklen_t length, const void *request, size_t size,
              const QDeadlineTimer &deadline)
{
    const int fd = ::socket(address->sa_family, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (fd < 0)
        return Display::NotThere;
    Display answer = connectWithin(fd, address, length, deadline);
    if (answer == Display::Answers)
        answer = answerTo(fd, request, size, deadline);
    ::close(fd);
    return answer;
}

Display probeUnix(const QByteArray &path, bool abstract, const void *request, size_t size,
                  const QDeadlineTimer &deadline)
{
    sockaddr_un address = {};
    address.sun_family = AF_UNIX;
    const qsizetype offset = abstract ? 1 : 0;
    if (path.size() + offset + 1 > qsizetype(sizeof address.sun_path))
        return Display::NotThere;
    std::memcpy(address.sun_path + offset, path.constData(), size_t(path.size()));
    const auto length = socklen_t(offsetof(sockaddr_un, sun_path) + offset + path.size() + (abstract ? 0 : 1));
    return probe(reinterpret_cast<const sockaddr *>(&address), length, request, size, deadline);
}

Display probeTcp(const QByteArray &host, int port, const void *request, size_t size, const QDeadlineTimer &deadline)
{
    addrinfo hints = {};
    hints.ai_socktype = SOCK_STREAM;
    addrinfo *found = nullptr;
    if (::getaddrinfo(host.constData(), QByteArray::number(port).constData(), &hints, &found) != 0)
        return Display::NotThere;
    // The first address that takes the connection, as libxcb goes.
    Display answer = Display::NotThere;
    for (addrinfo *a = found; a && answer == Display::NotThere; a = a->ai_next)
        answer = probe(a->ai_addr, a->ai_addrlen, request, size, deadline);
    ::freeaddrinfo(found);
    return answer;
}

// What Qt says while it opens the display.
struct HeldMessage {
    QtMsgType type;
    QByteArray file;
    int line;
    QByteArray function;
    QByteArray category;
    QString text;
};
QMutex g_heldMutex;
QList<HeldMessage> g_held;
QtMessageHandler g_previous = nullptr;
QString g_platforms;

// Passes on what was held, as it would have been said; the caller holds the lock.
void passOnHeld()
{
    for (const HeldMessage &m : std::as_const(g_held)) {
        const QMessageLogContext context(m.file.isNull() ? nullptr : m.file.constData(), m.line,
                                         m.function.isNull() ? nullptr : m.function.constData(),
                                         m.category.isNull() ? nullptr : m.category.constData());
        g_previous(m.type, context, m.text);
    }
    g_held.clear();
}

// Why no platform opened, from what Qt said of each it tried: for want of
// a display, or a plugin that it has not or that failed.
void sayWhyNoPlatform()
{
    static const QRegularExpression plugin(
        QStringLiteral("^Could not (find|load) the Qt platform plugin \"([^\"]*)\""));
    QString notFound, failed;
    for (const HeldMessage &m : std::as_const(g_held)) {
        if (m.text.contains(u"could not connect to display") || m.text.contains(u"Failed to create wl_display")) {
            Desktop::say(Desktop::Line::NoDisplay);
            return;
        }
        if (const QRegularExpressionMatch match = plugin.match(m.text); match.hasMatch())
            (match.captured(1) == u"find" ? notFound : failed) = match.captured(2);
    }
    if (!failed.isNull())
        Desktop::say(Desktop::Line::PlatformFailed, {failed});
    else if (!notFound.isNull())
        Desktop::say(Desktop::Line::NoPlatform, {notFound});
    else
        // Qt names no plugin when it was asked for none by name ("").
        Desktop::say(Desktop::Line::NoPlatform, {g_platforms.section(u';', 0, 0).section(u':', 0, 0)});
}

void holdOrFail(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    const QMutexLocker lock(&g_heldMutex);
    g_held.append({type, context.file, context.line, context.function, context.category, text});
    if (type == QtFatalMsg) {
        sayWhyNoPlatform();
        std::_Exit(Desktop::terminateRequested() ? 0 : 1);
    }
}

void passOnOrEnd(QtMsgType type, const QMessageLogContext &context, const QString &text)
{
    if (text.startsWith(u"The X11 connection broke") || text.startsWith(u"The Wayland connection broke")) {
        // Exit status 1: the lesson could not be shown to its end.
        Desktop::say(Desktop::Line::LostDisplay);
        std::_Exit(1);
    }
    g_previous(type, context, text);
}

// Qt tries the platforms of a list in turn: once a later one has opened,
// what the attempts before it said is dropped, as the lesson runs as it
// should. Qt ends each failed attempt by saying that it could not load the
// plugin.
void dropFailedAttempts()
{
    const QString first = qEnvironmentVariable("QT_QPA_PLATFORM").section(u';', 0, 0).section(u':', 0, 0);
    if (first.isEmpty() || first == QGuiApplication::platformName())
        return;
    for (qsizetype i = g_held.size() - 1; i >= 0; --i) {
        if (g_held[i].category == "qt.qpa.plugin" && g_held[i].text.startsWith(u"Could not load the Qt platform plugin")) {
            g_held.remove(0, i + 1);
            return;
        }
    }
}

} // namespace

namespace Desktop {

Display xDisplayAnswers(const QByteArray &display)
{
    QByteArray name = display;
    bool tcp = false;
    if (name.startsWith("tcp/") || name.startsWith("inet/") || name.startsWith("inet6/")) {
        name = name.mid(name.indexOf('/') + 1);
        tcp = true;
    } else if (name.startsWith("unix/")) {
        name = name.mid(5);
    }
    char *host = nullptr;
    int number = 0;
    if (name.isEmpty() || !xcb_parse_display(name.constData(), &host, &number, nullptr))
        return Display::NotThere;
    const QByteArray hostName(host);
    std::free(host);
    const QDeadlineTimer deadline(answerWithinMs);
    // The connection's opening, with no authorisation: any server answers
    // it, if only to refuse it.
    static const unsigned char setup[12] = {'l', 0, 11, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    if (tcp || !(hostName.isEmpty() || hostName == "unix"))
        return probeTcp(hostName, 6000 + number, setup, sizeof setup, deadline);
    // Where libxcb looks, in its order.
    const QByteArray path = "/tmp/.X11-unix/X" + QByteArray::number(number);
    const Display answer = probeUnix(path, true, setup, sizeof setup, deadline);
    return answer == Display::NotThere ? probeUnix(path, false, setup, sizeof setup, deadline) : answer;
}

Display waylandDisplayAnswers(const QByteArray &waylandDisplay)
{
    QByteArray path = waylandDisplay.isEmpty() ? QByteArrayLiteral("wayland-0") : waylandDisplay;
    if (!path.startsWith('/'))
        path = qgetenv("XDG_RUNTIME_DIR") + '/' + path;
    // wl_display.sync (object 1, request 0, 12 bytes) with callback id 2.
    static const quint32 sync[3] = {1, (12u << 16) | 0u, 2};
    return probeUnix(path, false, sync, sizeof sync, QDeadlineTimer(answerWithinMs));
}

void holdDisplayMessages(const QByteArray &platforms)
{
    g_platforms = QString::fromLocal8Bit(platforms);
    if (!g_previous)
        g_previous = qInstallMessageHandler(holdOrFail);
}

void passOnDisplayMessages()
{
    if (!g_previous)
        return;
    qInstallMessageHandler(passOnOrEnd);
    const QMutexLocker lock(&g_heldMutex);
    dropFailedAttempts();
    passOnHeld();
}

void checkVisual(const QByteArray &visual)
{
    auto x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    if (visual.isEmpty() || !x11 || !x11->connection())
        return;
    bool number = false;
    const uint id = visual.toUInt(&number, 0);
    if (number) {
        for (auto screen = xcb_setup_roots_iterator(xcb_get_setup(x11->connection())); screen.rem;
             xcb_screen_next(&screen)) {
            for (auto depth = xcb_screen_allowed_depths_iterator(screen.data); depth.rem; xcb_depth_next(&depth)) {
                for (auto v = xcb_depth_visuals_iterator(depth.data); v.rem; xcb_visualtype_next(&v)) {
                    if (v.data->visual_id == id)
                        return;
                }
            }
        }
    }
    say(Line::NoSuchVisual, {QString::fromLocal8Bit(visual)});
    std::_Exit(2);
}

} // namespace Desktop
