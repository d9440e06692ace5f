// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/accessibility.h"

#include "toolkit/controls.h"
#include "toolkit/rtflabel.h"

#include <QAbstractItemView>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QStringList>
#include <QTextBlock>
#include <QTextDocument>

namespace {

// A lesson document as it is read aloud: one line per paragraph that has
// text, with the runs of spaces that only spread the lines collapsed.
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

// Whether an answer list's drop-down is open, or has closed with no other key,
// wheel or click on the list since: Qt 6.8 sets the answer chosen in it some
// turns of the event loop after it hides. Its popup is watched from when the
// list makes it, as it first opens: asking the list for it would make every
// list's drop-down while the windows are made.
class PopupState : public QObject
{
public:
    explicit PopupState(QComboBox *list) : QObject(list)
    {
        list->installEventFilter(this);
        // The list may have made its drop-down before a reader asked for it.
        for (QObject *child : list->children()) {
            if (child->isWidgetType())
                child->installEventFilter(this);
        }
    }
    bool openOrJustClosed() const { return m_open || m_justClosed; }
    void answerTaken() { m_justClosed = false; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent()) {
            if (event->type() == QEvent::ChildAdded) {
                QObject *child = static_cast<QChildEvent *>(event)->child();
                if (child->isWidgetType())
                    child->installEventFilter(this);
            } else if ((event->type() == QEvent::KeyPress && !choosesInOpenList(event))
                       || event->type() == QEvent::Wheel || event->type() == QEvent::MouseButtonPress) {
                m_justClosed = false;
            }
        } else if (event->type() == QEvent::Show) {
            m_open = true;
        } else if (event->type() == QEvent::Hide) {
            m_open = false;
            m_justClosed = true;
        }
        return false;
    }

private:
    // A key that chooses in the open list may reach the list itself once it
    // has closed, when a screen reader makes keys act as they are let go.
    static bool choosesInOpenList(QEvent *event)
    {
        const int key = static_cast<QKeyEvent *>(event)->key();
        return key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Space || key == Qt::Key_Select;
    }

    bool m_open = false;
    bool m_justClosed = false;
};

} // namespace

namespace Toolkit {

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
        QMetaObject::invokeMethod(label(), &TRTFLabel::click, Qt::QueuedConnection);
    }

    QString text(QAccessible::Text t) const override
    {
        if (t != QAccessible::Name || !widget()->accessibleName().isEmpty())
            return QAccessibleWidget::text(t);
        const QTextDocument *document = label()->document();
        return document ? spokenText(*document) : QString();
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
    explicit FormAccessible(QWidget *form) : QAccessibleWidget(form, QAccessible::Dialog) {}

    // Its title, shown or not: Qt 6.11 names a window only once it has a
    // native window, and a reader may ask for a window before it opens.
    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Name && widget()->accessibleName().isEmpty())
            return widget()->windowTitle();
        return QAccessibleWidget::text(t);
    }
};

// An answer list as Qt offers it, with its drop-down list as its one child,
// and besides its answer as text: Orca speaks a combo box's text as its
// value when the list gets the focus. Qt's own report of a new answer
// reaches Orca as a selection in the combo box, which Orca cannot follow
// without a selection interface (Qt 6.4 has none); so the new answer comes
// as text inserted, and held selected, as in a combo box's entry, which
// Orca speaks. Only the insertion: a deleted selection is spoken as such.
// Orca 48 takes a combo box's value from its "valuetext" object attribute,
// else from a selected child, and else names the list twice; Qt 6.8 passes
// custom attributes on as object attributes, Qt 6.4 has none to give.
class ComboBoxAccessible : public QAccessibleWidget,
                           public QAccessibleTextInterface
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
                         , public QAccessibleAttributesInterface
#endif
{
public:
    explicit ComboBoxAccessible(TComboBox *list) : QAccessibleWidget(list, QAccessible::ComboBox)
    {
        // A choice in the open list is spoken when the list takes the focus
        // back, with its answer; Qt closes the list before it sets that answer.
        auto popup = new PopupState(list);
        QObject::connect(list, &QComboBox::currentIndexChanged, list, [list, popup] {
            if (popup->openOrJustClosed()) {
                popup->answerTaken();
                return;
            }
            QAccessibleTextInsertEvent event(list, 0, answer(list));
            QAccessible::updateAccessibility(&event);
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
            // Orca 48 speaks inserted text only in an editable control, and
            // an announcement, which Qt 6.4 cannot make and Orca 43 ignores.
            QAccessibleAnnouncementEvent announcement(list, answer(list));
            QAccessible::updateAccessibility(&announcement);
#endif
        });
    }

    void *interface_cast(QAccessible::InterfaceType t) override
    {
#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
        if (t == QAccessible::AttributesInterface)
            return static_cast<QAccessibleAttributesInterface *>(this);
#endif
        return t == QAccessible::TextInterface ? static_cast<QAccessibleTextInterface *>(this)
                                               : QAccessibleWidget::interface_cast(t);
    }

    int childCount() const override { return 1; }
    QAccessibleInterface *child(int index) const override
    {
        return index == 0 ? QAccessible::queryAccessibleInterface(list()->view()) : nullptr;
    }
    int indexOfChild(const QAccessibleInterface *child) const override
    {
        return child && child->object() == list()->view() ? 0 : -1;
    }

    QString text(QAccessible::Text t) const override
    {
        if (t == QAccessible::Value)
            return list()->Text();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return {showMenuAction(), pressAction()}; }
    void doAction(const QString &name) override
    {
        if (name == showMenuAction() || name == pressAction())
            list()->showPopup();
    }

    // The text: the answer, whole and selected.
    QString text(int startOffset, int endOffset) const override
    {
        return answer(list()).mid(startOffset, endOffset - startOffset);
    }
    int characterCount() const override { return int(answer(list()).size()); }
    int cursorPosition() const override { return 0; }
    void setCursorPosition(int) override {}
    int selectionCount() const override { return 1; }
    void selection(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = 0;
        *endOffset = characterCount();
    }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}
    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint &) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int, int *startOffset, int *endOffset) const override
    {
        *startOffset = *endOffset = 0;
        return QString();
    }

#if QT_VERSION >= QT_VERSION_CHECK(6, 8, 0)
    QList<QAccessible::Attribute> attributeKeys() const override
    {
        return {QAccessible::Attribute::Custom};
    }
    QVariant attributeValue(QAccessible::Attribute key) const override
    {
        if (key != QAccessible::Attribute::Custom)
            return QVariant();
        return QVariant::fromValue(QHash<QString, QString>{{QStringLiteral("valuetext"), answer(list())}});
    }
#endif

private:
    TComboBox *list() const { return static_cast<TComboBox *>(widget()); }
    // Said for an empty list too: silence would leave the pupil guessing.
    static QString answer(const TComboBox *list)
    {
        const QString chosen = list->Text();
        return chosen.isEmpty() ? QStringLiteral("ответ не выбран") : chosen;
    }
};

static QAccessibleInterface *toolkitAccessible(const QString &className, QObject *object)
{
    if (className == QLatin1String("TForm") && object && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget *>(object));
    if (className == QLatin1String("TRTFLabel") && object && object->isWidgetType())
        return new RTFLabelAccessible(static_cast<TRTFLabel *>(object));
    if (className == QLatin1String("TComboBox") && object && object->isWidgetType())
        return new ComboBoxAccessible(static_cast<TComboBox *>(object));
    return nullptr;
}

void installAccessibility()
{
    // Qt keeps a factory only once, however often it is installed.
    QAccessible::installFactory(toolkitAccessible);
}

} // namespace Toolkit
