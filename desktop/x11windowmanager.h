// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// On X11, the windows' window manager is asked over the X connection what Qt
// cannot tell before a window shows: whether a window manager runs (the
// EWMH check window), the frame it will give a window
// (_NET_REQUEST_FRAME_EXTENTS, so that a window is centred, frame included,
// before it is mapped, instead of about 10 pixels off on its first showing),
// and a window that another client destroyed, which is then closed as by its
// title bar (the program would otherwise run on with nothing on the
// screen). It also gives a close-only window the type openbox draws no
// minimise button for, and shows again a box the window manager minimised
// all the same. Installed for the toolkit when Qt runs on X11; elsewhere
// nothing. Qt 6.4 and 6.8 offer none of this; a Qt with frame margins known
// before mapping, a signal for a destroyed native window and a way to undo a
// window manager's minimise would let most of it go.
void useX11WindowManager();

} // namespace Desktop
