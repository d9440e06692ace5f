#include "toolkit/controls.h"

#include "toolkit/exception.h"
#include "toolkit/forms.h"
#include "toolkit/properties.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <utility>

namespace {

TForm *formOf(QWidget *w)
{
    return qobject_cast<TForm *>(w->window());
}

// Draws a one-pixel 3-D rectangle: topLeft colour on the top and left edges.
void frame3D(QPainter &p, QRect r, const QColor &topLeft, const QColor &bottomRight)
{
    p.setPen(topLeft);
    p.drawLine(r.left(), r.bottom(), r.left(), r.top());
    p.drawLine(r.left(), r.top(), r.right(), r.top());
    p.setPen(bottomRight);
    p.drawLine(r.right(), r.top(), r.right(), r.bottom());
    p.drawLine(r.right(), r.bottom(), r.left(), r.bottom());
}

} // namespace

TButton::TButton(QWidget *parent)
    : QPushButton(parent)
{
    setAutoDefault(false);
    connect(this, &QPushButton::clicked, this, &TButton::clicked);
}

void TButton::Loaded()
{
    m_default = Toolkit::boolProperty(this, "Default", false);
    m_modalResult = Toolkit::intProperty(this, "ModalResult", mrNone);
    setDefault(m_default);
}

void TButton::clicked()
{
    if (m_modalResult != mrNone) {
        if (TForm *form = formOf(this))
            form->SetModalResult(m_modalResult);
    }
    if (OnClick)
        OnClick(this);
}

// A focused button takes Enter as a press, as the default button does.
void TButton::keyPressEvent(QKeyEvent *event)
{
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
    setTristate(false);
}

TComboBox::TComboBox(QWidget *parent)
    : QComboBox(parent)
{
    setEditable(false);
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboBox::Loaded()
{
    setCurrentIndex(Toolkit::intProperty(this, "ItemIndex", -1));
}

TLabel::TLabel(QWidget *parent)
    : QLabel(parent)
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
    if (std::exchange(m_autoSizePending, false))
        resize(fontMetrics().horizontalAdvance(text()), height());
    QLabel::showEvent(event);
}

// Windowless: a click stops here and reaches no window behind it.
void TLabel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

TBevel::TBevel(QWidget *parent)
    : QWidget(parent)
{
}

void TBevel::Loaded()
{
    const QString style = Toolkit::stringProperty(this, "Style", QStringLiteral("bsLowered"));
    if (style == QLatin1String("bsRaised"))
        m_style = bsRaised;
    else if (style == QLatin1String("bsLowered"))
        m_style = bsLowered;
    else
        throw Exception(QStringLiteral("Неверное значение свойства %1.Style: «%2»").arg(objectName(), style));
    const QString shape = Toolkit::stringProperty(this, "Shape", QStringLiteral("bsBox"));
    if (shape != QLatin1String("bsBox"))
        throw Exception(QStringLiteral("Неверное значение свойства %1.Shape: «%2»").arg(objectName(), shape));
}

void TBevel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    if (m_style == bsLowered)
        frame3D(p, rect(), shadow, light);
    else
        frame3D(p, rect(), light, shadow);
}

void TBevel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

TPanel::TPanel(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Window);
    setFocusPolicy(Qt::NoFocus);
}

void TPanel::Loaded()
{
    auto bevel = [this](const char *name, Bevel fallback) {
        const QString s = Toolkit::stringProperty(this, name);
        if (s.isEmpty())
            return fallback;
        if (s == QLatin1String("bvNone"))
            return bvNone;
        if (s == QLatin1String("bvLowered"))
            return bvLowered;
        if (s == QLatin1String("bvRaised"))
            return bvRaised;
        throw Exception(QStringLiteral("Неверное значение свойства %1.%2: «%3»")
                            .arg(objectName(), QString::fromLatin1(name), s));
    };
    m_outer = bevel("BevelOuter", bvRaised);
    m_inner = bevel("BevelInner", bvNone);
}

void TPanel::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor light = palette().color(QPalette::Light);
    QRect r = rect();
    for (Bevel b : {m_outer, m_inner}) {
        if (b == bvNone)
            continue;
        if (b == bvLowered)
            frame3D(p, r, shadow, light);
        else
            frame3D(p, r, light, shadow);
        r.adjust(1, 1, -1, -1);
    }
}

void TPanel::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

TImage::TImage(QWidget *parent)
    : QLabel(parent)
{
}

void TImage::Loaded()
{
    const QString path = Toolkit::stringProperty(this, "Picture");
    if (path.isEmpty())
        return;
    // Read as the format its name says: probing the contents would load
    // every image plugin in turn before the built-in readers are asked.
    QImageReader reader(path, QFileInfo(path).suffix().toLower().toLatin1());
    reader.setAutoDetectImageFormat(false);
    const QPixmap picture = QPixmap::fromImage(reader.read());
    if (picture.isNull())
        throw Exception(QStringLiteral("Не удалось прочитать рисунок %1 (%2)").arg(objectName(), path));
    setPixmap(picture);
    setScaledContents(Toolkit::boolProperty(this, "Stretch", false));
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void TImage::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

TStatusBar::TStatusBar(QWidget *parent)
    : QStatusBar(parent)
{
    setSizeGripEnabled(false);
}

void TStatusBar::mousePressEvent(QMouseEvent *event)
{
    event->accept();
}

void TStatusBar::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
}
