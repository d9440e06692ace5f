#pragma once

#include <QString>

class QTextDocument;

namespace Toolkit {

// Gives the toolkit's own painted controls their accessible interfaces, so
// that a screen reader reads them as the pupil sees them. Idempotent.
void installAccessibility();

// A lesson document as it is read aloud: one line per paragraph that has
// text, with the runs of spaces that only spread the lines collapsed.
QString spokenText(const QTextDocument &document);

} // namespace Toolkit
