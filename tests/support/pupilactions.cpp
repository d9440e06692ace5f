// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pupilactions.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"
#include "toolkit/controls.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QSpontaneKeyEvent>
#include <QStyleOptionButton>
#include <QWheelEvent>
#include <QWindow>

// Matches on the object name, compared exactly, and not on the title or class. The search follows
// the order of Application->Forms() and stops at the first match, so a caller must check for
// nullptr before using the result.
TForm *form(const QString &name)
{
    for (TForm *f : Application->Forms()) {
        if (f->objectName() == name)
            return f;
    }
    return nullptr;
}

void clickBox(QCheckBox *box)
{
    // The style says where it draws the check mark, so the click lands on the mark however wide
    // the box or its caption is.
    QStyleOptionButton option;
    option.initFrom(box);
    const QRect indicator = box->style()->subElementRect(QStyle::SE_CheckBoxIndicator, &option, box);
    QTest::mouseClick(box, Qt::LeftButton, {}, indicator.center());
}

void pressNext(TForm *window)
{
    auto next = control<TButton>(window, "Button1");
    QVERIFY(next);
    QTest::mouseClick(next, Qt::LeftButton);
}

void closeByTitleBar(QWidget *window)
{
    // The window handle is null until the widget has a native window, so the window must have been
    // shown before.
    QVERIFY(window->windowHandle());
    QCloseEvent close;
    QCoreApplication::sendEvent(window->windowHandle(), &close);
}

void choose(QComboBox *list, const QString &word)
{
    // findText() matches the whole word with its case and gives -1 when it is absent. QVERIFY2
    // returns from this helper alone, which is why callers wrap the call in CHECKED.
    const int row = list->findText(word);
    QVERIFY2(row >= 0, qPrintable(word));
    QTest::mouseClick(list, Qt::LeftButton);
    QAbstractItemView *view = list->view();
    QTRY_VERIFY(view->isVisible());
    const QRect item = view->visualRect(list->model()->index(row, 0));
    // Away from the opening click, so the popup takes the release as a choice.
    const QPoint at = item.topLeft() + QPoint(3, item.height() / 2);
    QTest::mouseMove(view->viewport(), at);
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, at);
    QTRY_VERIFY(!view->isVisible());
    QCOMPARE(list->currentText(), word);
}

void turnWheel(QWidget *widget, int notches)
{
    // Notches become wheel angle at 120 units each, so -2 gives a vertical delta of -240.
    const QPointF at = QRectF(widget->rect()).center();
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, notches * QWheelEvent::DefaultDeltasPerStep),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    // As QTest's own mouse events: only a spontaneous wheel gives focus.
    QSpontaneKeyEvent::setSpontaneous(&wheel);
    // Delivered through notify() because sendEvent() would clear the spontaneous flag that was
    // just set.
    qApp->notify(widget, &wheel);
}
