// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// On X11, the windows' window manager is asked over the X connection what Qt
// cannot tell: the frame a window will get before it shows, and whether a
// window manager runs (x11frames.h); windows that another client destroyed
// (x11lostwindows.h); every title in UTF-8 (x11titles.h); and windows that
// offer close only (x11closeonly.h). Installed for the toolkit when Qt runs on
// X11; elsewhere nothing.
void useX11WindowManager();

} // namespace Desktop
