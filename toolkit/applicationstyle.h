// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class QStyle;

namespace Toolkit {

// Fusion as the program draws it: a message box's one button stands in the
// middle, under the text; a list's drop-down opens below its field (above
// it where the screen ends) rather than over it; the standard icons are
// read when first drawn (a menu bar makes one for its extension button,
// which is hardly ever shown).
QStyle *createApplicationStyle();

} // namespace Toolkit
