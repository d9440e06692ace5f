// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/application.h"

#include "toolkit/accessibility.h"
#include "toolkit/exception.h"
#include "toolkit/fonts.h"
#include "toolkit/pictures.h"
#include "toolkit/windowmanager.h"

#include <QApplication>
#include <QFontInfo>
#include <QGuiApplication>
#include <QIconEngine>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>
#include <QStyleOptionMenuItem>

#include <cerrno>
#include <functional>
#include <utility>

namespace {

// What Qt sees of the command line: by default only a program name; the
// program hands on its own when it passes options to Qt.
int g_argc = 1;
char *g_programOnly[] = {nullptr, nullptr};
char **g_argv = g_programOnly;

// An icon whose pictures are read only when it is first drawn or asked
// about: Qt reads a style's standard icons through its image readers, which
// load every image plugin, and most of them are hardly ever shown.
class DeferredIconEngine : public QIconEngine
{
public:
    explicit DeferredIconEngine(std::function<QIcon()> make) : m_make(std::move(make)) {}

    void paint(QPainter *painter, const QRect &rect, QIcon::Mode mode, QIcon::State state) override
    {
        icon().paint(painter, rect, Qt::AlignCenter, mode, state);
    }
    QPixmap pixmap(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return icon().pixmap(size, 1.0, mode, state);
    }
    QPixmap scaledPixmap(const QSize &size, QIcon::Mode mode, QIcon::State state, qreal scale) override
    {
        return icon().pixmap(size, scale, mode, state);
    }
    QSize actualSize(const QSize &size, QIcon::Mode mode, QIcon::State state) override
    {
        return pixmap(size, mode, state).size();
    }
    QList<QSize> availableSizes(QIcon::Mode mode, QIcon::State state) override
    {
        return icon().availableSizes(mode, state);
    }
    bool isNull() override { return icon().isNull(); }
    QString key() const override { return QStringLiteral("DeferredIconEngine"); }
    QIconEngine *clone() const override { return new DeferredIconEngine(*this); }

private:
    const QIcon &icon()
    {
        if (m_make)
            m_icon = std::exchange(m_make, nullptr)();
        return m_icon;
    }

    std::function<QIcon()> m_make;
    QIcon m_icon;
};

// Fusion as the program draws it: a message box's one button stands in the
// middle, under the text; a list's drop-down opens below its field (above
// it where the screen ends) rather than over it; the standard icons are read when first drawn (a
// menu bar makes one for its extension button, which is hardly ever shown).
class ApplicationStyle : public QProxyStyle
{
public:
    ApplicationStyle() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *result) const override
    {
        if (hint == SH_MessageBox_CenterButtons)
            return 1;
        if (hint == SH_ComboBox_Popup)
            return 0;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }

    // With no font file at all, Qt draws text as boxes and reports every
    // font's size as -0.75 pt, which Fusion hands to QFont::setPointSizeF for
    // each menu item and list row, with a warning each time. Such an item is
    // drawn without its boxes.
    void drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                     const QWidget *widget) const override
    {
        const auto item = qstyleoption_cast<const QStyleOptionMenuItem *>(option);
        if (element == CE_MenuItem && item && QFontInfo(item->font).pointSizeF() <= 0) {
            QStyleOptionMenuItem bare(*item);
            bare.text.clear();
            QProxyStyle::drawControl(element, &bare, painter, widget);
            return;
        }
        QProxyStyle::drawControl(element, option, painter, widget);
    }

    QIcon standardIcon(StandardPixmap icon, const QStyleOption *option, const QWidget *widget) const override
    {
        // An option lives only for this call.
        if (option)
            return QProxyStyle::standardIcon(icon, option, widget);
        // The application's style lives as long as the process.
        const QStyle *base = baseStyle();
        return QIcon(new DeferredIconEngine([base, icon, w = QPointer<const QWidget>(widget)] {
            return base->standardIcon(icon, nullptr, w);
        }));
    }
};

class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    // Sized by now, and not yet mapped: the whole box, frame included, goes
    // to the middle of the screen before it is seen.
    void showEvent(QShowEvent *event) override
    {
        // Qt sizes the box to its text here, wrapping a long one at a width
        // that fits the screen.
        QMessageBox::showEvent(event);
        Toolkit::windowManager().withoutWindowMenuButton(this);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            Toolkit::placeCentred(this, screen->geometry());
    }
};

void runBox(QMessageBox::Icon icon, const QString &text)
{
    // After a terminate request no window comes up any more.
    if (Application->Terminated())
        return;
    const std::unique_ptr<QMessageBox> box = Toolkit::createMessageBox(icon, text);
    box->exec();
}

} // namespace

namespace Toolkit {

std::unique_ptr<QMessageBox> createMessageBox(QMessageBox::Icon icon, const QString &text)
{
    auto box = std::make_unique<CentredMessageBox>();
    box->setIcon(icon);
    box->setWindowTitle(Application->Title);
    box->setWindowIcon(Toolkit::blankIcon());
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    // Qt's box is an alert already. Orca 43 speaks an alert's name and then
    // its labels; Orca 48 speaks only labels of three words or more, and a
    // message may have two ("Подумайте еше."). In the name, the text is
    // heard by both, and Orca 43 leaves out the label the name holds. A
    // description would be spoken again after them.
    box->setAccessibleName(Application->Title + QStringLiteral(". ") + text);
    // Wide enough for its caption beside the title-bar buttons (a short
    // message would otherwise cut the application title). The width is the
    // buttons' row's: a minimum on the text would stop Qt wrapping it.
    if (auto buttons = box->findChild<QWidget *>(QStringLiteral("qt_msgbox_buttonbox"))) {
        // The window manager's caption font may be half as wide again as ours.
        const int caption = QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) * 3 / 2;
        constexpr int titleBarButtons = 120;
        buttons->setMinimumWidth(caption + titleBarButtons);
    }
    // A title bar with the close button alone, as a message box has.
    box->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                        | Qt::WindowCloseButtonHint);
    QPushButton *ok = box->addButton(QMessageBox::Ok);
    ok->setIcon(QIcon());
    box->setDefaultButton(ok);
    box->setEscapeButton(ok);
    return box;
}

} // namespace Toolkit

static TApplication g_application;
TApplication *Application = &g_application;

TApplication::TApplication() = default;

// The Qt application is deliberately left to the end of the process: by the
// time static objects are destroyed, Qt's own global data may already be gone.
TApplication::~TApplication() = default;

void TApplication::Initialize()
{
    if (m_app)
        return;
    // Menus live in their windows. A platform menu bar would be asked for on
    // the session bus, and a session bus that does not answer would hold the
    // first window back for as long as it does not answer.
    QCoreApplication::setAttribute(Qt::AA_DontUseNativeMenuBar);
    // Qt's program name is the process's own as it was started, not the
    // path it was started by.
    g_argv[0] = program_invocation_short_name;
    m_app = new QApplication(g_argc, g_argv);
    // Windows end the program only through a terminate request.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(new ApplicationStyle);
    Toolkit::installAccessibility();
    m_missingFonts = Toolkit::installFontSubstitutions();
    applyIdentity();
}

void TApplication::SetArguments(int argc, char **argv)
{
    if (argc < 1)
        return;
    g_argc = argc;
    g_argv = argv;
}

void TApplication::SetIdentity(const TProgramIdentity &identity)
{
    m_identity = identity;
    Title = identity.title;
    if (m_app)
        applyIdentity();
}

void TApplication::applyIdentity()
{
    // Names the installed desktop entry, so that a Wayland desktop shows its icon and name.
    if (!m_identity.desktopFileName.isEmpty())
        QGuiApplication::setDesktopFileName(m_identity.desktopFileName);
    if (!m_identity.fontName.isEmpty())
        QApplication::setFont(Toolkit::designFont(m_identity.fontName, m_identity.fontHeight));
    Icon = Toolkit::readIcon(m_identity.iconFiles);
}

void TApplication::adopt(TForm *form, QWidget *window)
{
    m_forms.append(form);
    m_windows.append(window);
    if (!m_mainForm) {
        m_mainForm = form;
        // Shown first: the window manager works out its frame while the
        // other windows are made.
        Toolkit::windowManager().askForFrame(window);
    }
}

void TApplication::Run()
{
    if (!m_app)
        Initialize();
    // What was posted to the application before its loop runs (a terminate
    // request among it) comes first: no window shows after such a request.
    QCoreApplication::sendPostedEvents(qApp, QEvent::MetaCall);
    // Shown as any window is (TForm places itself when first shown).
    if (!m_windows.isEmpty() && !m_terminated) {
        m_windows.first()->show();
        m_windows.first()->activateWindow();
    }
    if (!m_terminated)
        QApplication::exec();
    destroyForms();
}

void TApplication::Terminate()
{
    m_terminated = true;
    if (m_app)
        QCoreApplication::exit(0);
}

void TApplication::ShowException(const std::exception &e)
{
    if (!m_app)
        Initialize();
    runBox(QMessageBox::Critical, QString::fromUtf8(e.what()));
}

void TApplication::destroyForms()
{
    const QList<QWidget *> windows = std::exchange(m_windows, {});
    m_forms.clear();
    m_mainForm = nullptr;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete *it;
}

void ShowMessage(const QString &message)
{
    runBox(QMessageBox::NoIcon, message);
}
