// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/sessionbus.h"

#include <QByteArray>
#include <QByteArrayList>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QtGlobal>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <cstdio>
#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A bus that is alive answers in well under a millisecond; this leaves room
// for a machine under heavy load, and is what a frozen bus costs.
constexpr int answerWithinMs = 2000;

enum class Probe { Answered, Silent, Unreachable, NotProbed };

// The socket address of one unix: entry of a D-Bus address ("unix:path=..."
// or "unix:abstract=..."); false for any other kind of entry.
bool unixAddress(const QByteArray &entry, sockaddr_un &address, socklen_t &length)
{
    if (!entry.startsWith("unix:"))
        return false;
    address = {};
    address.sun_family = AF_UNIX;
    const QByteArrayList pairs = entry.mid(5).split(',');
    for (const QByteArray &pair : pairs) {
        const qsizetype eq = pair.indexOf('=');
        if (eq < 0)
            continue;
        const QByteArray key = pair.left(eq);
        const QByteArray value = QByteArray::fromPercentEncoding(pair.mid(eq + 1));
        const bool abstract = key == "abstract";
        if ((key != "path" && !abstract) || value.isEmpty()
            || value.size() + 1 > qsizetype(sizeof address.sun_path))
            continue;
        char *name = address.sun_path + (abstract ? 1 : 0);
        memcpy(name, value.constData(), size_t(value.size()));
        // A path ends with its NUL; an abstract name starts with one.
        length = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + value.size());
        return true;
    }
    return false;
}

// The opening of the D-Bus authentication: the credentials byte, then a
// request for the server's mechanisms, which any live bus answers.
Probe probeEntry(const QByteArray &entry, const QDeadlineTimer &deadline)
{
    sockaddr_un address;
    socklen_t length = 0;
    if (!unixAddress(entry, address, length))
        return Probe::NotProbed;
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Probe::Unreachable;
    Probe result = Probe::Unreachable;
    static const char hello[] = "\0AUTH\r\n";
    if (::connect(fd, reinterpret_cast<const sockaddr *>(&address), length) == 0
        && ::send(fd, hello, sizeof hello - 1, MSG_NOSIGNAL) == qsizetype(sizeof hello - 1)) {
        result = Probe::Silent;
        pollfd p = {fd, POLLIN, 0};
        int ready;
        do {
            ready = ::poll(&p, 1, int(qMax<qint64>(0, deadline.remainingTime())));
        } while (ready < 0 && errno == EINTR);
        char byte;
        if (ready > 0 && ::recv(fd, &byte, 1, 0) == 1)
            result = Probe::Answered;
    }
    ::close(fd);
    return result;
}

} // namespace

namespace Desktop {

QByteArray sessionBusAddress()
{
    const QByteArray address = qgetenv("DBUS_SESSION_BUS_ADDRESS");
    if (!address.isEmpty())
        return address;
    // Where libdbus looks when the variable is not set.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QFileInfo::exists(QString::fromLocal8Bit(runtime + "/bus")))
        return {};
    return "unix:path=" + runtime + "/bus";
}

bool busIsSilent(const QByteArray &addresses)
{
    const QDeadlineTimer deadline(answerWithinMs);
    // libdbus takes the first entry that it can connect to.
    for (const QByteArray &entry : addresses.split(';')) {
        switch (probeEntry(entry.trimmed(), deadline)) {
        case Probe::Unreachable:
            continue;
        case Probe::Silent:
            return true;
        case Probe::Answered:
        case Probe::NotProbed:
            return false;
        }
    }
    return false;
}

void forgoSilentSessionBus(const QByteArray &program)
{
    const QByteArray addresses = sessionBusAddress();
    if (addresses.isEmpty() || !busIsSilent(addresses))
        return;
    std::fprintf(stderr, "%s: шина сеанса D-Bus не отвечает, урок идёт без неё "
                         "(the session bus does not answer)\n",
                 program.constData());
    // An address that libdbus refuses at once: nothing waits on the bus.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

} // namespace Desktop
