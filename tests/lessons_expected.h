// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The ten lesson documents as the reader must give them back: declared font
// and colour tables, and every paragraph with its runs. A run's font is an
// index into its document's font table, its colour an index into the colour
// table (Automatic: the run sets no colour). Runs are listed as written; equal
// neighbours merge when read, and empty runs only set the paragraph mark.

#include <QColor>

#include <optional>
#include <vector>

namespace lessons {

// Holds expected values to compare read documents with, as plain aggregates filled in by position
// and handed out by one accessor. A caller walks from a document to its paragraphs, from those to
// their runs, and from a run to its format. The format's font and colour numbers mean something
// only together with the tables of the same document. A paragraph's mark has a format of its own,
// which falls back to the last run's, so it has to be asked for through the paragraph and not read
// from the optional field. The strings are literals, so nothing here owns or frees them.
enum Style : unsigned { Regular = 0, Bold = 1, Italic = 2, Underline = 4 };
// Negative so that it cannot be mistaken for an entry: index 0 is a real colour, black in each of
// these tables. Test for it before indexing the colour table, since -1 would read out of bounds.
inline constexpr int Automatic = -1;
// Kept apart from 0 because \fcharset0 is a legal declaration. It has the same value as Automatic,
// so the compiler will not notice if the two are swapped.
inline constexpr int NoCharset = -1;

// One entry of a font table as declared, plus the family it ends up in. Neither the face nor the
// other declared fields identify an entry: in Form1 entries 2 and 5 are both Arial, alike in
// everything but the index, so look fonts up by number.
struct Font {
    // The N of \fN. In these tables it equals the entry's position in the vector, so a run's font
    // number finds the same entry either way. Keep new entries in order without gaps, or a lookup
    // by position and one by this number will disagree.
    int index;
    // Part of the declaration and not a property of the face: MS Sans Serif is "nil" in Form1 and
    // "swiss" in Form2. Being a char pointer, it must be compared by content, as must the other
    // strings here.
    const char *family;  // RTF family keyword without its \f
    // Can be the sole declared difference between two entries of one face: in Form2 entries 4 and
    // 5 are both roman Times New Roman, the first without a charset and the second with 1.
    int charset;         // \fcharsetN, NoCharset when not declared
    // An explicit \fprq0 would look the same as no declaration. Only System in Form4 has a value
    // other than 0, namely 2.
    int pitch;           // \fprqN, 0 when not declared
    // The name as the document declares it, which need not be installed. What the text is drawn in
    // is given by shownAs.
    const char *face;
    // Set only for Times New Roman Cyr, in the tables of Form1 to Form5. Check for nullptr before
    // comparing it as a string.
    const char *alt;     // \falt name, or nullptr
    // Depends on the fonts available where the comparison runs, unlike the declared fields above.
    // In these tables the roman entries, Symbol among them, give Liberation Serif, and the swiss
    // and nil ones Liberation Sans.
    const char *shownAs; // the installed family the face resolves to
};

// Filled by position, so the order of the fields is part of the tables below: {3, 16, 1, Bold |
// Underline, 1049} is font 3 at 16 pt in colour 1, bold and underlined, with language 1049. The
// first three are plain ints, so swapping two of them still compiles and just expects the wrong
// thing.
struct Format {
    // Must be the number of an entry in the same document's table. The same number can mean
    // another font elsewhere: 5 is Arial in Form1 but Times New Roman in Form2.
    int font;
    // Whole points, while RTF's \fsN counts half points: 16 here stands for \fs32, and an odd N
    // could not be written down. The sink measures runs by their pixel size, so a comparison has
    // to convert one unit to the other first.
    int pt;
    // Counted from 0 within the document's own table. Colour 2 is qRgb(0, 128, 192) in Form1 but
    // qRgb(0, 0, 255) in Form4, so compare the colours looked up and not the indexes.
    int colour;
    // A set of Style bits: Bold | Underline is 1 | 4 = 5. Test Bold, Italic and Underline with a
    // bitwise and, but Regular by equality, because it is 0 and masks to nothing.
    unsigned style;
    // The run's own \langN, to be compared with the value under rtf::LanguageProperty. It is
    // written out for each run and does not fall back to the document's default language.
    int lang;
};

// A stretch of text in one format. A difference in a single field is enough to keep neighbours
// apart: in Form1 the four spaces at 12 pt and the run after them at 14 pt differ in size alone.
struct Run {
    // With the source in UTF-8, a byte count is not a character count: "•\t" is two characters in
    // four bytes. Decode it before comparing lengths or positions with a QString. Spaces count,
    // also at the end, as in "82 " and "84 " of the last document.
    const char *text;
    // For a run with empty text this is the run's whole purpose: it leaves no characters in the
    // document, but when it comes last it supplies the format of the paragraph mark.
    Format format;
};

// Scoped, so it does not convert to Qt's alignment flags by itself; a comparison has to map the
// two values explicitly.
enum class Align { Left, Centre };
// Unscoped so that the tables can write the bare names, which therefore share the namespace with
// those of Style. Bullet occurs in three paragraphs, all in Form2.
enum Kind { Plain, Bullet };

// A bullet paragraph has a hanging indent of 200 twips; its bullet and tab
// are read as its first run.
struct Paragraph {
    // Belongs to the block and not to its text, so it is expected of empty paragraphs too: the
    // second paragraph of Form1 has no runs and is still centred.
    Align align;
    // Affects only the expected indent; 200 twips are 10 pt, at 20 twips to the point. The bullet
    // itself must also be listed in runs, as "•\t" in font 1, which is Symbol in Form2.
    Kind kind;
    // The texts joined in order give the paragraph's text. It may be empty, but then mark has to
    // be given, because there is no last run to take a format from.
    std::vector<Run> runs;
    // Needed when there are no runs, or when the mark differs from the last run: the first row of
    // dollar signs in Form1 is in font 4, regular, but its mark is in font 3, bold and underlined.
    // The sink sets the mark's format on the block separately from the text, so the two can
    // differ. The tables spell out Format{...} here because std::optional cannot be built from a
    // bare list of five values.
    std::optional<Format> mark = {}; // the last run's format when not given

    // An explicit mark wins over the runs. Otherwise the last run decides even when its text is
    // empty: in the last paragraph of Form9.RTFLabel2.rtf that gives font 3, regular, language
    // 1049, and not the bold font 4 of the "M" before it. With neither a mark nor runs, back() on
    // an empty vector is undefined behaviour, so a paragraph in the tables must have at least one
    // of them.
    Format markFormat() const { return mark ? *mark : runs.back().format; }
};

// Keeps the tables together with the paragraphs that index into them. When changing a font or
// colour table, renumber the formats of the same document with it, because nothing here checks
// that an index is in range.
struct Document {
    // Differs in each of the ten entries, so it can tell them apart in a message. The part before
    // the first dot cannot: five of the names begin with Form9.
    const char *file;
    // The N of \deflangN. It says nothing about single runs: Form4 declares 1033, yet its first
    // run is in 1049, and Form1 declares 1049 but has runs in 1033.
    int deflang;
    // Lists entries that no run uses as well: font 0, MS Sans Serif, is in each table but in no
    // format, and so is System in Form4. Checking only the fonts of the runs would miss them.
    std::vector<Font> fonts;
    // Made with qRgb, so each value is fully opaque and the alpha byte takes part in a comparison.
    // The tables have one to four entries; where black is the only one, the runs are all
    // Automatic.
    std::vector<QRgb> colours;
    // One entry for each expected block. The sink opens a block only once something goes into it,
    // so a last paragraph mark adds none: the thirteen letters A to M of Form9.RTFLabel2.rtf make
    // thirteen blocks, not fourteen.
    std::vector<Paragraph> paragraphs;
};

// Inline, so that several source files can include the header and still share one table. Callers
// get a reference to constant data that stays valid until the program's statics are destroyed.
inline const std::vector<Document> &documents()
{
    // Built on the first call, which C++ makes safe even from several threads, and reused
    // afterwards. The braces nest by position: in {Align::Left, Plain, {{"A", {4, 8, Automatic,
    // Bold, 1033}}}} the outer pair of the third value is the vector, the next one the run and the
    // innermost its format, while a bare {} there means no runs. The notes on runs of spaces give
    // their lengths, so that a literal whose spaces were collapsed by an editor can be noticed and
    // restored.
    static const std::vector<Document> all = {
        {
            "Form1.RTFLabel1.rtf",
            1049,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "roman", 204, 0, "Times New Roman Cyr", "Times New Roman", "Liberation Serif"},
                {4, "roman", NoCharset, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {5, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 192)},
            {
                {Align::Centre, Plain, {{"СИМВОЛЬНЫЕ ПЕРЕМЕННЫЕ", {3, 16, 1, Bold | Underline, 1049}}}},
                {Align::Centre, Plain, {}, Format{3, 9, 1, Bold | Underline, 1049}},
                {Align::Centre, Plain, {}, Format{3, 9, 1, Bold | Underline, 1049}},
                {Align::Centre, Plain,
                 {
                     {"$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", {4, 9, 1, Regular, 1033}},  // 77 x $
                 }, Format{3, 9, 1, Bold | Underline, 1049}},
                {Align::Centre, Plain, {}, Format{3, 9, 1, Bold | Underline, 1049}},
                {Align::Centre, Plain, {}, Format{3, 9, 1, Bold | Underline, 1049}},
                {Align::Left, Plain,
                 {
                     {"    ", {3, 12, 2, Regular, 1049}},  // runs of spaces: 4
                     {"  В   ", {3, 14, 2, Regular, 1049}},  // runs of spaces: 2, 3
                     {"BASIC", {4, 14, 2, Regular, 1033}},
                     {"е   для   обработки  текстовой  информации используется        специальный        тип       переменных. Переменные такого типа называются символьными. При работе    с      ними       нужно      учитывать    некоторые особенности.", {3, 14, 2, Regular, 1049}},  // runs of spaces: 3, 3, 2, 2, 8, 8, 7, 4, 6, 7, 6, 4
                 }},
                {Align::Left, Plain, {}, Format{3, 14, 2, Regular, 1049}},
                {Align::Centre, Plain,
                 {
                     {"$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$$", {4, 9, 1, Regular, 1033}},  // 77 x $
                 }, Format{5, 14, 1, Regular, 1049}},
            },
        },
        {
            "Form2.RTFLabel1.rtf",
            1049,
            {
                {0, "swiss", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "roman", 204, 0, "Times New Roman Cyr", "Times New Roman", "Liberation Serif"},
                {4, "roman", NoCharset, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {5, "roman", 1, 0, "Times New Roman", nullptr, "Liberation Serif"},
            },
            {qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 192)},
            {
                {Align::Centre, Plain,
                 {
                     {"Имя символьной переменной формируется по следующим правилам:", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Bullet,
                 {
                     {"•\t", {1, 11, 1, Bold, 1049}},
                     {"первый символ - английская буква;", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Bullet,
                 {
                     {"•\t", {1, 11, 1, Bold, 1049}},
                     {"последующие символы, если они есть, английские буквы или цифры;", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Bullet,
                 {
                     {"•\t", {1, 11, 1, Bold, 1049}},
                     {"последний символ обязательно знак доллара (", {3, 11, 1, Bold, 1049}},
                     {"$).", {4, 11, 1, Bold, 1033}},
                 }},
                {Align::Left, Plain, {}, Format{3, 10, Automatic, Regular, 1049}},
                {Align::Left, Plain,
                 {
                     {"Примеры:", {3, 10, 2, Regular, 1049}},
                     {"    ", {3, 10, Automatic, Regular, 1049}},  // runs of spaces: 4
                     {"A1$,  ABC$, V$ ", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 2
                 }},
                {Align::Left, Plain,
                 {
                     {"                    ", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 20
                 }, Format{5, 10, Automatic, Regular, 1033}},
            },
        },
        {
            "Form3.RTFLabel1.rtf",
            1049,
            {
                {0, "swiss", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "roman", 204, 0, "Times New Roman Cyr", "Times New Roman", "Liberation Serif"},
                {4, "roman", NoCharset, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {5, "roman", 1, 0, "Times New Roman", nullptr, "Liberation Serif"},
            },
            {qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 192)},
            {
                {Align::Centre, Plain,
                 {
                     {"Значение символьной переменной должно быть заключено в кавычки.", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Plain,
                 {
                     {"Примеры:", {3, 10, 2, Regular, 1049}},
                     {"   ", {3, 10, Automatic, Regular, 1049}},  // runs of spaces: 3
                 }},
                {Align::Left, Plain,
                 {
                     {"             ", {3, 10, Automatic, Regular, 1049}},  // runs of spaces: 13
                     {"A1$=\"", {4, 10, Automatic, Regular, 1033}},
                     {"Компьютер", {3, 10, Automatic, Regular, 1049}},
                     {"\"", {4, 10, Automatic, Regular, 1033}},
                 }},
                {Align::Left, Plain, {{"             ABC$=\"5+8=13\"", {4, 10, Automatic, Regular, 1033}}}},  // runs of spaces: 13
                {Align::Left, Plain,
                 {
                     {"             V$=\"Duron - 900\" ", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 13
                 }},
                {Align::Left, Plain,
                 {
                     {"                    ", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 20
                 }, Format{5, 10, Automatic, Regular, 1033}},
            },
        },
        {
            "Form4.RTFLabel1.rtf",
            1033,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "roman", 204, 0, "Times New Roman Cyr", "Times New Roman", "Liberation Serif"},
                {4, "roman", NoCharset, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {5, "roman", 1, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {6, "swiss", 204, 2, "System", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0), qRgb(0, 128, 192), qRgb(0, 0, 255), qRgb(255, 0, 255)},
            {
                {Align::Centre, Plain,
                 {
                     {"Над символьными переменными определена операция соединения строк, которая обозначается знаком плюс.", {3, 11, 2, Bold, 1049}},
                 }},
                {Align::Left, Plain, {}, Format{3, 10, Automatic, Regular, 1049}},
                {Align::Left, Plain,
                 {
                     {"Пример:", {3, 10, 1, Regular, 1049}},
                     {"    ", {3, 10, Automatic, Regular, 1049}},  // runs of spaces: 4
                     {"A1$=\"", {4, 10, Automatic, Regular, 1033}},
                     {"техника", {3, 10, Automatic, Regular, 1049}},
                     {"\"", {4, 10, Automatic, Regular, 1033}},
                 }},
                {Align::Left, Plain,
                 {
                     {"                    V$=\"", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 20
                     {"Вычислительная ", {3, 10, Automatic, Regular, 1049}},
                     {"\"+A1$", {4, 10, Automatic, Regular, 1033}},
                 }},
                {Align::Left, Plain,
                 {
                     {"Переменная ", {3, 10, Automatic, Regular, 1049}},
                     {" V$ ", {4, 10, Automatic, Regular, 1033}},
                     {"получает значение \"", {3, 10, Automatic, Regular, 1049}},
                     {"Вычислительная техника", {3, 10, 3, Regular, 1049}},
                     {"\".", {3, 10, Automatic, Regular, 1049}},
                 }},
                {Align::Left, Plain,
                 {
                     {"                    ", {4, 10, Automatic, Regular, 1033}},  // runs of spaces: 20
                 }, Format{5, 10, Automatic, Regular, 1033}},
            },
        },
        {
            "Form5.RTFLabel1.rtf",
            1049,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "roman", 204, 0, "Times New Roman Cyr", "Times New Roman", "Liberation Serif"},
                {4, "roman", 1, 0, "Times New Roman", nullptr, "Liberation Serif"},
                {5, "roman", NoCharset, 0, "Times New Roman", nullptr, "Liberation Serif"},
            },
            {qRgb(0, 0, 0), qRgb(0, 0, 255), qRgb(0, 128, 192), qRgb(255, 0, 255)},
            {
                {Align::Centre, Plain,
                 {
                     {"Операция сравнения двух символьных величин заключается в сравнении соответствующих символьных кодов.", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Plain, {}, Format{3, 8, 1, Bold, 1049}},
                {Align::Left, Plain,
                 {
                     {"Сравнение строк производится посимвольно, первые неравные символы будут определять значение отношения.", {3, 11, 1, Bold, 1049}},
                 }},
                {Align::Left, Plain, {}, Format{3, 10, 2, Regular, 1049}},
                {Align::Left, Plain,
                 {
                     {"Примеры:", {3, 10, 2, Regular, 1049}},
                     {"   ", {3, 10, Automatic, Regular, 1049}},  // runs of spaces: 3
                     {"\"AAA\">\"ABC\"                      (", {5, 10, Automatic, Regular, 1033}},  // runs of spaces: 22
                     {"ложь", {3, 10, 3, Regular, 1049}},
                     {")", {5, 10, Automatic, Regular, 1033}},
                 }},
                {Align::Left, Plain,
                 {
                     {"                      \"W1\"=\"W1\"                            (", {5, 10, Automatic, Regular, 1033}},  // runs of spaces: 22, 28
                     {"истина", {3, 10, 3, Regular, 1049}},
                     {")", {5, 10, Automatic, Regular, 1033}},
                 }},
                {Align::Left, Plain,
                 {
                     {"                      \"BAD\"<\"GOOD\"                    (", {5, 10, Automatic, Regular, 1033}},  // runs of spaces: 22, 20
                     {"истина", {3, 10, 3, Regular, 1049}},
                     {")", {5, 10, Automatic, Regular, 1033}},
                     {"", {4, 10, Automatic, Regular, 1033}},  // empty run: formats the mark
                 }},
            },
        },
        {
            "Form9.RTFLabel1.rtf",
            1049,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0), qRgb(0, 128, 64)},
            {
                {Align::Centre, Plain, {{"Коды символов", {3, 10, 1, Bold | Italic, 1049}}}},
                {Align::Left, Plain, {}, Format{3, 8, Automatic, Regular, 1049}},
            },
        },
        {
            "Form9.RTFLabel2.rtf",
            1033,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {4, "swiss", NoCharset, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0)},
            {
                {Align::Left, Plain, {{"A", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"B", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"C", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"D", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"E", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"F", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"G", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"H", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"I", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"J", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"K", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"L", {4, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain,
                 {
                     {"M", {4, 8, Automatic, Bold, 1033}},
                     {"", {3, 8, Automatic, Regular, 1049}},  // empty run: formats the mark
                 }},
            },
        },
        {
            "Form9.RTFLabel3.rtf",
            1033,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "swiss", NoCharset, 0, "Arial", nullptr, "Liberation Sans"},
                {4, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0)},
            {
                {Align::Left, Plain, {{"65", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"66", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"67", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"68", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"69", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"70", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"71", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"72", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"73", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"74", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"75", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"76", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain,
                 {
                     {"77", {3, 8, Automatic, Bold, 1033}},
                     {"", {4, 8, Automatic, Regular, 1049}},  // empty run: formats the mark
                 }},
            },
        },
        {
            "Form9.RTFLabel4.rtf",
            1033,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "swiss", NoCharset, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0)},
            {
                {Align::Left, Plain, {{"N", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"O", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"P", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"Q", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"R", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"S", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"T", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"U", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"V", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"W", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"X", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"Y", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain,
                 {
                     {"Z", {3, 8, Automatic, Bold, 1033}},
                     {"", {2, 8, Automatic, Regular, 1049}},  // empty run: formats the mark
                 }},
            },
        },
        {
            "Form9.RTFLabel5.rtf",
            1033,
            {
                {0, "nil", NoCharset, 0, "MS Sans Serif", nullptr, "Liberation Sans"},
                {1, "roman", 2, 0, "Symbol", nullptr, "Liberation Serif"},
                {2, "swiss", 1, 0, "Arial", nullptr, "Liberation Sans"},
                {3, "swiss", NoCharset, 0, "Arial", nullptr, "Liberation Sans"},
            },
            {qRgb(0, 0, 0)},
            {
                {Align::Left, Plain, {{"78", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"79", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"80", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"81", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"82 ", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"83", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"84 ", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"85", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"86", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"87", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"88", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain, {{"89", {3, 8, Automatic, Bold, 1033}}}},
                {Align::Left, Plain,
                 {
                     {"90", {3, 8, Automatic, Bold, 1033}},
                     {"", {2, 8, Automatic, Regular, 1049}},  // empty run: formats the mark
                 }},
            },
        },
    };
    // Returned by reference, so binding the result to a const reference avoids copying the nested
    // vectors; a plain auto variable would copy them all.
    return all;
}

} // namespace lessons
