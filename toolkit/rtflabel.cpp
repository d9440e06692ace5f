#include "toolkit/rtflabel.h"

#include "rtf/rtfreader.h"
#include "toolkit/exception.h"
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

void TRTFLabel::SetRichText(const QByteArray &rtf)
{
    take(rtf, window()->objectName() + u'.' + objectName());
}

void TRTFLabel::Loaded()
{
    const QString path = Toolkit::stringProperty(this, "RichText");
    if (path.isEmpty())
        return;
    const QString where = window()->objectName() + u'.' + objectName() + u' ' + path;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw Exception(QStringLiteral("%1: документ не найден").arg(where));
    take(file.readAll(), where);
}

void TRTFLabel::take(const QByteArray &rtf, const QString &where)
{
    QString error;
    std::unique_ptr<QTextDocument> doc = rtf::read(rtf, &error);
    if (!doc)
        throw Exception(QStringLiteral("%1: документ не прочитан (%2)").arg(where, error));
    m_rtf = rtf;
    m_document = std::move(doc);
    m_document->setTextWidth(qMax(0, width() - 1));
    update();
    // Its accessible name is the document's text.
    QAccessibleEvent changed(this, QAccessible::NameChanged);
    QAccessible::updateAccessibility(&changed);
}

void TRTFLabel::resizeEvent(QResizeEvent *)
{
    if (m_document)
        m_document->setTextWidth(qMax(0, width() - 1));
}

void TRTFLabel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QWidget *owner = parentWidget() ? parentWidget() : this;
    p.fillRect(rect(), owner->palette().color(QPalette::Window));
    if (!m_document)
        return;
    p.setClipRect(rect());
    p.translate(1, 1);
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette = palette();
    context.palette.setColor(QPalette::Text, palette().color(QPalette::WindowText));
    context.clip = QRectF(0, 0, width() - 1, height() - 1);
    m_document->documentLayout()->draw(&p, context);
}

void TRTFLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    m_pressed = event->button() == Qt::LeftButton;
}

void TRTFLabel::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && OnClick)
        OnClick(this);
}
