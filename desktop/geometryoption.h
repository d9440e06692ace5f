// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// Qt's -qwindowgeometry and -geometry place the first window where they
// say, even wholly off the screen, and the program's own placement does not
// get a say. A window they put off the screen is centred on it instead, as
// the program places a window that does not fit, before it is mapped.
// Qt 6.4 and 6.8 apply the option unchecked; a Qt that kept such a window on
// a screen would let this go.
void keepOptionGeometryOnScreen();

} // namespace Desktop
