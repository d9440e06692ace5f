// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/desktop.h"

#include "desktop/accessibility.h"
#include "desktop/accessibilitybus.h"
#include "desktop/fontconfig.h"
#include "desktop/locale.h"
#include "desktop/platform.h"
#include "desktop/sessionbus.h"
#include "desktop/unixsignals.h"
#include "desktop/x11windowmanager.h"

#include <QtGlobal>

namespace Desktop {

void prepare(const QByteArray &program)
{
    catchTerminationSignals();
    useUtf8CharacterType();
    forgoSilentSessionBus(program);
    forgoSilentAccessibilityBus(program);
    const QByteArray platform = preferredPlatform(qgetenv("QT_QPA_PLATFORM"), qgetenv("DISPLAY"),
                                                  qgetenv("WAYLAND_DISPLAY"));
    if (!platform.isEmpty())
        qputenv("QT_QPA_PLATFORM", platform);
    useDesignFontFolder();
}

void attach(std::function<void()> terminate)
{
    watchTerminationSignals(std::move(terminate));
    installAccessibility();
    useX11WindowManager();
}

void serveEarlySignals()
{
    serveTerminationSignals();
}

} // namespace Desktop
