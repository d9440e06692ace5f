// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "lessonrun.h"

#include "toolkit/application.h"
#include "toolkit/forms.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QApplication>
#include <QFontDatabase>
#include <QLabel>
#include <QScreen>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>

namespace {

// Relies on accessibleTree putting the box itself first. For a caption "A" and a text "B" the box
// must be named "A. B", and the text and the OK button must also appear as nodes, at whatever
// depth.
bool readAsAlert(QMessageBox *box)
{
    const QList<AccessibleNode> tree = accessibleTree(box);
    if (tree.isEmpty())
        return false;
    const AccessibleNode &top = tree.first();
    // Its name carries the text after the caption, for a screen reader that
    // reads no short label; a description would be spoken after it again.
    if (top.role != QAccessible::AlertMessage || top.name != box->windowTitle() + QStringLiteral(". ") + box->text()
        || !top.description.isEmpty())
        return false;
    const auto has = [&tree](QAccessible::Role role, const QString &name) {
        return std::any_of(tree.begin(), tree.end(),
                           [&](const AccessibleNode &n) { return n.role == role && n.name == name; });
    };
    return has(QAccessible::StaticText, box->text()) && has(QAccessible::Button, QStringLiteral("OK"));
}

// A node is added before its children, so a parent precedes its subtree and depth alone is enough
// to rebuild the nesting: 0, 1, 2, 1 is a root with two children, the first having a child. An
// invalid interface is left out together with all below it.
void collect(QAccessibleInterface *iface, int depth, QList<AccessibleNode> &nodes)
{
    if (!iface || !iface->isValid())
        return;
    nodes.append({iface->role(), iface->text(QAccessible::Name), iface->text(QAccessible::Description),
                  iface->text(QAccessible::Value), iface->object(), depth});
    for (int i = 0; i < iface->childCount(); ++i)
        collect(iface->child(i), depth + 1, nodes);
}

// The text is laid out whole inside the box, and the box fits on the screen.
bool showsWholeText(QMessageBox *box)
{
    // This is the object name Qt itself gives the label with the box's text. Without such a label
    // the check fails.
    auto label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label"));
    if (!label || !box->rect().contains(label->geometry()))
        return false;
    // A wrapped label's height depends on its width, so it is asked for the height at the width it
    // got: one that is 200 by 32 but needs 48 at that width fails. An unwrapped label must have
    // its full size hint.
    const QSize needed = label->wordWrap() ? QSize(label->width(), label->heightForWidth(label->width()))
                                           : label->sizeHint();
    const QRect screen = box->screen()->availableGeometry();
    return needed.width() <= label->width() && needed.height() <= label->height()
           && box->frameGeometry().width() <= screen.width();
}

} // namespace

QList<AccessibleNode> accessibleTree(QWidget *widget)
{
    QList<AccessibleNode> nodes;
    collect(QAccessible::queryAccessibleInterface(widget), 0, nodes);
    return nodes;
}

// The timer is set before lessonMain() because that call blocks; the driver gets its turn from the
// event loop inside it. The lambda may hold run and driver by reference, as this frame lasts until
// lessonMain() returns.
LessonRun runLesson(const std::function<void()> &driver)
{
    lessonInitialize();
    LessonRun run;
    QTimer::singleShot(0, [&] {
        driver();
        // Asked before Terminate(), so that it tells the program's own ending from the one forced
        // here.
        run.ended = Application->Terminated();
        if (!run.ended)
            Application->Terminate();
    });
    run.exitCode = lessonMain();
    return run;
}

struct MessageAnswerer::Private {
    QTimer timer;
};

// A modal box blocks the code that opened it, but its own event loop still fires timers, so a poll
// every 5 ms can find and dismiss it.
MessageAnswerer::MessageAnswerer(Dismiss how)
    : d(new Private)
{
    d->timer.setInterval(5);
    QObject::connect(&d->timer, &QTimer::timeout, [this, how] {
        // Other modal windows give null here and are left alone; a box not yet visible is looked
        // at again on the next tick.
        auto box = qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
        if (!box || !box->isVisible())
            return;
        // All is recorded before the box is dismissed. The flags only ever change one way, so at
        // the end they speak for all the boxes met.
        texts << box->text();
        captions << box->windowTitle();
        const QList<QAbstractButton *> buttons = box->buttons();
        if (box->icon() == QMessageBox::Critical)
            anyCritical = true;
        if (!readAsAlert(box))
            allAlerts = false;
        if (!showsWholeText(box))
            allWhole = false;
        // The count is tested first, so first() is not reached here on an empty list.
        if (box->icon() != QMessageBox::NoIcon || buttons.size() != 1
            || box->standardButton(buttons.first()) != QMessageBox::Ok
            || box->defaultButton() != buttons.first() || box->escapeButton() != buttons.first())
            allPlain = false;
        // The keys go to the box and not to its button, so they test its default and escape
        // handling.
        switch (how) {
        case Dismiss::OkButton:
            QTest::mouseClick(buttons.first(), Qt::LeftButton);
            break;
        case Dismiss::Enter:
            QTest::keyClick(box, Qt::Key_Return);
            break;
        case Dismiss::Escape:
            QTest::keyClick(box, Qt::Key_Escape);
            break;
        }
    });
    d->timer.start();
}

MessageAnswerer::~MessageAnswerer()
{
    // The timer goes with d, and with it the connection whose lambda uses this object.
    delete d;
}

// Returns at once. The timer outlives this call, so the lambda keeps its own copy of action.
// Message boxes are passed over, which lets a MessageAnswerer run alongside.
void whenModal(const std::function<void(QWidget *)> &action)
{
    auto timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, action] {
        QWidget *modal = QApplication::activeModalWidget();
        if (!modal || qobject_cast<QMessageBox *>(modal) || !modal->isVisible())
            return;
        // Stopped before action runs: action may spin an event loop of its own, where another tick
        // would call it a second time. The timer is inside its own signal here, hence
        // deleteLater().
        timer->stop();
        timer->deleteLater();
        action(modal);
    });
    timer->start();
}

QStringList visibleForms()
{
    QStringList names;
    for (TForm *f : Application->Forms()) {
        if (f->isVisible())
            names << f->objectName();
    }
    return names;
}

QString drawnFamily(const QString &liberation)
{
    if (QFontDatabase::families().contains(liberation))
        return liberation;
    // Every name but "Liberation Serif" falls back to Arimo.
    return liberation == u"Liberation Serif" ? QStringLiteral("Tinos") : QStringLiteral("Arimo");
}
