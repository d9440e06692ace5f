// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/types.h"

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <cstddef>

// Readers of the dynamic properties that a window definition stores on its
// objects. A value that cannot be read raises Exception naming the object.
namespace Toolkit {

// The value a definition gives NAME, invalid where it gives none.
QVariant definitionValue(const QObject *o, const char *name);
QString stringProperty(const QObject *o, const char *name, const QString &fallback = {});
int intProperty(const QObject *o, const char *name, int fallback);
bool boolProperty(const QObject *o, const char *name, bool fallback);
// A set such as "biSystemMenu,biMinimize", as its members.
QStringList setOfProperty(const QObject *o, const char *name);
TPosition positionProperty(const QObject *o);
TBorderStyle borderStyleProperty(const QObject *o);

[[noreturn]] void badProperty(const QObject *o, const char *name, const QString &value);

template<typename E>
struct Named {
    const char *name;
    E value;
};

// An enumerated property stored by its name, e.g. Style = "bsRaised".
template<typename E, std::size_t N>
E enumProperty(const QObject *o, const char *name, E fallback, const Named<E> (&values)[N])
{
    const QString s = stringProperty(o, name);
    if (s.isEmpty())
        return fallback;
    for (const Named<E> &v : values) {
        if (s == QLatin1String(v.name))
            return v.value;
    }
    badProperty(o, name, s);
}
// FontName, FontHeight (negative: pixels), FontStyle; the rest from fallback.
QFont fontProperty(const QObject *o, const QFont &fallback);
QColor colorProperty(const QObject *o, const char *name, const QColor &fallback);

} // namespace Toolkit
