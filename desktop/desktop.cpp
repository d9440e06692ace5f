// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/desktop.h"

#include "desktop/accessibilitybus.h"
#include "desktop/display.h"
#include "desktop/fontconfig.h"
#include "desktop/geometryoption.h"
#include "desktop/lines.h"
#include "desktop/platform.h"
#include "desktop/screenreaderkeys.h"
#include "desktop/sessionbus.h"
#include "desktop/unixsignals.h"
#include "desktop/x11windowmanager.h"

#include <QByteArrayList>
#include <QtGlobal>

#include <cstdlib>
#include <cstring>
#include <sys/resource.h>

namespace {

// The program holds 13 descriptors at rest, more with the buses and the
// screen reader's; with 15 or fewer allowed GLib aborts. This leaves room.
constexpr rlim_t descriptorsNeeded = 64;

QByteArray g_visual;
bool g_geometryGiven = false;

// The soft limit raised to the hard one; false when even that is too low.
bool enoughDescriptors()
{
    rlimit limit = {};
    if (::getrlimit(RLIMIT_NOFILE, &limit) != 0)
        return true;
    if (limit.rlim_cur < limit.rlim_max) {
        limit.rlim_cur = limit.rlim_max;
        ::setrlimit(RLIMIT_NOFILE, &limit);
    }
    if (limit.rlim_cur >= descriptorsNeeded)
        return true;
    Desktop::say(Desktop::Line::TooFewDescriptors,
                 {QString::number(limit.rlim_cur), QString::number(descriptorsNeeded)});
    return false;
}

// The platforms Qt is to try, less those whose display server is there and
// does not answer: Qt would wait on it without end. Empty when none is left.
QByteArrayList answeringPlatforms(const QByteArrayList &platforms, const QByteArray &display)
{
    QByteArrayList left;
    for (const QByteArray &platform : platforms) {
        const QByteArray name = platform.split(':').first();
        Desktop::Display answer = Desktop::Display::Answers;
        if (name == "xcb" && !display.isEmpty())
            answer = Desktop::xDisplayAnswers(display);
        else if (name.startsWith("wayland") && qEnvironmentVariableIsEmpty("WAYLAND_SOCKET"))
            answer = Desktop::waylandDisplayAnswers(qgetenv("WAYLAND_DISPLAY"));
        if (answer != Desktop::Display::Silent)
            left.append(platform);
    }
    return left;
}

} // namespace

namespace Desktop {

void prepare(const Start &start)
{
    startOutput(start.program);
    if (!catchTerminateRequests(start.endWithin)) {
        say(Line::NoThread, {QString::fromUtf8(::strerrordesc_np(errno))});
        std::_Exit(1);
    }
    if (!enoughDescriptors())
        std::_Exit(1);
    // -platform on the command line is Qt's first choice, then the variable.
    const bool asked = start.platformGiven;
    QByteArray platforms = asked ? start.platform : qgetenv("QT_QPA_PLATFORM");
    if (platforms.isEmpty())
        platforms = preferredPlatform({}, qgetenv("DISPLAY"), qgetenv("WAYLAND_DISPLAY"));
    if (!platforms.isEmpty()) {
        const QByteArrayList tried = platforms.split(';');
        const QByteArrayList left =
            answeringPlatforms(tried, start.display.isEmpty() ? qgetenv("DISPLAY") : start.display);
        if (left.isEmpty()) {
            say(Line::NoDisplay);
            std::_Exit(terminateRequested() ? 0 : 1);
        }
        if (!asked)
            qputenv("QT_QPA_PLATFORM", left.join(';'));
    }
    forgoSilentSessionBus();
    forgoSilentAccessibilityBus();
    useDesignFontFolder();
    g_visual = start.visual;
    g_geometryGiven = start.geometryGiven;
    holdDisplayMessages(asked ? start.platform : qgetenv("QT_QPA_PLATFORM"));
}

void attach(std::function<void()> terminate)
{
    passOnDisplayMessages();
    quietOnGoneAccessibles();
    checkVisual(g_visual);
    if (g_geometryGiven)
        keepOptionGeometryOnScreen();
    serveTerminateRequests(std::move(terminate));
    actOnKeyRelease();
    useX11WindowManager();
}

} // namespace Desktop
