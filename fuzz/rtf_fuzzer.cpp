// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonfacts.h"
#include "rtf/rtfreader.h"

#include <QAbstractTextDocumentLayout>
#include <QByteArrayView>
#include <QGuiApplication>
#include <QTextDocument>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <algorithm>
#include <vector>

namespace {

// The widths that the lesson labels lay their documents out at.
std::vector<int> labelWidths;

bool reading = false;

// The reader must not make Qt complain about what it builds. Layout may warn
// about this machine's fonts (a script they lack), which is no fault of the
// input, so its messages only go through.
void onMessage(QtMsgType type, const QMessageLogContext &context, const QString &message)
{
    const QByteArray text = qFormatLogMessage(type, context, message).toLocal8Bit();
    std::fprintf(stderr, "%s\n", text.constData());
    if (reading && type != QtDebugMsg && type != QtInfoMsg)
        std::abort();
}

} // namespace

// Fontconfig's configuration and Qt 6.4's fallback-font patterns are never
// freed; they turn up only at exit, after every input has run. Frames inside
// fontconfig have no frame pointers, so only the library can be named.
extern "C" const char *__lsan_default_suppressions()
{
    return "leak:libfontconfig.so\n";
}

extern "C" int LLVMFuzzerInitialize(int *, char ***)
{
    // Layout needs fonts, and so a GUI application; it needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rtf_fuzzer";
    static char *argv[] = {name, nullptr};
    // Never destroyed: libFuzzer may end the process from any point.
    new QGuiApplication(argc, argv);
    for (const LessonFacts::LessonLabel &l : LessonFacts::lesson().lessonLabels) {
        if (std::find(labelWidths.begin(), labelWidths.end(), l.textWidth()) == labelWidths.end())
            labelWidths.push_back(l.textWidth());
    }
    // Loads the font database now, so that the first input is not slow for it.
    QTextDocument warmUp(QStringLiteral("x"));
    warmUp.setTextWidth(labelWidths.front());
    warmUp.documentLayout()->documentSize();
    qInstallMessageHandler(onMessage);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    const QByteArrayView bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QString error;
    reading = true;
    const auto document = rtf::read(bytes, &error);
    reading = false;
    if (document) {
        // Every width: a document may be slow at one width only.
        for (const int width : labelWidths) {
            document->setTextWidth(width);
            const QSizeF laidOut = document->documentLayout()->documentSize();
            if (!(laidOut.height() >= 0))
                std::abort();
        }
    } else if (error.isEmpty()) {
        std::abort(); // a refusal always says why
    }
    return 0;
}
