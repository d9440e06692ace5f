// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/properties.h"

#include "toolkit/exception.h"
#include "toolkit/fonts.h"

#include <QVariant>

#include <algorithm>

namespace Toolkit {

void badProperty(const QObject *o, const char *name, const QString &value)
{
    // The three-argument arg() fills all the places in one pass, so a value that itself contains
    // "%1" is shown as it stands.
    throw Exception(QStringLiteral("Неверное значение свойства %1.%2: «%3»")
                        .arg(o->objectName(), QString::fromLatin1(name), value));
}

namespace {

// Being noreturn, it lets the readers below end on a call to it without returning a value.
[[noreturn]] void badValue(const QObject *o, const char *name, const QVariant &value)
{
    badProperty(o, name, value.toString());
}

} // namespace

// A definition's names are dynamic properties, never Qt's own (those begin
// in lower case): looking among the few an object has spares, for each name
// it lacks, a walk of its class's Qt properties, a string compare each.
QVariant definitionValue(const QObject *o, const char *name)
{
    const QList<QByteArray> names = o->dynamicPropertyNames();
    // An invalid QVariant is how the readers below tell a missing property from one that is
    // present but empty.
    if (std::none_of(names.cbegin(), names.cend(), [name](const QByteArray &n) { return n == name; }))
        return {};
    return o->property(name);
}

QString stringProperty(const QObject *o, const char *name, const QString &fallback)
{
    const QVariant v = definitionValue(o, name);
    // The fallback stands in only for a missing property; one set to an empty string gives that
    // empty string.
    return v.isValid() ? v.toString() : fallback;
}

int intProperty(const QObject *o, const char *name, int fallback)
{
    const QVariant v = definitionValue(o, name);
    if (!v.isValid())
        return fallback;
    // Text that is not a whole number, such as "12a" or "", raises rather than giving the
    // fallback.
    bool ok = false;
    const int value = v.toInt(&ok);
    if (!ok)
        badValue(o, name, v);
    return value;
}

bool boolProperty(const QObject *o, const char *name, bool fallback)
{
    const QVariant v = definitionValue(o, name);
    if (!v.isValid())
        return fallback;
    if (v.typeId() == QMetaType::Bool)
        return v.toBool();
    // Compared by hand because QVariant::toBool() takes nearly any non-empty text as true. Here
    // "True" or "1" raises.
    const QString s = v.toString();
    if (s == QLatin1String("true"))
        return true;
    if (s == QLatin1String("false"))
        return false;
    badValue(o, name, v);
}

QStringList setOfProperty(const QObject *o, const char *name)
{
    // Empty parts are dropped before trimming: "a,,b" gives two members, but "a, ,b" gives three,
    // the middle one empty.
    QStringList members = stringProperty(o, name).split(u',', Qt::SkipEmptyParts);
    for (QString &m : members)
        m = m.trimmed();
    return members;
}

TPosition positionProperty(const QObject *o)
{
    static const Named<TPosition> values[] = {
        {"poDesigned", poDesigned},
        {"poDesktopCenter", poDesktopCenter},
        {"poScreenCenter", poScreenCenter},
        {"poMainFormCenter", poMainFormCenter},
    };
    // A missing or empty Position gives poDesigned; a name outside the table raises.
    return enumProperty(o, "Position", poDesigned, values);
}

TBorderStyle borderStyleProperty(const QObject *o)
{
    static const Named<TBorderStyle> values[] = {
        {"bsNone", bsNone},
        {"bsSingle", bsSingle},
        {"bsSizeable", bsSizeable},
        {"bsDialog", bsDialog},
    };
    return enumProperty(o, "BorderStyle", bsSizeable, values);
}

QFont fontProperty(const QObject *o, const QFont &fallback)
{
    QFont font = fallback;
    const QString face = stringProperty(o, "FontName");
    // Without a face name the fallback's families stay.
    if (!face.isEmpty())
        font.setFamilies({designFamily(face)});
    const int height = intProperty(o, "FontHeight", 0);
    // A height of -13 sets 13 pixels, 0 or a missing property keeps the fallback's size, and a
    // positive height raises.
    if (height < 0)
        font.setPixelSize(-height);
    else if (height > 0)
        badValue(o, "FontHeight", height);
    // The three styles are set either way, so a missing FontStyle clears bold, italic and
    // underline even where the fallback has them.
    const QStringList style = setOfProperty(o, "FontStyle");
    font.setBold(style.contains(QLatin1String("fsBold")));
    font.setItalic(style.contains(QLatin1String("fsItalic")));
    font.setUnderline(style.contains(QLatin1String("fsUnderline")));
    return font;
}

QColor colorProperty(const QObject *o, const char *name, const QColor &fallback)
{
    const QString s = stringProperty(o, name);
    // clWindowText stands for whatever colour the caller passes as the fallback, so it is not in
    // the table.
    if (s.isEmpty() || s == QLatin1String("clWindowText"))
        return fallback;
    static const struct {
        const char *name;
        // Written as 0xRRGGBB without alpha: fromRgb() ignores the alpha of a QRgb and gives an
        // opaque colour.
        QRgb rgb;
    } named[] = {
        {"clBlack", 0x000000}, {"clMaroon", 0x800000}, {"clGreen", 0x008000},
        {"clOlive", 0x808000}, {"clNavy", 0x000080},   {"clPurple", 0x800080},
        {"clTeal", 0x008080},  {"clGray", 0x808080},   {"clSilver", 0xc0c0c0},
        {"clRed", 0xff0000},   {"clLime", 0x00ff00},   {"clYellow", 0xffff00},
        {"clBlue", 0x0000ff},  {"clFuchsia", 0xff00ff}, {"clAqua", 0x00ffff},
        {"clWhite", 0xffffff},
    };
    for (const auto &n : named) {
        if (s == QLatin1String(n.name))
            return QColor::fromRgb(n.rgb);
    }
    // Names match exactly, case included; anything else, numeric colours too, raises.
    badValue(o, name, s);
}

} // namespace Toolkit
