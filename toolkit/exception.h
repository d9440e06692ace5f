// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The toolkit's base exception: a message for the error box.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message)
        : m_utf8(message.toUtf8())
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }

private:
    QByteArray m_utf8;
};
