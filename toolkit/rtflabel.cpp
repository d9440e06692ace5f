// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/rtflabel.h"

#include "rtf/rtfreader.h"
#include "toolkit/exception.h"
#include "toolkit/fonts.h"
#include "toolkit/properties.h"

#include <QAbstractTextDocumentLayout>
#include <QAccessible>
#include <QFile>
#include <QMouseEvent>
#include <QPainter>
#include <QTextDocument>

TRTFLabel::TRTFLabel(QWidget *parent)
    : QWidget(parent)
{
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

TRTFLabel::~TRTFLabel() = default;

void TRTFLabel::Loaded()
{
    const QString path = Toolkit::stringProperty(this, "RichText");
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        fail(QStringLiteral("документ «%1» не найден").arg(path));
    take(file.readAll(), path);
}

// The whole message names the property it could not read, then why.
void TRTFLabel::fail(const QString &why) const
{
    throw Exception(QStringLiteral("Ошибка чтения %1.%2.RichText: %3").arg(window()->objectName(), objectName(), why));
}

void TRTFLabel::take(const QByteArray &rtf, const QString &path)
{
    QString reason;
    if (!rtf::isRtf(rtf, &reason))
        fail(QStringLiteral("документ «%1»: %2").arg(path, reason));
    m_rtf = rtf;
    m_document.reset();
    update();
    // Its accessible name is the document's text.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

QTextDocument *TRTFLabel::ensureDocument() const
{
    if (!m_document && !m_rtf.isEmpty()) {
        // Checked when it was given, so reading cannot fail. The document
        // names the families it is drawn in: laying out a run in a face that
        // is only a substitution makes Qt ask fontconfig for that face's own
        // fallbacks, once per face and style.
        m_document = rtf::read(m_rtf, nullptr, Toolkit::designFamily);
        m_laidOutWidth = -1;
        fitWidth();
    }
    return m_document.get();
}

// A change of text width lays the whole document out again, so only a real
// change sets it.
void TRTFLabel::fitWidth() const
{
    const int w = qMax(0, width() - 1);
    if (m_document && w != m_laidOutWidth) {
        m_laidOutWidth = w;
        m_document->setTextWidth(w);
    }
}

void TRTFLabel::showEvent(QShowEvent *)
{
    ensureDocument();
}

void TRTFLabel::resizeEvent(QResizeEvent *)
{
    fitWidth();
}

void TRTFLabel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    p.fillRect(rect(), owner->palette().color(QPalette::Window));
    QTextDocument *document = ensureDocument();
    if (!document)
        return;
    p.setClipRect(rect());
    p.translate(1, 1);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    // Only the lines in the part being drawn.
    context.clip = QRectF(event->rect().translated(-1, -1)) & QRectF(0, 0, width() - 1, height() - 1);
    document->documentLayout()->draw(&p, context);
}

void TRTFLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void TRTFLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool clicked = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (clicked)
        click();
}

void TRTFLabel::click()
{
    if (OnClick)
        OnClick(this);
}
