#include "toolkit/application.h"

#include "toolkit/accessibility.h"
#include "toolkit/exception.h"
#include "toolkit/fonts.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QMessageBox>
#include <QProxyStyle>
#include <QPushButton>
#include <QScreen>
#include <QStyleFactory>

namespace {

// Catches what escapes an event handler and shows it in the error box, so
// that the event loop goes on.
class GuardedApplication : public QApplication
{
public:
    using QApplication::QApplication;

    bool notify(QObject *receiver, QEvent *event) override
    {
        try {
            return QApplication::notify(receiver, event);
        } catch (const std::exception &e) {
            // The handler ran; the event is spent, whatever it left undone.
            event->accept();
            Application->ShowException(e);
            return true;
        }
    }
};

// The program takes no command line: Qt sees only a program name.
int g_argc = 1;
char g_programName[] = "bukvograd";
char *g_argv[] = {g_programName, nullptr};

// The message box's one button stands in the middle, under the text.
class CentredButtonsStyle : public QProxyStyle
{
public:
    CentredButtonsStyle() : QProxyStyle(QApplication::style()->name()) {}

    int styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                  QStyleHintReturn *result) const override
    {
        if (hint == SH_MessageBox_CenterButtons)
            return 1;
        return QProxyStyle::styleHint(hint, option, widget, result);
    }
};

class CentredMessageBox : public QMessageBox
{
public:
    using QMessageBox::QMessageBox;

protected:
    void showEvent(QShowEvent *event) override
    {
        QMessageBox::showEvent(event);
        if (QScreen *screen = QGuiApplication::primaryScreen())
            move(screen->geometry().center() - rect().center());
    }
};

void runBox(QMessageBox::Icon icon, const QString &text)
{
    const std::unique_ptr<QMessageBox> box = Toolkit::createMessageBox(icon, text);
    box->exec();
}

} // namespace

namespace Toolkit {

std::unique_ptr<QMessageBox> createMessageBox(QMessageBox::Icon icon, const QString &text)
{
    auto box = std::make_unique<CentredMessageBox>();
    static CentredButtonsStyle *style = new CentredButtonsStyle;
    box->setStyle(style);
    box->setIcon(icon);
    box->setWindowTitle(Application->Title);
    box->setText(text);
    box->setTextFormat(Qt::PlainText);
    // Qt's box is an alert already and announces itself when shown; over
    // AT-SPI only its name and description travel with it, so both say it all.
    box->setAccessibleName(Application->Title);
    box->setAccessibleDescription(text);
    // Wide enough for its caption beside the title-bar buttons: a short
    // message would otherwise cut the application title.
    if (auto label = box->findChild<QLabel *>(QStringLiteral("qt_msgbox_label")))
        label->setMinimumWidth(QFontMetrics(QApplication::font()).horizontalAdvance(box->windowTitle()) * 3 / 2 + 120);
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
    m_app = new GuardedApplication(g_argc, g_argv);
    // Names the installed desktop entry, so that a Wayland desktop shows its icon and name.
    QGuiApplication::setDesktopFileName(QStringLiteral("io.github.bukvograd.Bukvograd"));
    // Windows end the program only through a terminate request.
    QApplication::setQuitOnLastWindowClosed(false);
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    Toolkit::installAccessibility();
    Toolkit::installFontSubstitutions();
    QApplication::setFont(Toolkit::designFont(QStringLiteral("MS Sans Serif"), 11));
    // The 32-pixel icon as designed, and its drawing at 64 for denser screens.
    QIcon icon(QStringLiteral(":/images/MAINICON.ico"));
    icon.addFile(QStringLiteral(":/images/MAINICON-64.png"));
    QApplication::setWindowIcon(icon);
}

void TApplication::adopt(TForm *form)
{
    m_forms.append(form);
    if (!m_mainForm)
        m_mainForm = form;
}

void TApplication::Run()
{
    if (!m_app)
        Initialize();
    if (m_mainForm && !m_terminated)
        m_mainForm->Show();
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
    const QList<TForm *> forms = std::exchange(m_forms, {});
    m_mainForm = nullptr;
    for (auto it = forms.rbegin(); it != forms.rend(); ++it)
        delete *it;
}

void ShowMessage(const QString &message)
{
    runBox(QMessageBox::NoIcon, message);
}
