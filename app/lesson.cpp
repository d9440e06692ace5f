// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/lesson.h"

#include "forms/Unit1.h"
#include "forms/Unit2.h"
#include "forms/Unit3.h"
#include "forms/Unit4.h"
#include "forms/Unit5.h"
#include "forms/Unit6.h"
#include "forms/Unit9.h"
#include "desktop/desktop.h"
#include "desktop/lines.h"
#include "toolkit/application.h"
#include "toolkit/drawahead.h"
#include "toolkit/messagebox.h"

#include <QCommandLineParser>
#include <QCoreApplication>

#include <cerrno>
#include <utility>

const TProgramIdentity &lessonIdentity()
{
    static const TProgramIdentity identity{
        QStringLiteral("Буквоград"),
        QStringLiteral(BUKVOGRAD_APP_ID),
        // The 32-pixel icon as designed, and its drawing at 64 for denser screens.
        {QStringLiteral(":/images/MAINICON.rgba"), QStringLiteral(":/images/MAINICON-64.rgba")},
        QStringLiteral("MS Sans Serif"),
        11,
    };
    return identity;
}

namespace {

// Qt's own options as QGuiApplication, QApplication and the X11 platform read
// them from the command line (Qt 6.4), each with the name of its value if it
// takes one. They are accepted here, hidden from the help, and left in argv
// for Qt, which takes them out of it when the application is made.
// Qt reads "-name=value" for a few only; for the others a value must follow
// as the next argument, or Qt would pass over the option.
struct QtOption {
    const char *name;
    const char *value;
    bool attached = false;
};
constexpr QtOption qtOptions[] = {
    {"platform", "platformName[:options]"}, {"platformpluginpath", "path"}, {"platformtheme", "theme"},
    {"plugin", "plugin"}, {"qwindowgeometry", "geometry"}, {"qwindowicon", "icon"}, {"qwindowtitle", "title"},
    {"reverse", nullptr}, {"session", "session"}, {"style", "style", true}, {"stylesheet", "stylesheet", true},
    {"widgetcount", nullptr}, {"testability", nullptr}, {"qmljsdebugger", "options", true},
    // X11's, which Qt reads on xcb only.
    {"display", "display"}, {"name", "name"}, {"visual", "id"}, {"nograb", nullptr}, {"dograb", nullptr},
    {"geometry", "geometry"}, {"title", "title"}, {"icon", "icon"},
};

// The first argument that gives one of Qt's options its value after "=",
// where Qt takes it only as the next argument; empty when there is none.
QString valueQtWouldMiss(const QStringList &arguments)
{
    for (const QString &argument : arguments.mid(1)) {
        if (argument == u"--")
            break;
        const qsizetype equals = argument.indexOf(u'=');
        if (!argument.startsWith(u'-') || equals < 0)
            continue;
        const QStringView name = QStringView(argument).left(equals).mid(argument.startsWith(u"--") ? 2 : 1);
        for (const QtOption &option : qtOptions) {
            if (option.value && !option.attached && name == QLatin1StringView(option.name))
                return argument;
        }
    }
    return {};
}

// What was wrong with the command line, as a line and what it echoes.
std::pair<Desktop::Line, QStringList> commandLineError(const QCommandLineParser &parser, const QStringList &arguments)
{
    if (const QString missed = valueQtWouldMiss(arguments); !missed.isEmpty())
        return {Desktop::Line::ValueAfterEquals, {missed.section(u'=', 0, 0), missed.section(u'=', 1)}};
    const QStringList unknown = parser.unknownOptionNames();
    if (!unknown.isEmpty()) {
        // Named as it was written, with its dashes and without a value.
        QString written = unknown.first();
        for (const QString &argument : arguments.mid(1)) {
            const QString name = argument.section(u'=', 0, 0);
            if (name.startsWith(u'-') && QStringView(name).mid(name.startsWith(u"--") ? 2 : 1) == unknown.first()) {
                written = name;
                break;
            }
        }
        return {Desktop::Line::UnknownOption, {written}};
    }
    if (!parser.errorText().isEmpty())
        return {Desktop::Line::WrongOption, {parser.errorText()}};
    return {Desktop::Line::UnexpectedArgument, {parser.positionalArguments().first()}};
}

// The values of Qt's options that the start needs to know of.
Desktop::Start g_start;

} // namespace

std::optional<int> lessonCommandLine(int argc, char **argv)
{
    // The command line is read from argv before anything of the start, and
    // without a Qt application: the help and the version need no display,
    // and the lesson's start is not held up. Qt's own options go on to the
    // Qt application, which reads them from the same argv.
    Desktop::startOutput(lessonIdentity().title);
    QStringList arguments;
    arguments.reserve(argc);
    for (int i = 0; i < argc; ++i)
        arguments.append(Desktop::fromTerminal(argv[i]));
    if (arguments.isEmpty())
        arguments.append(QString());

    QCommandLineParser parser;
    // As Qt reads its own: -platform is one option, not -p -l -a ...
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    // Russian, as everything the program shows; the words of the form
    // ("Usage:", "Options:") are Qt's own.
    parser.setApplicationDescription(
        QStringLiteral("Урок о символьных переменных языка BASIC.\n"
                       "Параметры Qt, например -platform и -display, передаются Qt (man bukvograd)."));
    const QCommandLineOption help({QStringLiteral("h"), QStringLiteral("help")},
                                  QStringLiteral("Показать эту справку."));
    const QCommandLineOption version({QStringLiteral("v"), QStringLiteral("version")},
                                     QStringLiteral("Показать версию программы."));
    parser.addOption(help);
    parser.addOption(version);
    for (const QtOption &option : qtOptions) {
        QCommandLineOption qt(QString::fromLatin1(option.name), QString(), QString::fromLatin1(option.value));
        qt.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(qt);
    }

    const bool parsed = parser.parse(arguments) && parser.positionalArguments().isEmpty()
        && valueQtWouldMiss(arguments).isEmpty();
    if (parsed && !parser.isSet(help) && !parser.isSet(version)) {
        g_start.platformGiven = parser.isSet(QStringLiteral("platform"));
        g_start.platform = parser.value(QStringLiteral("platform")).toLocal8Bit();
        g_start.display = parser.value(QStringLiteral("display")).toLocal8Bit();
        g_start.visual = parser.value(QStringLiteral("visual")).toLocal8Bit();
        g_start.geometryGiven =
            parser.isSet(QStringLiteral("qwindowgeometry")) || parser.isSet(QStringLiteral("geometry"));
        Application->SetArguments(argc, argv);
        return std::nullopt;
    }

    using Desktop::Stream;
    if (parsed && parser.isSet(version)) {
        const QString text = lessonIdentity().title + u' ' + QStringLiteral(BUKVOGRAD_VERSION) + u'\n';
        return Desktop::print(Stream::Out, text) ? 0 : 1;
    }
    // The help's usage line names the program by the Qt application's
    // arguments; a core application needs no display.
    char *name[] = {program_invocation_short_name, nullptr};
    int nameCount = 1;
    const QCoreApplication core(nameCount, name);
    if (parsed)
        return Desktop::print(Stream::Out, parser.helpText()) ? 0 : 1;
    const auto [line, echoed] = commandLineError(parser, arguments);
    Desktop::say(line, echoed);
    Desktop::print(Stream::Err, parser.helpText());
    return 2;
}

void lessonInitialize(std::chrono::milliseconds endWithin)
{
    static bool done = false;
    if (std::exchange(done, true))
        return;
    const TProgramIdentity &identity = lessonIdentity();
    g_start.program = identity.title;
    g_start.endWithin = endWithin;
    Desktop::prepare(g_start);
    Application->SetIdentity(identity);
    Application->Initialize();
    Desktop::attach([] { Application->Terminate(); });
    if (const QStringList missing = Application->MissingFonts(); !missing.isEmpty())
        Desktop::say(Desktop::Line::MissingFonts, {missing.join(u", ")});
}

int lessonMain(std::chrono::milliseconds endWithin)
{
    try {
        lessonInitialize(endWithin);
        Application->CreateForm(Form1);
        Application->CreateForm(Form2);
        Application->CreateForm(AboutBox);
        Application->CreateForm(Form9);
        Application->CreateForm(Form3);
        Application->CreateForm(Form4);
        Application->CreateForm(Form5);
        Toolkit::drawAheadInTurn({Form1, Form2, Form3, Form4, Form5});
        Application->Run();
    } catch (const std::exception &e) {
        ShowException(e);
    }
    return 0;
}
