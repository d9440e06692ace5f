// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// Qt's screen-reader bridge waits on three daemons of the desktop: the
// accessibility bus's launcher (on the session bus), the accessibility bus
// and its registry. A stopped one keeps the first window from coming, or
// the first key from being read, for 50 s or without end. Before Qt starts,
// each is asked once, bounded; when one does not answer, the process runs
// without the bridge reaching any bus, and says so in one line. Nothing is
// started that is not running.
// Qt 6.4 and 6.8 make these calls blocking, with libdbus's 25 s timeout or
// none (the registration on the accessibility bus); a Qt whose bridge reached
// them without blocking the event loop would let it go.
void forgoSilentAccessibilityBus();

// Qt 6.5 and later warn each time a screen reader asks about an object that
// has just gone, as one does when a window closes while it reads it (Orca,
// many times a minute); the reader gets its error all the same, and the
// pupil's session log need not hear of it. Qt 6.4 says it only in a debug
// build. Installed over the program's own message handler, which it passes
// every other message on to.
void quietOnGoneAccessibles();

} // namespace Desktop
