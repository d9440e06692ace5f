// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/screenreaderkeys.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QList>
#include <QPointer>
#include <QWindow>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

bool mayHandOver(const QKeyEvent &key)
{
    if (key.modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier))
        return false;
    if (key.key() == Qt::Key_Return || key.key() == Qt::Key_Enter)
        return true;
    const QString text = key.text();
    return text.size() == 1 && (text.at(0).isPrint() || text.at(0) == u' ');
}

// Each press held back, with the window it went to, until its key is let
// go; then the press goes to that window (its focus as it is then), and the
// release after it. A window is a key's first stop, whether it comes from
// the window system or, through Qt's screen-reader bridge, posted after the
// reader's registry has seen it.
class KeysOnRelease : public QObject
{
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const bool press = event->type() == QEvent::KeyPress;
        if ((!press && event->type() != QEvent::KeyRelease) || !watched->isWindowType() || event == m_sending)
            return false;
        const auto key = static_cast<QKeyEvent *>(event);
        auto held = std::find_if(m_held.begin(), m_held.end(), [key](const Held &h) {
            return h.press->key() == key->key() && h.press->nativeScanCode() == key->nativeScanCode();
        });
        if (press) {
            if (held != m_held.end()) {
                if (key->isAutoRepeat())
                    return true;
                m_held.erase(held); // its release went elsewhere: this press stands instead
            }
            if (!QAccessible::isActive() || !mayHandOver(*key))
                return false;
            m_held.append({watched, std::make_shared<QKeyEvent>(QEvent::KeyPress, key->key(), key->modifiers(),
                                                                key->nativeScanCode(), key->nativeVirtualKey(),
                                                                key->nativeModifiers(), key->text())});
            return true;
        }
        if (held == m_held.end())
            return false;
        if (key->isAutoRepeat())
            return true;
        const Held taken = std::move(*held);
        m_held.erase(held);
        if (taken.window) {
            const QEvent *outer = std::exchange(m_sending, taken.press.get());
            QCoreApplication::sendEvent(taken.window, taken.press.get());
            m_sending = outer;
        }
        return false;
    }

private:
    struct Held {
        QPointer<QObject> window;
        std::shared_ptr<QKeyEvent> press;
    };
    QList<Held> m_held;
    const QEvent *m_sending = nullptr;
};

} // namespace

namespace Desktop {

void actOnKeyRelease()
{
    static QPointer<KeysOnRelease> installed;
    if (installed || !qApp)
        return;
    installed = new KeysOnRelease(qApp);
    qApp->installEventFilter(installed);
}

} // namespace Desktop
