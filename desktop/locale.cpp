// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/locale.h"

#include <QtGlobal>

#include <clocale>
#include <langinfo.h>

namespace {

// The codeset that the environment's LC_CTYPE names, leaving the process's
// own locale as it was.
QByteArray environmentCodeset()
{
    const QByteArray before = std::setlocale(LC_CTYPE, nullptr);
    const bool set = std::setlocale(LC_CTYPE, "") != nullptr;
    const QByteArray codeset = set ? QByteArray(nl_langinfo(CODESET)) : QByteArray("ANSI_X3.4-1968");
    std::setlocale(LC_CTYPE, before.constData());
    return codeset;
}

bool isUtf8(const QByteArray &codeset)
{
    return codeset.compare("UTF-8", Qt::CaseInsensitive) == 0 || codeset.compare("utf8", Qt::CaseInsensitive) == 0;
}

bool installed(int category, const char *locale)
{
    const QByteArray before = std::setlocale(category, nullptr);
    const bool ok = std::setlocale(category, locale) != nullptr;
    std::setlocale(category, before.constData());
    return ok;
}

} // namespace

namespace Desktop {

QByteArray startCodeset()
{
    static const QByteArray codeset = environmentCodeset();
    return codeset;
}

void useUtf8CharacterType()
{
    // Where a category names a locale that is not installed, the setlocale of
    // them all that Qt makes fails and leaves every one C: only LC_ALL then
    // makes the character type UTF-8.
    const bool allInstalled = installed(LC_ALL, "");
    if (allInstalled && isUtf8(startCodeset()))
        return;
    // LC_ALL overrides LC_CTYPE, which overrides LANG.
    QByteArray name;
    for (const char *decides : {"LC_ALL", "LC_CTYPE", "LANG"}) {
        name = qgetenv(decides);
        if (!name.isEmpty())
            break;
    }
    // ru_RU.KOI8-R and ru_RU@euro become ru_RU.UTF-8; C and POSIX, C.UTF-8.
    name.truncate(name.indexOf('@') < 0 ? name.size() : name.indexOf('@'));
    name.truncate(name.indexOf('.') < 0 ? name.size() : name.indexOf('.'));
    if (name.isEmpty() || name == "POSIX")
        name = "C";
    name += ".UTF-8";
    const char *variable = allInstalled && qEnvironmentVariableIsEmpty("LC_ALL") ? "LC_CTYPE" : "LC_ALL";
    qputenv(variable, installed(LC_CTYPE, name.constData()) ? name : QByteArray("C.UTF-8"));
}

} // namespace Desktop
