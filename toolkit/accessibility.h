// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

namespace Toolkit {

// Gives the toolkit's own painted controls their accessible interfaces, so
// that a screen reader reads them as the pupil sees them. Idempotent.
// Qt has no interface for a painted rich-text label nor for a window read as
// a dialog; this stays as long as the toolkit paints its own controls.
void installAccessibility();

} // namespace Toolkit
