// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/controls.h"

#include "toolkit/exception.h"
#include "toolkit/pictures.h"
#include "toolkit/properties.h"

#include <QAbstractItemView>
#include <QFile>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QStyledItemDelegate>
#include <QWheelEvent>

#include <algorithm>
#include <utility>

namespace {

// Draws a one-pixel 3-D rectangle along the edges of bounds, ring rings in:
// topLeft colour on the top and left edges. The lines are laid on whole
// device pixels, as thick as one pixel scales to, so that at any scale every
// line of every frame is equally thick and none is cut in half at an edge.
void frame3D(QPainter &p, const QRect &bounds, int ring, const QColor &topLeft, const QColor &bottomRight)
{
    // Works in device pixels throughout: the painter's device transform carries bounds there, and
    // its inverse carries each finished strip back to the logical coordinates that fillRect
    // expects.
    const QTransform toDevice = p.deviceTransform();
    const QTransform toLogical = toDevice.inverted();
    // m11 is the horizontal scale. At a scale of 1.5 a line is 2 device pixels thick, at 1.25 it
    // is 1, and below 1 it never falls to 0.
    const int t = qMax(1, qRound(toDevice.m11()));
    const QRectF outer = toDevice.mapRect(QRectF(bounds));
    // The right and bottom corners of a QRect are inclusive, hence the -1: a box 10 wide at scale
    // 1.5 spans edges 0 to 15 and so pixels 0 to 14.
    QRect d(QPoint(qRound(outer.left()), qRound(outer.top())), QPoint(qRound(outer.right()) - 1, qRound(outer.bottom()) - 1));
    // Each ring moves in by one full line thickness, so nested frames touch without overlapping.
    d.adjust(ring * t, ring * t, -ring * t, -ring * t);
    const auto fill = [&](const QRect &device, const QColor &colour) {
        p.fillRect(toLogical.mapRect(QRectF(device)), colour);
    };
    // The order settles the corners: the bottomRight strips are filled last and take the top right
    // and bottom left corners.
    fill(QRect(d.left(), d.top(), t, d.height()), topLeft);
    fill(QRect(d.left(), d.top(), d.width(), t), topLeft);
    fill(QRect(d.right() - t + 1, d.top(), t, d.height()), bottomRight);
    fill(QRect(d.left(), d.bottom() - t + 1, d.width(), t), bottomRight);
}

} // namespace

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    // Keeps the button from becoming the default just by having the focus; only the Default
    // property read in Loaded() decides that.
    setAutoDefault(false);
    // The private clicked() hides Qt's signal of the same name, so both sides of the connection
    // are qualified.
    connect(this, &QPushButton::clicked, this, &TButton::clicked);
}

void TButton::Loaded()
{
    m_modalResult = Toolkit::intProperty(this, "ModalResult", mrNone);
    // The window's Enter presses it (TForm::keyPressEvent).
    setDefault(Toolkit::boolProperty(this, "Default", false));
    // A caption of signs alone (">") says nothing read aloud; the hint says
    // what the button does.
    const QString hint = Toolkit::stringProperty(this, "Hint");
    const QString caption = text();
    // An empty caption passes this test too, so a button without text is also named by its hint.
    if (!hint.isEmpty() && std::none_of(caption.cbegin(), caption.cend(), [](QChar c) { return c.isLetterOrNumber(); }))
        setAccessibleName(hint);
}

// The modal result goes first: in a modal window it runs the close, OnClose included, before
// OnClick. The modal loop only unwinds after this returns, so OnClick still runs before ShowModal
// does.
void TButton::clicked()
{
    if (m_modalResult != mrNone) {
        if (auto form = dynamic_cast<Toolkit::Window *>(window()))
            form->SetModalResult(m_modalResult);
    }
    if (OnClick)
        OnClick(this);
}

// A focused button takes Enter as a press, as the default button does.
void TButton::keyPressEvent(QKeyEvent *event)
{
    // Accepting the key keeps it from TForm::keyPressEvent, which would press the window's default
    // button instead of the focused one.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        event->accept();
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}

TCheckBox::TCheckBox(QWidget *parent)
    : QCheckBox(parent)
{
    // With two states only, Checked() has no partial state to report as unchecked.
    setTristate(false);
}

namespace {

// Rows of a drop-down list at the list's item height.
class ItemHeightDelegate : public QStyledItemDelegate
{
public:
    ItemHeightDelegate(int height, QObject *parent) : QStyledItemDelegate(parent), m_height(height) {}

    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        return {QStyledItemDelegate::sizeHint(option, index).width(), m_height};
    }

private:
    int m_height;
};

} // namespace

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
    // Focus by click and Tab; the wheel gives none.
    setFocusPolicy(Qt::StrongFocus);
    // Nothing is chosen until ItemIndex or the pupil chooses: Qt would make
    // the first item inserted current, and Qt 6.8 builds the drop-down for
    // every change of the current item, so all ten of the comparison quiz's
    // were built before the intro was drawn (6.4 builds none).
    disconnect(model(), &QAbstractItemModel::rowsInserted, this, nullptr);
}

// A screen reader walking to the items builds the drop-down, its frame
// added as a child of the list; the frame's view takes its model, and with it
// the selection watched, later in that call: the watch follows the call.
void TComboBox::childEvent(QChildEvent *event)
{
    QComboBox::childEvent(event);
    if (event->added() && event->child()->isWidgetType())
        QMetaObject::invokeMethod(this, &TComboBox::watchClosedSelection, Qt::QueuedConnection);
}

void TComboBox::watchClosedSelection()
{
    auto list = findChild<QAbstractItemView *>();
    if (!list || !list->selectionModel() || list->selectionModel() == m_watchedSelection)
        return;
    m_watchedSelection = list->selectionModel();
    connect(m_watchedSelection, &QItemSelectionModel::selectionChanged, this,
            [this, list](const QItemSelection &selected) {
                if (list->isVisible() || selected.indexes().isEmpty())
                    return;
                setCurrentIndex(selected.indexes().first().row());
            });
}

void TComboBox::Loaded()
{
    setCurrentIndex(Toolkit::intProperty(this, "ItemIndex", -1));
    m_itemHeight = Toolkit::intProperty(this, "ItemHeight", 0);
}

void TComboBox::showPopup()
{
    if (!m_rowsSized && m_itemHeight > 0)
        setItemDelegate(new ItemHeightDelegate(m_itemHeight, this));
    m_rowsSized = true;
    QComboBox::showPopup();
    watchClosedSelection();
}

void TComboBox::wheelEvent(QWheelEvent *event)
{
    // An ignored wheel event goes on to the parent, which may scroll with it.
    if (hasFocus())
        QComboBox::wheelEvent(event);
    else
        event->ignore();
}

TLabel::TLabel(QWidget *parent)
    : KeepsClicks(parent)
{
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
}

void TLabel::Loaded()
{
    setAutoFillBackground(!Toolkit::boolProperty(this, "Transparent", false));
    m_autoSizePending = Toolkit::boolProperty(this, "AutoSize", true);
}

void TLabel::showEvent(QShowEvent *event)
{
    // The exchange clears the flag, so the width is fitted once: text set after the first showing
    // does not resize the label. The height stays as designed.
    if (std::exchange(m_autoSizePending, false))
        resize(fontMetrics().horizontalAdvance(text()), height());
    QLabel::showEvent(event);
}

TBevel::TBevel(QWidget *parent)
    : KeepsClicks(parent)
{
}

void TBevel::Loaded()
{
    static const Toolkit::Named<Style> styles[] = {{"bsLowered", bsLowered}, {"bsRaised", bsRaised}};
    m_style = Toolkit::enumProperty(this, "Style", bsLowered, styles);
    // Only the box shape is drawn.
    static const Toolkit::Named<int> shapes[] = {{"bsBox", 0}};
    Toolkit::enumProperty(this, "Shape", 0, shapes);
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // Light falls from the top left: a lowered frame is dark on its top and left edges, a raised
    // one on its bottom and right.
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_style == bsLowered)
        frame3D(p, rect(), 0, shadow, light);
    else
        frame3D(p, rect(), 0, light, shadow);
}

TPanel::TPanel(QWidget *parent)
    : KeepsClicks(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::Loaded()
{
    static const Toolkit::Named<Bevel> bevels[] = {{"bvNone", bvNone}, {"bvLowered", bvLowered}, {"bvRaised", bvRaised}};
    m_outer = Toolkit::enumProperty(this, "BevelOuter", bvRaised, bevels);
    m_inner = Toolkit::enumProperty(this, "BevelInner", bvNone, bevels);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    int ring = 0;
    // Only a drawn bevel uses up a ring: with both set, the inner one lies at ring 1, but with
    // BevelOuter at bvNone it moves out to ring 0.
    for (Bevel b : {m_outer, m_inner}) {
        if (b == bvNone)
            continue;
        if (b == bvLowered)
            frame3D(p, rect(), ring, shadow, light);
        else
            frame3D(p, rect(), ring, light, shadow);
        ++ring;
    }
}

TImage::TImage(QWidget *parent)
    : KeepsClicks(parent)
{
}

void TImage::Loaded()
{
    const QString path = Toolkit::stringProperty(this, "Picture");
    // An image without a Picture is allowed and stays empty; a path that gives no picture raises
    // an exception below.
    if (path.isEmpty())
        return;
    const QPixmap picture = QPixmap::fromImage(Toolkit::readPicture(path));
    if (picture.isNull())
        throw Exception(QStringLiteral("Не удалось прочитать рисунок %1 (%2)").arg(objectName(), path));
    setPixmap(picture);
    // Stretch scales the picture to the label's size; otherwise it keeps its own size, set against
    // the top left corner.
    setScaledContents(Toolkit::boolProperty(this, "Stretch", false));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

TStatusBar::TStatusBar(QWidget *parent)
    : KeepsClicks(parent)
{
    setSizeGripEnabled(false);
}
