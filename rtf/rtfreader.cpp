// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "rtf/rtfreader.h"

#include "rtf/rtfcodepages.h"
#include "rtf/rtfsink.h"
#include "rtf/rtftokenizer.h"

#include <QColor>
#include <QFont>
#include <QHash>
#include <QSet>
#include <QTextDocument>
#include <QTextOption>

#include <algorithm>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

namespace rtf {

namespace {

using detail::Token;

// Limits that keep hostile input linear and bounded in memory.
constexpr qsizetype MaxDepth = 1024;
constexpr qsizetype MaxFonts = 4096;
constexpr qsizetype MaxColors = 4096;
constexpr int MaxFallbackChars = 255;
constexpr int MaxTwips = 32767;
constexpr int MaxHalfPoints = 3276; // 1638 pt, the largest size word processors offer
constexpr qsizetype MaxCachedFormats = 256;

constexpr int DefaultHalfPoints = 24;
constexpr int DefaultTabTwips = 720;
constexpr int DefaultAnsiCodePage = 1252;
constexpr double TwipsPerPixel = 15.0; // 1440 twips and 96 px per inch
// Sizes are in pixels at 96 per inch, and an inch is 72 points, 144 half-points.
constexpr double PixelsPerInch = 96.0;
constexpr double HalfPointsPerInch = 144.0;

enum class Kw {
    Ansi, AnsiCpg, B, Blue, Bullet, Cf, ColorTbl, Cpg, Deff, DefLang, DefTab,
    EmDash, EmSpace, EnDash, EnSpace, F, FAlt, FCharset, Fi, FontTbl, Fs,
    FamBidi, FamDecor, FamModern, FamNil, FamRoman, FamScript, FamSwiss, FamTech,
    Green, I, Lang, LdblQuote, Li, Line, LQuote, Mac, Par, Pard, Pc, Pca, Plain,
    Qc, Qj, Ql, Qr, RdblQuote, Red, RQuote, SkipGroup, Tab, U, Uc, Ul, UlNone,
};

enum class Kind {
    Destination, // changes where the group's content goes
    Value,
    Toggle,      // no parameter or nonzero turns on, 0 turns off
    Flag,
    Character,   // stands for one character of text
};

struct Word
{
    std::string_view name;
    Kw kw;
    Kind kind;
};

// Sorted by name for binary search.
constexpr Word Words[] = {
    {"annotation", Kw::SkipGroup, Kind::Destination},
    {"ansi", Kw::Ansi, Kind::Flag},
    {"ansicpg", Kw::AnsiCpg, Kind::Value},
    {"b", Kw::B, Kind::Toggle},
    {"bkmkend", Kw::SkipGroup, Kind::Destination},
    {"bkmkstart", Kw::SkipGroup, Kind::Destination},
    {"blue", Kw::Blue, Kind::Value},
    {"bullet", Kw::Bullet, Kind::Character},
    {"cf", Kw::Cf, Kind::Value},
    {"colorschememapping", Kw::SkipGroup, Kind::Destination},
    {"colortbl", Kw::ColorTbl, Kind::Destination},
    {"cpg", Kw::Cpg, Kind::Value},
    {"datastore", Kw::SkipGroup, Kind::Destination},
    {"deff", Kw::Deff, Kind::Value},
    {"deflang", Kw::DefLang, Kind::Value},
    {"deftab", Kw::DefTab, Kind::Value},
    {"docvar", Kw::SkipGroup, Kind::Destination},
    {"emdash", Kw::EmDash, Kind::Character},
    {"emspace", Kw::EmSpace, Kind::Character},
    {"endash", Kw::EnDash, Kind::Character},
    {"enspace", Kw::EnSpace, Kind::Character},
    {"f", Kw::F, Kind::Value},
    {"falt", Kw::FAlt, Kind::Destination},
    {"fbidi", Kw::FamBidi, Kind::Flag},
    {"fcharset", Kw::FCharset, Kind::Value},
    {"fdecor", Kw::FamDecor, Kind::Flag},
    {"fi", Kw::Fi, Kind::Value},
    {"filetbl", Kw::SkipGroup, Kind::Destination},
    {"fldinst", Kw::SkipGroup, Kind::Destination},
    {"fmodern", Kw::FamModern, Kind::Flag},
    {"fnil", Kw::FamNil, Kind::Flag},
    {"fonttbl", Kw::FontTbl, Kind::Destination},
    {"footer", Kw::SkipGroup, Kind::Destination},
    {"footerf", Kw::SkipGroup, Kind::Destination},
    {"footerl", Kw::SkipGroup, Kind::Destination},
    {"footerr", Kw::SkipGroup, Kind::Destination},
    {"footnote", Kw::SkipGroup, Kind::Destination},
    {"froman", Kw::FamRoman, Kind::Flag},
    {"fs", Kw::Fs, Kind::Value},
    {"fscript", Kw::FamScript, Kind::Flag},
    {"fswiss", Kw::FamSwiss, Kind::Flag},
    {"ftech", Kw::FamTech, Kind::Flag},
    {"generator", Kw::SkipGroup, Kind::Destination},
    {"green", Kw::Green, Kind::Value},
    {"header", Kw::SkipGroup, Kind::Destination},
    {"headerf", Kw::SkipGroup, Kind::Destination},
    {"headerl", Kw::SkipGroup, Kind::Destination},
    {"headerr", Kw::SkipGroup, Kind::Destination},
    {"i", Kw::I, Kind::Toggle},
    {"info", Kw::SkipGroup, Kind::Destination},
    {"lang", Kw::Lang, Kind::Value},
    {"latentstyles", Kw::SkipGroup, Kind::Destination},
    {"ldblquote", Kw::LdblQuote, Kind::Character},
    {"li", Kw::Li, Kind::Value},
    {"line", Kw::Line, Kind::Character},
    {"listoverridetable", Kw::SkipGroup, Kind::Destination},
    {"listtable", Kw::SkipGroup, Kind::Destination},
    {"lquote", Kw::LQuote, Kind::Character},
    {"mac", Kw::Mac, Kind::Flag},
    {"nonshppict", Kw::SkipGroup, Kind::Destination},
    {"object", Kw::SkipGroup, Kind::Destination},
    {"par", Kw::Par, Kind::Flag},
    {"pard", Kw::Pard, Kind::Flag},
    {"pc", Kw::Pc, Kind::Flag},
    {"pca", Kw::Pca, Kind::Flag},
    {"pict", Kw::SkipGroup, Kind::Destination},
    {"plain", Kw::Plain, Kind::Flag},
    // Old-style numbering: its text is repeated in \pntext, which is read as text.
    {"pn", Kw::SkipGroup, Kind::Destination},
    {"pntxta", Kw::SkipGroup, Kind::Destination},
    {"pntxtb", Kw::SkipGroup, Kind::Destination},
    {"qc", Kw::Qc, Kind::Flag},
    {"qj", Kw::Qj, Kind::Flag},
    {"ql", Kw::Ql, Kind::Flag},
    {"qr", Kw::Qr, Kind::Flag},
    {"rdblquote", Kw::RdblQuote, Kind::Character},
    {"red", Kw::Red, Kind::Value},
    {"revtbl", Kw::SkipGroup, Kind::Destination},
    {"rquote", Kw::RQuote, Kind::Character},
    {"rsidtbl", Kw::SkipGroup, Kind::Destination},
    {"stylesheet", Kw::SkipGroup, Kind::Destination},
    {"tab", Kw::Tab, Kind::Character},
    {"tc", Kw::SkipGroup, Kind::Destination},
    {"template", Kw::SkipGroup, Kind::Destination},
    {"themedata", Kw::SkipGroup, Kind::Destination},
    {"u", Kw::U, Kind::Value},
    {"uc", Kw::Uc, Kind::Value},
    {"ul", Kw::Ul, Kind::Toggle},
    {"uld", Kw::Ul, Kind::Toggle},
    {"uldb", Kw::Ul, Kind::Toggle},
    {"ulnone", Kw::UlNone, Kind::Flag},
    {"ulw", Kw::Ul, Kind::Toggle},
    {"xe", Kw::SkipGroup, Kind::Destination},
    {"xmlnstbl", Kw::SkipGroup, Kind::Destination},
};

static_assert(std::is_sorted(std::begin(Words), std::end(Words),
                             [](const Word &a, const Word &b) { return a.name < b.name; }));

const Word *lookup(QByteArrayView name)
{
    if (name.isEmpty())
        return nullptr;
    const std::string_view key(name.data(), size_t(name.size()));
    const auto it = std::lower_bound(std::begin(Words), std::end(Words), key,
                                     [](const Word &w, std::string_view k) { return w.name < k; });
    return it != std::end(Words) && it->name == key ? it : nullptr;
}

char16_t characterFor(Kw kw)
{
    switch (kw) {
    case Kw::Tab: return u'\t';
    case Kw::Line: return QChar::LineSeparator;
    case Kw::Bullet: return 0x2022;
    case Kw::EmDash: return 0x2014;
    case Kw::EnDash: return 0x2013;
    case Kw::EmSpace: return 0x2003;
    case Kw::EnSpace: return 0x2002;
    case Kw::LQuote: return 0x2018;
    case Kw::RQuote: return 0x2019;
    case Kw::LdblQuote: return 0x201C;
    case Kw::RdblQuote: return 0x201D;
    default: return QChar::ReplacementCharacter;
    }
}

enum class Dest : quint8 { Body, FontTable, FontAlt, ColorTable, Skip };

enum class FontClass : quint8 { Nil, Roman, Swiss, Modern, Script, Decor, Tech, Bidi };

struct Font
{
    QString name;
    QString alt;
    FontClass cls = FontClass::Nil;
    int charset = -1; // not given
    int codePage = 0; // \cpg, 0 = not given
    QStringList families; // as the document names them, set once the entry is read
};

// The defaults are those of \plain: -1 font and language mean \deff and \deflang.
struct CharState
{
    int font = -1;
    int halfPoints = DefaultHalfPoints;
    int color = -1;
    int lang = -1;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    bool operator==(const CharState &) const = default;
};

size_t qHash(const CharState &s, size_t seed = 0)
{
    return qHashMulti(seed, s.font, s.halfPoints, s.color, s.lang, s.bold, s.italic, s.underline);
}

struct ParaState
{
    Qt::Alignment align = Qt::AlignLeft;
    int leftIndent = 0;      // twips
    int firstIndent = 0;     // twips

    bool operator==(const ParaState &) const = default;
};

struct GroupState
{
    CharState chr;
    ParaState para;
    Dest dest = Dest::Body;
    int fallbackChars = 1; // \uc
};

bool toggle(const Token &t)
{
    return !t.hasParam || t.param != 0;
}

QFont::StyleHint styleHint(FontClass cls)
{
    switch (cls) {
    case FontClass::Roman: return QFont::Serif;
    case FontClass::Swiss: return QFont::SansSerif;
    case FontClass::Modern: return QFont::TypeWriter;
    default: return QFont::AnyStyle;
    }
}

QStringList families(const Font &font, const FamilyResolver &familyOf)
{
    QStringList list;
    for (const QString &face : {font.name, font.alt}) {
        if (face.isEmpty())
            continue;
        const QString family = familyOf ? familyOf(face) : face;
        if (!family.isEmpty() && !list.contains(family))
            list << family;
    }
    return list;
}

int pixelSize(int halfPoints)
{
    return qRound(halfPoints * PixelsPerInch / HalfPointsPerInch);
}

class Reader
{
public:
    explicit Reader(const FamilyResolver &familyOf);
    std::unique_ptr<QTextDocument> read(QByteArrayView bytes);

private:
    GroupState &state() { return m_stack.back(); }
    Dest dest() const { return m_stack.back().dest; }

    void openGroup();
    bool closeGroup();
    void onWord(const Token &t);
    void onSymbol(char c);
    void onText(QByteArrayView bytes);
    void onHex(unsigned char byte);
    bool globalWord(Kw kw, const Token &t);
    void bodyWord(Kw kw, const Token &t);
    void fontTableWord(Kw kw, const Token &t);
    void colorTableWord(Kw kw, const Token &t);
    void setDestination(Kw kw);
    void unicode(int value);

    void character(char16_t c);
    void flushBytes();
    void paragraph();
    void deliver(const QString &text);
    int codePage() const;
    int codePage(const Font &font) const;
    void commitFont();
    void commitColor();

    QHash<int, Font>::const_iterator findFont(int index) const;
    const Font *font(int index) const;
    QTextCharFormat charFormat(const CharState &s);
    QTextCharFormat runFormat(const CharState &s);
    void clearFormats()
    {
        m_formats.clear();
        m_runState.reset();
    }
    QTextBlockFormat blockFormat(const ParaState &p);
    QFont defaultFont() const;

    const FamilyResolver &m_familyOf;
    std::unique_ptr<QTextDocument> m_doc;
    std::optional<detail::Sink> m_sink;
    detail::Decoders m_decoders;

    std::vector<GroupState> m_stack;
    qsizetype m_overflowDepth = 0; // groups beyond MaxDepth, counted only
    QByteArray m_bytes;            // undecoded run of \'hh and raw bytes
    int m_skip = 0;                // fallback characters of the last \u still to skip
    bool m_star = false;           // \* seen, waiting for its destination word

    int m_ansiCodePage = DefaultAnsiCodePage;
    bool m_ansiCodePageGiven = false;
    int m_deff = 0;
    int m_defLang = -1;
    int m_defTab = DefaultTabTwips;

    QHash<int, Font> m_fonts;
    bool m_inFont = false; // a font table entry is being read
    int m_fontIndex = 0;
    Font m_font;

    std::vector<std::optional<QColor>> m_colors; // nullopt: automatic
    int m_rgb[3] = {0, 0, 0};
    bool m_rgbGiven = false;

    // What the last text was written with, for a paragraph without a mark.
    CharState m_lastChar;
    ParaState m_lastPara;

    // Formats already built, so that text alternating between a few states
    // does not build one per run; emptied when a table changes what they mean.
    QHash<CharState, QTextCharFormat> m_formats;
    std::optional<std::pair<ParaState, QTextBlockFormat>> m_blockFormat; // the last one built
    QTextCharFormat m_runFormat; // of the last text
    std::optional<CharState> m_runState; // what m_runFormat was made for, while the tables stand
    QSet<CharState> m_faces;     // the faces used, by their states without colour, language, underline
};

Reader::Reader(const FamilyResolver &familyOf)
    : m_familyOf(familyOf)
    , m_doc(std::make_unique<QTextDocument>())
{
    m_doc->setUndoRedoEnabled(false);
    m_doc->setDocumentMargin(0);
    m_sink.emplace(m_doc.get());
    m_stack.reserve(64);
}

std::unique_ptr<QTextDocument> Reader::read(QByteArrayView bytes)
{
    detail::Tokenizer tokenizer(bytes);
    bool open = true;
    // Once the sink is full nothing more of the document is used.
    while (open && !m_sink->full()) {
        const Token t = tokenizer.next();
        switch (t.kind) {
        case Token::End:
            open = false;
            break;
        case Token::GroupOpen:
            openGroup();
            break;
        case Token::GroupClose:
            // Whatever follows the outermost group is not part of the document.
            open = closeGroup();
            break;
        case Token::Word:
            onWord(t);
            break;
        case Token::Symbol:
            onSymbol(t.symbol);
            break;
        case Token::Hex:
            onHex(t.byte);
            break;
        case Token::Text:
            onText(t.bytes);
            break;
        case Token::Binary:
            m_star = false;
            if (m_skip > 0)
                --m_skip;
            break;
        }
    }
    if (!m_stack.empty()) {
        // An unclosed document: close what is open so that pending text lands.
        flushBytes();
        if (m_inFont)
            commitFont();
    }

    m_sink->finish(blockFormat(m_lastPara), runFormat(m_lastChar));
    m_sink.reset();

    QTextOption option = m_doc->defaultTextOption();
    option.setTabStopDistance(m_defTab / TwipsPerPixel);
    // A word wider than the line runs past it and is cut off, as at the
    // label's edge, instead of being broken anywhere: Qt looks for the break
    // from the word's start on every line it takes, which is quadratic in its
    // length. No word of the lessons is wider than its label.
    option.setWrapMode(QTextOption::WordWrap);
    m_doc->setDefaultTextOption(option);
    m_doc->setDefaultFont(defaultFont());
    return std::move(m_doc);
}

void Reader::openGroup()
{
    flushBytes();
    m_skip = 0;
    m_star = false;
    if (qsizetype(m_stack.size()) >= MaxDepth) {
        ++m_overflowDepth;
        return;
    }
    m_stack.push_back(m_stack.empty() ? GroupState{} : m_stack.back());
}

bool Reader::closeGroup()
{
    flushBytes();
    m_skip = 0;
    m_star = false;
    if (m_overflowDepth > 0) {
        --m_overflowDepth;
        return true;
    }
    const Dest closing = dest();
    m_stack.pop_back();
    if (closing == Dest::FontTable && (m_stack.empty() || dest() != Dest::FontTable)) {
        if (m_inFont)
            commitFont();
    } else if (closing == Dest::ColorTable && (m_stack.empty() || dest() != Dest::ColorTable)) {
        if (m_rgbGiven)
            commitColor(); // last entry without its ";"
    }
    return !m_stack.empty();
}

void Reader::onWord(const Token &t)
{
    const Word *w = lookup(t.bytes);
    const bool star = std::exchange(m_star, false);
    if (dest() == Dest::Skip)
        return;
    if (w && w->kind == Kind::Character) {
        character(characterFor(w->kw));
        return;
    }

    flushBytes();
    // Fallback text is plain characters; a formatting word means it is over.
    m_skip = 0;

    // The outermost group is the document itself; it never becomes a destination.
    const bool nested = m_stack.size() > 1;
    if (star && (!w || w->kind != Kind::Destination)) {
        if (nested)
            state().dest = Dest::Skip;
        return;
    }
    if (!w)
        return;
    if (w->kind == Kind::Destination) {
        if (nested)
            setDestination(w->kw);
        return;
    }
    if (globalWord(w->kw, t))
        return;
    switch (dest()) {
    case Dest::Body: bodyWord(w->kw, t); break;
    case Dest::FontTable: fontTableWord(w->kw, t); break;
    case Dest::ColorTable: colorTableWord(w->kw, t); break;
    default: break;
    }
}

void Reader::setDestination(Kw kw)
{
    switch (kw) {
    case Kw::FontTbl:
        state().dest = Dest::FontTable;
        break;
    case Kw::ColorTbl:
        state().dest = Dest::ColorTable;
        m_rgbGiven = false;
        break;
    case Kw::FAlt:
        state().dest = (dest() == Dest::FontTable && m_inFont) ? Dest::FontAlt : Dest::Skip;
        break;
    default:
        state().dest = Dest::Skip;
        break;
    }
}

bool Reader::globalWord(Kw kw, const Token &t)
{
    switch (kw) {
    case Kw::Ansi:
    case Kw::Mac:
    case Kw::Pc:
    case Kw::Pca:
        // \ansicpg is more precise than the character set word, whatever the order.
        if (!m_ansiCodePageGiven)
            m_ansiCodePage = kw == Kw::Ansi ? 1252 : kw == Kw::Mac ? 10000 : kw == Kw::Pc ? 437 : 850;
        return true;
    case Kw::AnsiCpg:
        if (t.param > 0) {
            m_ansiCodePage = t.param;
            m_ansiCodePageGiven = true;
        }
        return true;
    case Kw::Deff:
        m_deff = t.param;
        clearFormats();
        return true;
    case Kw::DefLang:
        m_defLang = qMax(0, t.param);
        clearFormats();
        return true;
    case Kw::DefTab:
        m_defTab = t.param > 0 ? qMin(t.param, MaxTwips) : DefaultTabTwips;
        return true;
    case Kw::Uc:
        state().fallbackChars = t.hasParam ? qBound(0, t.param, MaxFallbackChars) : 1;
        return true;
    case Kw::U:
        if (t.hasParam)
            unicode(t.param);
        return true;
    default:
        return false;
    }
}

void Reader::bodyWord(Kw kw, const Token &t)
{
    CharState &c = state().chr;
    ParaState &p = state().para;
    switch (kw) {
    case Kw::Par:
        paragraph();
        break;
    case Kw::Pard:
        p = ParaState{};
        break;
    case Kw::Plain:
        c = CharState{};
        break;
    case Kw::Qc: p.align = Qt::AlignHCenter; break;
    case Kw::Ql: p.align = Qt::AlignLeft; break;
    case Kw::Qr: p.align = Qt::AlignRight; break;
    case Kw::Qj: p.align = Qt::AlignJustify; break;
    case Kw::Li: p.leftIndent = qBound(-MaxTwips, t.param, MaxTwips); break;
    case Kw::Fi: p.firstIndent = qBound(-MaxTwips, t.param, MaxTwips); break;
    case Kw::F: c.font = qMax(0, t.param); break;
    case Kw::Fs:
        if (t.param > 0)
            c.halfPoints = qMin(t.param, MaxHalfPoints);
        break;
    case Kw::Cf: c.color = t.param; break;
    case Kw::Lang: c.lang = qMax(0, t.param); break;
    case Kw::B: c.bold = toggle(t); break;
    case Kw::I: c.italic = toggle(t); break;
    case Kw::Ul: c.underline = toggle(t); break;
    case Kw::UlNone: c.underline = false; break;
    default: break;
    }
}

void Reader::fontTableWord(Kw kw, const Token &t)
{
    if (kw == Kw::F) {
        // Also how a table without inner groups separates its fonts.
        if (m_inFont)
            commitFont();
        m_inFont = true;
        m_fontIndex = t.param;
        m_font = Font{};
        return;
    }
    if (!m_inFont)
        return;
    switch (kw) {
    case Kw::FamNil: m_font.cls = FontClass::Nil; break;
    case Kw::FamRoman: m_font.cls = FontClass::Roman; break;
    case Kw::FamSwiss: m_font.cls = FontClass::Swiss; break;
    case Kw::FamModern: m_font.cls = FontClass::Modern; break;
    case Kw::FamScript: m_font.cls = FontClass::Script; break;
    case Kw::FamDecor: m_font.cls = FontClass::Decor; break;
    case Kw::FamTech: m_font.cls = FontClass::Tech; break;
    case Kw::FamBidi: m_font.cls = FontClass::Bidi; break;
    case Kw::FCharset: m_font.charset = t.param; break;
    case Kw::Cpg: m_font.codePage = qMax(0, t.param); break;
    default: break;
    }
}

void Reader::colorTableWord(Kw kw, const Token &t)
{
    const int component = kw == Kw::Red ? 0 : kw == Kw::Green ? 1 : kw == Kw::Blue ? 2 : -1;
    if (component < 0)
        return;
    m_rgb[component] = qBound(0, t.param, 255);
    m_rgbGiven = true;
}

void Reader::unicode(int value)
{
    // \u is a signed 16-bit number; anything outside that range is damage.
    char16_t c = QChar::ReplacementCharacter;
    if (value >= -32768 && value <= 65535)
        c = char16_t(value < 0 ? value + 65536 : value);

    const Font *f = dest() == Dest::Body ? font(state().chr.font) : nullptr;
    if (f && codePage(*f) == detail::SymbolCodePage && c >= 0xF020 && c <= 0xF0FF) {
        // Symbol glyphs written as their private-use code points.
        c = detail::symbolChar(static_cast<unsigned char>(c & 0xFF)).unicode();
    }
    deliver(QString(QChar(c)));
    m_skip = state().fallbackChars;
}

void Reader::onSymbol(char c)
{
    m_star = false;
    if (dest() == Dest::Skip)
        return;
    switch (c) {
    case '*':
        m_star = true;
        break;
    case '\\':
    case '{':
    case '}':
        // Escaped bytes, possibly the trail byte of a double-byte character.
        onText(QByteArrayView(&c, 1));
        break;
    case '~':
        character(0x00A0);
        break;
    case '_':
        character(0x2011);
        break;
    case '-':
        character(0x00AD);
        break;
    case '\n':
        // A backslash before a line break is an old spelling of \par.
        flushBytes();
        m_skip = 0;
        if (dest() == Dest::Body)
            paragraph();
        break;
    default:
        if (m_skip > 0)
            --m_skip;
        break;
    }
}

void Reader::onText(QByteArrayView bytes)
{
    if (m_star) {
        // Tolerate a space between \* and its destination word.
        while (!bytes.isEmpty() && bytes.front() == ' ')
            bytes = bytes.sliced(1);
        if (bytes.isEmpty())
            return;
        m_star = false;
    }
    if (dest() == Dest::Skip)
        return;
    if (m_skip > 0) {
        const qsizetype n = qMin<qsizetype>(m_skip, bytes.size());
        bytes = bytes.sliced(n);
        m_skip -= int(n);
    }
    if (bytes.isEmpty())
        return;

    switch (dest()) {
    case Dest::Body:
    case Dest::FontAlt:
        m_bytes.append(bytes);
        break;
    case Dest::FontTable:
        for (;;) {
            const qsizetype semicolon = bytes.indexOf(';');
            if (semicolon < 0) {
                m_bytes.append(bytes);
                break;
            }
            m_bytes.append(bytes.first(semicolon));
            flushBytes();
            if (m_inFont)
                commitFont();
            bytes = bytes.sliced(semicolon + 1);
        }
        break;
    case Dest::ColorTable:
        for (char ch : bytes) {
            if (ch == ';')
                commitColor();
        }
        break;
    case Dest::Skip:
        break;
    }
}

void Reader::onHex(unsigned char byte)
{
    m_star = false;
    if (dest() == Dest::Skip)
        return;
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    if (dest() != Dest::ColorTable)
        m_bytes.append(char(byte));
}

void Reader::character(char16_t c)
{
    if (m_skip > 0) {
        --m_skip;
        return;
    }
    flushBytes();
    deliver(QString(QChar(c)));
}

void Reader::flushBytes()
{
    if (m_bytes.isEmpty())
        return;
    const QString text = m_decoders.decode(m_bytes, codePage(), m_ansiCodePage);
    m_bytes.resize(0); // keeps the buffer for the next run
    deliver(text);
}

void Reader::paragraph()
{
    if (m_sink->takesBlockFormats())
        m_sink->paragraph(blockFormat(state().para), runFormat(state().chr));
    else
        m_sink->paragraph({}, m_runFormat);
}

void Reader::deliver(const QString &text)
{
    switch (dest()) {
    case Dest::Body:
        // Past the sink's caps formats go unused, and building them is the slow part.
        // Text in the state of the text before takes its format again.
        if (m_sink->takesRunFormats() && m_runState != state().chr) {
            m_runFormat = runFormat(state().chr);
            m_runState = state().chr;
        }
        m_sink->text(text, m_runFormat);
        m_lastChar = state().chr;
        m_lastPara = state().para;
        break;
    case Dest::FontTable:
        if (m_inFont)
            m_font.name += text;
        break;
    case Dest::FontAlt:
        if (m_inFont)
            m_font.alt += text;
        break;
    default:
        break;
    }
}

int Reader::codePage(const Font &font) const
{
    if (font.codePage > 0)
        return font.codePage;
    return detail::codePageForCharset(font.charset, m_ansiCodePage);
}

int Reader::codePage() const
{
    if (dest() == Dest::FontTable || dest() == Dest::FontAlt) {
        // Face names of symbol fonts are still plain text.
        const int cp = m_inFont ? codePage(m_font) : m_ansiCodePage;
        return cp == detail::SymbolCodePage ? m_ansiCodePage : cp;
    }
    const Font *f = font(m_stack.back().chr.font);
    return f ? codePage(*f) : m_ansiCodePage;
}

void Reader::commitFont()
{
    m_inFont = false;
    m_font.name = m_font.name.trimmed();
    m_font.alt = m_font.alt.trimmed();
    m_font.families = families(m_font, m_familyOf);
    if (m_fonts.size() < MaxFonts || m_fonts.contains(m_fontIndex))
        m_fonts.insert(m_fontIndex, std::move(m_font));
    m_font = Font{};
    clearFormats();
}

void Reader::commitColor()
{
    if (qsizetype(m_colors.size()) < MaxColors) {
        if (m_rgbGiven)
            m_colors.emplace_back(QColor(m_rgb[0], m_rgb[1], m_rgb[2]));
        else
            m_colors.emplace_back(std::nullopt);
        clearFormats();
    }
    m_rgb[0] = m_rgb[1] = m_rgb[2] = 0;
    m_rgbGiven = false;
}

QHash<int, Font>::const_iterator Reader::findFont(int index) const
{
    // An unknown font index keeps the default font.
    auto it = m_fonts.constFind(index < 0 ? m_deff : index);
    if (it == m_fonts.cend())
        it = m_fonts.constFind(m_deff);
    return it;
}

const Font *Reader::font(int index) const
{
    const auto it = findFont(index);
    return it == m_fonts.cend() ? nullptr : &it.value();
}

// The format of the state, or of the text before when the state would be a
// face past MaxFaces.
QTextCharFormat Reader::runFormat(const CharState &s)
{
    CharState face = s;
    face.color = -1;
    face.lang = -1;
    face.underline = false;
    face.font = findFont(s.font) == m_fonts.cend() ? -1 : findFont(s.font).key();
    if (!m_faces.contains(face)) {
        if (m_faces.size() >= MaxFaces && !m_runFormat.isEmpty())
            return m_runFormat;
        m_faces.insert(face);
    }
    return charFormat(s);
}

QTextCharFormat Reader::charFormat(const CharState &s)
{
    const auto cached = m_formats.constFind(s);
    if (cached != m_formats.cend())
        return cached.value();

    QTextCharFormat f;
    if (const auto font = findFont(s.font); font != m_fonts.cend()) {
        if (!font->families.isEmpty())
            f.setFontFamilies(font->families);
        f.setFontStyleHint(styleHint(font->cls));
        f.setProperty(FontProperty, font.key());
    }
    // Pixels, not points: the lessons are laid out for 96 DPI whatever the screen.
    f.setProperty(QTextFormat::FontPixelSize, pixelSize(s.halfPoints));
    f.setFontWeight(s.bold ? QFont::Bold : QFont::Normal);
    f.setFontItalic(s.italic);
    f.setFontUnderline(s.underline);
    // Automatic colour sets no foreground, so the painter's palette decides.
    if (s.color >= 0 && s.color < qsizetype(m_colors.size()) && m_colors[size_t(s.color)])
        f.setForeground(*m_colors[size_t(s.color)]);
    const int lang = s.lang >= 0 ? s.lang : m_defLang;
    if (lang >= 0)
        f.setProperty(LanguageProperty, lang);

    if (m_formats.size() >= MaxCachedFormats)
        m_formats.clear();
    m_formats.insert(s, f);
    return f;
}

QTextBlockFormat Reader::blockFormat(const ParaState &p)
{
    if (m_blockFormat && m_blockFormat->first == p)
        return m_blockFormat->second;

    QTextBlockFormat f;
    f.setAlignment(p.align);
    f.setLeftMargin(p.leftIndent / TwipsPerPixel);
    f.setTextIndent(p.firstIndent / TwipsPerPixel);
    if (p.firstIndent < 0) {
        // Word processors put an implicit tab stop at the left indent of a
        // hanging paragraph, so that a bullet's tab lands on the text column.
        // Qt measures tab positions from the start of the line, which for the
        // first line is the left indent plus the (negative) first-line indent.
        f.setTabPositions({QTextOption::Tab(-p.firstIndent / TwipsPerPixel, QTextOption::LeftTab)});
    }
    m_blockFormat.emplace(p, f);
    return f;
}

QFont Reader::defaultFont() const
{
    QFont f;
    if (const Font *font = this->font(m_deff)) {
        if (!font->families.isEmpty())
            f.setFamilies(font->families);
        f.setStyleHint(styleHint(font->cls));
    }
    f.setPixelSize(pixelSize(DefaultHalfPoints));
    return f;
}

// Where the document's opening brace is, after leading white space; -1 when
// the bytes do not open an RTF document.
qsizetype documentStart(QByteArrayView bytes)
{
    qsizetype start = 0;
    while (start < bytes.size() && (bytes[start] == ' ' || bytes[start] == '\t' || bytes[start] == '\r'
                                    || bytes[start] == '\n' || bytes[start] == '\f' || bytes[start] == '\v'))
        ++start;
    return bytes.sliced(start).startsWith("{\\rtf") ? start : -1;
}

} // namespace

bool isRtf(QByteArrayView bytes, QString *error)
{
    QString reason;
    if (bytes.isEmpty())
        reason = QStringLiteral("пустой файл");
    else if (bytes.size() > MaxDocumentSize)
        reason = QStringLiteral("документ слишком велик: больше %1 КиБ").arg(MaxDocumentSize / 1024);
    else if (documentStart(bytes) < 0)
        reason = QStringLiteral("это не документ RTF");
    if (error)
        *error = reason;
    return reason.isEmpty();
}

std::unique_ptr<QTextDocument> read(QByteArrayView bytes, QString *error, const FamilyResolver &familyOf)
{
    if (!isRtf(bytes, error))
        return nullptr;
    return Reader(familyOf).read(bytes.sliced(documentStart(bytes)));
}

} // namespace rtf
