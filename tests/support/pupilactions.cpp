// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupilactions.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/controls.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QPointer>
#include <QSpontaneKeyEvent>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QWindow>

#include <iterator>
#include <utility>

TForm *form(const QString &name)
{
    // Matches objectName, not the title; the first window with that name wins.
    for (TForm *f : Application->Forms()) {
        if (f->objectName() == name)
            return f;
    }
    return nullptr;
}

void clickBox(QCheckBox *box)
{
    QStyleOptionButton option;
    option.initFrom(box);
    // The click goes to the middle of the mark itself. QTest's default is the widget's centre,
    // which can miss the mark's clickable area when the box is wider than its caption.
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

void pressNext(TForm *window)
{
    auto next = control<TButton>(window, "Button1");
    // A failure leaves only this helper; the caller goes on unless it wraps the call in CHECKED.
    QVERIFY(next);
    QTest::mouseClick(next, Qt::LeftButton);
}

void closeByTitleBar(QWidget *window)
{
    QVERIFY(window->windowHandle());
    QCloseEvent close;
    // Sent to the QWindow, so the request passes through Qt's window layer before it reaches the
    // widget.
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

void choose(QComboBox *list, const QString &word)
{
    const int row = list->findText(word);
    // findText gives -1 for a word that the list lacks.
    QVERIFY2(row >= 0, qPrintable(word));
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    // In viewport coordinates, hence the viewport as target below. An item at (0, 40), 20 pixels
    // high, is clicked at (3, 50).
    const QRect item = view->visualRect(list->model()->index(row, 0));
    // Away from the opening click, so the popup takes the release as a choice.
    const QPoint at = item.topLeft() + QPoint(3, item.height() / 2);
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), word);
}

void typeKey(QWindow *window, Qt::Key key, const QString &text, Qt::KeyboardModifiers mods)
{
    // Pressed in this order and released in reverse: Ctrl+Shift+K sends Shift, Control, K down,
    // then K, Control, Shift up.
    static constexpr std::pair<Qt::Key, Qt::KeyboardModifier> modifierKeys[] = {
        {Qt::Key_Shift, Qt::ShiftModifier},
        {Qt::Key_Control, Qt::ControlModifier},
        {Qt::Key_Alt, Qt::AltModifier},
        {Qt::Key_Meta, Qt::MetaModifier}};
    // QTest's own key sending checks its window only between press and
    // release, not between a modifier and its key.
    const QPointer<QWindow> first = window;
    // The target is chosen anew for each event, and events are processed in between, so a window
    // closed by one event is not sent the next.
    const auto send = [&first](QEvent::Type type, Qt::Key k, Qt::KeyboardModifiers held, const QString &t) {
        QWidget *focus = QApplication::focusWidget();
        QWindow *to = first ? first.data() : focus ? focus->window()->windowHandle() : nullptr;
        if (!to)
            return;
        qt_handleKeyEvent(to, type, k, held, t);
        qApp->processEvents();
    };
    // The keypad flag has no key of its own, so it is held from the start.
    Qt::KeyboardModifiers held = mods & Qt::KeypadModifier;
    Qt::KeyboardModifiers itself;
    for (const auto &[k, m] : modifierKeys) {
        if (k == key)
            itself = m;
        else if (mods & m) {
            send(QEvent::KeyPress, k, held, {});
            held |= m;
        }
    }
    send(QEvent::KeyPress, key, held, text);
    // A modifier typed alone counts as held on its own release: Shift goes down with no modifiers
    // and comes up with ShiftModifier.
    send(QEvent::KeyRelease, key, held | itself, text);
    for (auto it = std::rbegin(modifierKeys); it != std::rend(modifierKeys); ++it) {
        if (it->first != key && (mods & it->second)) {
            send(QEvent::KeyRelease, it->first, held, {});
            held &= ~it->second;
        }
    }
}

void turnWheel(QWidget *widget, int notches)
{
    const QPointF at = QRectF(widget->rect()).center();
    // One notch is 120 units of angle delta, so two notches give 240.
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As QTest's own mouse events: only a spontaneous wheel gives focus.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // notify() is called directly because sendEvent() would clear the spontaneous mark.
    qApp->notify(widget, &wheel);
}
