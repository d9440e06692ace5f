// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Desktop {

// Gives fontconfig the system's rules (hinting, antialiasing, the user's own
// settings) but only the folder of the design families as its fonts, before
// Qt first asks for a font: Qt then lists and matches 12 fonts instead of
// every font of the system, a quarter of the start-up's instructions, with
// the same pixels. The folder is the first of those configured that holds
// every family (Debian 12 and 13 install them in different folders).
// Returns false, and leaves fontconfig as it is, when the user points
// fontconfig elsewhere or no folder holds every family. A Qt that
// listed fonts only when asked for a family would let it go.
bool useDesignFontFolder();

} // namespace Desktop
