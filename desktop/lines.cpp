// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/lines.h"

#include "desktop/locale.h"

#include <QByteArray>

#include <cerrno>
#include <clocale>
#include <cstring>
#include <fcntl.h>
#include <iconv.h>
#include <langinfo.h>
#include <unistd.h>

namespace {

struct Text {
    const char *russian;
    const char *english;
};

// In the order of Desktop::Line.
constexpr Text texts[] = {
    {"не найден дисплей, окна урока показать негде", "no display found"},
    {"нет платформы Qt «%1», окна урока показать негде", "Qt has no platform plugin '%1'"},
    {"платформа Qt «%1» не запускается, окна урока показать негде", "the Qt platform plugin '%1' could not start"},
    {"связь с дисплеем потеряна, урок окончен", "the display connection was lost"},
    {"шина сеанса D-Bus не отвечает, урок идёт без неё", "the session bus does not answer"},
    {"служба специальных возможностей не отвечает, урок идёт без чтения с экрана",
     "the accessibility bus launcher does not answer"},
    {"шина специальных возможностей не отвечает, урок идёт без чтения с экрана",
     "the accessibility bus does not answer"},
    {"реестр специальных возможностей не отвечает, урок идёт без чтения с экрана",
     "the accessibility registry does not answer"},
    {"нет шрифтов урока: %1, текст может не уместиться в окнах", "the lesson's fonts are missing: %1"},
    {"программе можно открыть лишь %1 файлов, урок не запустится",
     "the limit of open files is %1, the lesson needs %2"},
    {"не удалось запустить поток, урок не запустится", "could not start a thread: %1"},
    {"у экрана нет визуала «%1»", "the screen has no visual '%1'"},
    {"неизвестный параметр «%1»", "unknown option '%1'"},
    {"программа не принимает аргументов: «%1»", "unexpected argument '%1'"},
    {"у параметра «%1» значение пишется через пробел: «%1 %2»", "Qt takes the value of '%1' as the next argument"},
    {"неверный параметр", "%1"},
    {"вывод не записан", "the output could not be written: %1"},
};

// An echoed argument is cut to this many bytes of UTF-8, at a character.
constexpr qsizetype echoedBytes = 200;

QByteArray g_program;
// To the codeset of the locale the program was started in; -1 for UTF-8.
iconv_t g_toTerminal = reinterpret_cast<iconv_t>(-1);
iconv_t g_fromTerminal = reinterpret_cast<iconv_t>(-1);
// The standard descriptors the program was started without.
bool g_closed[3] = {};
bool g_started = false;

// UTF-8 in the terminal's codeset; a character it lacks becomes '?'.
QByteArray toTerminal(const QByteArray &utf8)
{
    if (g_toTerminal == reinterpret_cast<iconv_t>(-1))
        return utf8;
    QByteArray out;
    char *in = const_cast<char *>(utf8.constData());
    size_t inLeft = size_t(utf8.size());
    char buffer[256];
    ::iconv(g_toTerminal, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char *o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t done = ::iconv(g_toTerminal, &in, &inLeft, &o, &oLeft);
        out.append(buffer, qsizetype(sizeof buffer - oLeft));
        if (done != size_t(-1) || errno == E2BIG)
            continue;
        // EILSEQ or EINVAL: one character that cannot be written.
        out.append('?');
        do {
            ++in;
            --inLeft;
        } while (inLeft > 0 && (static_cast<unsigned char>(*in) & 0xC0) == 0x80);
    }
    return out;
}

// Every byte the program writes on its standard streams goes through here.
bool writeAll(int fd, const QString &text)
{
    if (fd >= 0 && fd <= 2 && g_closed[fd]) {
        errno = EBADF;
        return false;
    }
    const QByteArray bytes = toTerminal(text.toUtf8());
    const char *p = bytes.constData();
    qsizetype left = bytes.size();
    while (left > 0) {
        const ssize_t written = ::write(fd, p, size_t(left));
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0) {
            if (written == 0)
                errno = EIO;
            return false;
        }
        p += written;
        left -= written;
    }
    return true;
}

QString cut(const QString &argument)
{
    const QByteArray utf8 = argument.toUtf8();
    if (utf8.size() <= echoedBytes)
        return argument;
    qsizetype end = echoedBytes;
    while (end > 0 && (static_cast<unsigned char>(utf8[end]) & 0xC0) == 0x80)
        --end;
    return QString::fromUtf8(utf8.left(end)) + u'…';
}

// %1, %2 replaced in one pass, so that an argument holding "%2" stays as it is.
QString filled(const char *text, const QStringList &arguments)
{
    const QString pattern = QString::fromUtf8(text);
    QString result;
    for (qsizetype i = 0; i < pattern.size(); ++i) {
        const int n = i + 1 < pattern.size() ? pattern[i + 1].digitValue() : -1;
        if (pattern[i] == u'%' && n >= 1 && n <= arguments.size()) {
            result += cut(arguments[n - 1]);
            ++i;
        } else {
            result += pattern[i];
        }
    }
    return result;
}

} // namespace

namespace Desktop {

void startOutput(const QString &program)
{
    if (g_started)
        return;
    g_started = true;
    for (int fd = 0; fd <= 2; ++fd) {
        if (::fcntl(fd, F_GETFD) >= 0 || errno != EBADF)
            continue;
        g_closed[fd] = true;
        const int opened = ::open("/dev/null", fd == 0 ? O_RDONLY : O_WRONLY);
        if (opened >= 0 && opened != fd) {
            ::dup2(opened, fd);
            ::close(opened);
        }
    }
    g_program = program.toUtf8();
    // Qt later sets the locale itself, and where its codeset is not UTF-8
    // switches the process to UTF-8; the terminal stays as it was.
    std::setlocale(LC_ALL, "");
    const char *codeset = ::nl_langinfo(CODESET);
    if (codeset && std::strcmp(codeset, "UTF-8") != 0) {
        g_toTerminal = ::iconv_open(codeset, "UTF-8");
        g_fromTerminal = ::iconv_open("UTF-8", codeset);
    }
    // Once the terminal's codeset is known, and before any Qt application
    // (the command line's too), which on Qt 6.8 speaks of a locale that is
    // not UTF-8.
    useUtf8CharacterType();
}

void say(Line line, const QStringList &arguments)
{
    const Text &text = texts[static_cast<int>(line)];
    // Nowhere to say it when stderr itself fails.
    writeAll(2, QString::fromUtf8(g_program) + QStringLiteral(": ") + filled(text.russian, arguments)
                    + QStringLiteral(" (") + filled(text.english, arguments) + QStringLiteral(")\n"));
}

bool print(Stream stream, const QString &text)
{
    if (writeAll(static_cast<int>(stream), text))
        return true;
    say(Line::NotWritten, {QString::fromUtf8(::strerrordesc_np(errno))});
    return false;
}

QString fromTerminal(const char *argument)
{
    if (g_fromTerminal == reinterpret_cast<iconv_t>(-1))
        return QString::fromUtf8(argument);
    QByteArray out;
    char *in = const_cast<char *>(argument);
    size_t inLeft = std::strlen(argument);
    char buffer[256];
    ::iconv(g_fromTerminal, nullptr, nullptr, nullptr, nullptr);
    while (inLeft > 0) {
        char *o = buffer;
        size_t oLeft = sizeof buffer;
        const size_t done = ::iconv(g_fromTerminal, &in, &inLeft, &o, &oLeft);
        out.append(buffer, qsizetype(sizeof buffer - oLeft));
        if (done == size_t(-1) && errno != E2BIG) {
            out.append("\xEF\xBF\xBD");
            ++in;
            --inLeft;
        }
    }
    return QString::fromUtf8(out);
}

} // namespace Desktop
