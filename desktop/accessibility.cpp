// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "desktop/accessibility.h"

#include "toolkit/controls.h"
#include "toolkit/forms.h"
#include "toolkit/rtflabel.h"

#include <QAccessibleWidget>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// Windowless, like a label: no focus, only its text and its hint, and, when
// a click on it does something, the press that stands for that click.
class RTFLabelAccessible : public QAccessibleWidget
{
public:
    explicit RTFLabelAccessible(TRTFLabel *label)
        : QAccessibleWidget(label, QAccessible::StaticText)
    {
    }

    QStringList actionNames() const override
    {
        QStringList names = QAccessibleWidget::actionNames();
        if (label()->OnClick)
            names << pressAction();
        return names;
    }

    void doAction(const QString &name) override
    {
        if (name != pressAction() || !label()->OnClick)
            return QAccessibleWidget::doAction(name);
        // After the answer to the reader: the click may open a window.
        QMetaObject::invokeMethod(label(), &TRTFLabel::Click, Qt::QueuedConnection);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        const QTextDocument *document = label()->document();
        return document ? Desktop::spokenText(*document) : QString();
    }

private:
    TRTFLabel *label() const { return static_cast<TRTFLabel *>(widget()); }
};

// Every window teaches through its lesson text, so it is read as a dialog
// is: a screen reader speaks a dialog's title, then the text it holds, then
// the control that has the focus. A plain window would have only its title
// spoken, and the lesson would wait for the reader's review commands.
class FormAccessible : public QAccessibleWidget
{
public:
    explicit FormAccessible(TForm *form) : QAccessibleWidget(form, QAccessible::Dialog) {}
};

QAccessibleInterface *toolkitAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TForm") && object && object->isWidgetType())
        return new FormAccessible(static_cast<TForm *>(object));
    if (className == QLatin1String("TRTFLabel") && object && object->isWidgetType())
        return new RTFLabelAccessible(static_cast<TRTFLabel *>(object));
    // An answer list's drop-down list, in its popup frame: Qt's own interface
    // serves it, once the list takes a selection made while it is closed.
    if (className == QLatin1String("QComboBoxListView") && object && object->isWidgetType()) {
        const QWidget *frame = static_cast<QWidget *>(object)->parentWidget();
        if (auto list = qobject_cast<TComboBox *>(frame ? frame->parentWidget() : nullptr))
            list->watchClosedSelection();
    }
    return nullptr;
}

} // namespace

namespace Desktop {

void installAccessibility()
{
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(toolkitAccessible);
}

QString spokenText(const QTextDocument &document)
{
    QStringList lines;
    for (QTextBlock block = document.begin(); block.isValid(); block = block.next()) {
        const QString line = block.text().simplified();
        if (!line.isEmpty())
            lines << line;
    }
    return lines.join(u'\n');
}

} // namespace Desktop
