#pragma once

#include <QByteArray>
#include <QString>

#include <exception>

// The toolkit's base exception: a message for the error box.
class Exception : public std::exception
{
public:
    explicit Exception(const QString &message)
        : Message(message), m_utf8(message.toUtf8())
    {
    }

    const char *what() const noexcept override { return m_utf8.constData(); }

    QString Message;

private:
    QByteArray m_utf8;
};
