// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QTextDocument;

namespace Desktop {

// Gives the toolkit's own painted controls their accessible interfaces, so
// that a screen reader reads them as the pupil sees them. Idempotent.
// Qt has no interface for a painted rich-text label nor for a window read as
// a dialog; this stays as long as the toolkit paints its own controls.
// Also keeps Qt's warning of a reader's question about a gone object quiet;
// installed after the display's own message handler, which it passes on to.
void installAccessibility();

// A lesson document as it is read aloud: one line per paragraph that has
// text, with the runs of spaces that only spread the lines collapsed.
QString spokenText(const QTextDocument &document);

} // namespace Desktop
