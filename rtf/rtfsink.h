// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

class QTextDocument;

namespace rtf::detail {

// Writes paragraphs and runs into a QTextDocument. A block is opened only when
// something goes into it, so the last paragraph mark ends the document instead
// of leaving an empty block behind.
class Sink
{
public:
    // Each run costs Qt a microsecond or two: past MaxRuns text keeps the
    // format of the run before it.
    static constexpr int MaxRuns = 2048;
    // A paragraph or a forced line costs Qt's layout a few microseconds at
    // every width, ten times a wrapped line: past MaxLines paragraph marks
    // and line breaks become spaces, so the text stays and wraps instead.
    static constexpr int MaxLines = 512;
    // The layout's line widths and positions are 26.6 fixed point, so no
    // line may grow without bound: after this many characters without a
    // place to break, a zero-width space gives it one.
    static constexpr int MaxUnbrokenRun = 1024;
    // At a narrow width, or under a wide indent, every place where a line
    // may break is a line, each a microsecond of layout at every width: past
    // MaxWraps of them (spaces, punctuation, ideographs, every letter of the
    // scripts broken by dictionary, such as Thai, and the letters that Qt's
    // line breaking breaks beside) the rest of the document is left out.
    static constexpr int MaxWraps = 8192;
    // Qt shapes each piece of text of one format, script and direction, and
    // each tab, on its own, a few microseconds each: past MaxItems such
    // boundaries tabs become spaces, and a change of script or direction
    // leaves the rest of the document out.
    static constexpr int MaxItems = 2048;
    // Each tab's width is worked out from the start of its line, again
    // whenever the line is laid out anew, which is quadratic in the tabs on
    // a line under tab stops of the paragraph's own; the lessons have three.
    // Past MaxTabs tabs become spaces.
    static constexpr int MaxTabs = 256;
    // Shaping a character with a long tail of combining marks is quadratic in
    // their number; Unicode's stream-safe text has at most 30, and so do we.
    static constexpr int MaxMarks = 30;
    // Qt's document layout never returns once a document is taller than
    // 2^23 px (its largest page height). Every character and paragraph mark
    // may be a line of its own at a narrow width, and no line is taller than
    // twice its font's pixel size, so the sum of that over the document bounds
    // its height at any width. Past MaxHeight the rest of the document is left out.
    static constexpr qint64 MaxHeight = qint64(1) << 22;

    // Whether text and paragraph marks still take their own formats.
    bool takesRunFormats() const { return m_runs < MaxRuns; }
    bool takesBlockFormats() const { return !m_lastBlockDone; }
    // Whether anything more goes into the document.
    bool full() const { return m_full; }

    explicit Sink(QTextDocument *document);
    ~Sink();
    Sink(const Sink &) = delete;
    Sink &operator=(const Sink &) = delete;

    void text(const QString &text, const QTextCharFormat &format);
    // Ends the current paragraph with the formats in effect at its mark.
    void paragraph(const QTextBlockFormat &block, const QTextCharFormat &mark);
    // Gives text after the last paragraph mark a paragraph of its own.
    void finish(const QTextBlockFormat &block, const QTextCharFormat &mark);

private:
    void append(const QString &text, const QTextCharFormat &format);
    void flush();
    void openBlock();
    bool spend(qint64 height);
    bool item();
    bool wrap();
    bool classify(char32_t code, char16_t &u);

    QTextCursor m_cursor;
    QString m_pending;
    QTextCharFormat m_pendingFormat;
    bool m_blockEnded = false;
    int m_runs = 0;
    bool m_lastBlockDone = false; // the last block allowed has its formats
    QTextCharFormat m_endMark;    // of the paragraph that ended last
    int m_lines = 1;              // blocks and line breaks; a document starts with a block
    int m_unbroken = 0;           // characters since the last break opportunity
    int m_wraps = 0;
    int m_items = 0;
    int m_tabs = 0;
    int m_marks = 0;              // combining marks on the last character
    char16_t m_high = 0;          // a high surrogate waiting for its low one
    int m_script = 0;             // of the last letter, a QChar::Script
    enum class Direction : quint8 { None, Left, Right, NumberAfterRight } m_direction = Direction::None;
    qint64 m_height = 0;          // the bound on the height so far
    bool m_full = false;          // past MaxHeight
};

} // namespace rtf::detail
