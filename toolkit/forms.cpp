// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/forms.h"

#include "toolkit/application.h"
#include "toolkit/binding.h"
#include "toolkit/exception.h"
#include "toolkit/fonts.h"
#include "toolkit/menus.h"
#include "toolkit/pictures.h"
#include "toolkit/placement.h"
#include "toolkit/properties.h"
#include "toolkit/windowmanager.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEventLoop>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLayout>
#include <QPushButton>
#include <QScreen>
#include <QWindow>

#include <algorithm>

namespace {

// FontColor, where the definition gives one, for every role text is drawn in.
void applyFontColor(QWidget *w)
{
    if (!Toolkit::definitionValue(w, "FontColor").isValid())
        return;
    QPalette pal = w->palette();
    const QColor color = Toolkit::colorProperty(w, "FontColor", pal.color(QPalette::WindowText));
    for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::ButtonText, QPalette::Text})
        pal.setColor(role, color);
    w->setPalette(pal);
}

} // namespace

TForm::TForm(QWidget *parent)
    : QMainWindow(parent)
{
    setAttribute(Qt::WA_QuitOnClose, false);
}

TForm::~TForm() = default;

void TForm::Loaded()
{
    m_client = centralWidget();
    if (!m_client)
        throw Exception(QStringLiteral("Окно %1: в описании нет клиентской области").arg(objectName()));
    m_client->installEventFilter(this);
    applyWindowProperties();
    loadControls();
    Toolkit::bindEvents(this, {&TForm::staticMetaObject, &OnClick, &OnKeyPress, &OnClose});
    // A window without a control that takes the focus holds it itself, in its
    // client area: the menu bar then gives it back when menu mode ends.
    const QList<QWidget *> widgets = m_client->findChildren<QWidget *>();
    if (std::none_of(widgets.cbegin(), widgets.cend(), [](QWidget *w) { return w->focusPolicy() & Qt::TabFocus; }))
        m_client->setFocusPolicy(Qt::ClickFocus);
}

void TForm::applyWindowProperties()
{
    using namespace Toolkit;
    const int clientWidth = intProperty(this, "ClientWidth", 0);
    const int clientHeight = intProperty(this, "ClientHeight", 0);
    if (clientWidth <= 0 || clientHeight <= 0)
        throw Exception(QStringLiteral("Окно %1: не задан размер клиентской области").arg(objectName()));

    m_position = positionProperty(this);
    m_showHint = boolProperty(this, "ShowHint", false);

    const TBorderStyle border = borderStyleProperty(this);
    const QStringList icons = setOfProperty(this, "BorderIcons");
    Qt::WindowFlags flags = Qt::CustomizeWindowHint | Qt::WindowTitleHint;
    flags |= border == bsDialog ? Qt::Dialog : Qt::Window;
    if (border == bsDialog || icons.contains(QLatin1String("biSystemMenu")))
        flags |= Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
    if (border != bsDialog && icons.contains(QLatin1String("biMinimize")))
        flags |= Qt::WindowMinimizeButtonHint;
    if (border == bsSizeable && icons.contains(QLatin1String("biMaximize")))
        flags |= Qt::WindowMaximizeButtonHint;
    setWindowFlags(flags);
    // A dialog border shows no icon in its title bar; the other windows show
    // the application's, and through them the taskbar.
    m_dialogBorder = border == bsDialog;
    setWindowIcon(m_dialogBorder ? Toolkit::blankIcon() : Application->Icon);

    setFont(fontProperty(this, font()));
    applyFontColor(this);
    setAutoFillBackground(true);

    // Client area exactly as designed, below the menu bar; never resizable.
    m_client->setFixedSize(clientWidth, clientHeight);
    if (border != bsSizeable)
        layout()->setSizeConstraint(QLayout::SetFixedSize);
    else
        resize(clientWidth, clientHeight);

    const QString hint = stringProperty(this, "Hint");
    if (m_showHint && !hint.isEmpty())
        m_client->setToolTip(hint);
}

// One loop over the controls: each applies its own part of the definition,
// and the windowed ones stand above all windowless ones, which keep their
// creation order.
void TForm::loadControls()
{
    using namespace Toolkit;
    const QList<QWidget *> widgets = findChildren<QWidget *>();
    for (QWidget *w : widgets) {
        // A control that names no part of its font keeps inheriting its parent's.
        if (definitionValue(w, "FontName").isValid() || definitionValue(w, "FontHeight").isValid()
            || definitionValue(w, "FontStyle").isValid())
            w->setFont(fontProperty(w, w->font()));
        applyFontColor(w);
        const QString hint = stringProperty(w, "Hint");
        if (m_showHint && !hint.isEmpty())
            w->setToolTip(hint);

        if (auto control = dynamic_cast<Control *>(w)) {
            control->Loaded();
            if (control->Windowed())
                w->raise();
        }
    }
}

void TForm::placeAtFirstShowing()
{
    if (m_placed)
        return;
    m_placed = true;
    ensurePolished();
    adjustSize();
    QRect area;
    QScreen *screen = QGuiApplication::primaryScreen();
    switch (m_position) {
    case poDesktopCenter:
        if (screen)
            area = screen->virtualGeometry();
        break;
    case poScreenCenter:
        if (screen)
            area = screen->geometry();
        break;
    case poMainFormCenter:
        if (TForm *main = Application->MainForm(); main && main != this)
            area = main->lastFrame();
        else if (screen)
            area = screen->geometry();
        break;
    case poDesigned:
        return;
    }
    if (area.isValid())
        Toolkit::placeCentred(this, area);
}

// However the window is shown, the window manager learns what it must know
// before it maps the window; whenever it hides, its place is kept.
void TForm::setVisible(bool visible)
{
    if (visible && !isVisible()) {
        renewLostWindow();
        // The title bar's buttons first: the frame asked for follows from them.
        if (m_dialogBorder) {
            winId();
            Toolkit::windowManager().withoutWindowMenuButton(this);
        }
        placeAtFirstShowing();
    } else if (!visible) {
        rememberFrame();
    }
    QMainWindow::setVisible(visible);
}

// The whole window, frame included, where it is or where it was last seen.
QRect TForm::lastFrame() const
{
    if (isVisible() && windowHandle())
        return windowHandle()->frameGeometry();
    return m_lastFrame.isValid() ? m_lastFrame : frameGeometry();
}

void TForm::rememberFrame()
{
    if (!isVisible() || !windowHandle())
        return;
    m_lastFrame = windowHandle()->frameGeometry();
    Toolkit::windowManager().learnFrame(this);
}

// A window whose X window another program destroyed takes a new one.
void TForm::renewLostWindow()
{
    if (Toolkit::windowManager().windowLost(this))
        destroy();
}

void TForm::Show()
{
    // After a terminate request no window comes up any more.
    if (Application->Terminated())
        return;
    // A window that is being mapped comes to the front by itself.
    const bool wasVisible = isVisible();
    show();
    if (m_client->focusPolicy() == Qt::ClickFocus && !focusWidget())
        m_client->setFocus(Qt::ActiveWindowFocusReason);
    if (wasVisible)
        raise();
    activateWindow();
}

void TForm::Hide()
{
    hide();
}

void TForm::Close()
{
    close();
}

int TForm::ShowModal()
{
    m_modalResult = mrNone;
    if (Application->Terminated())
        return m_modalResult;
    setWindowModality(Qt::ApplicationModal);
    if (QWidget *owner = QApplication::activeWindow(); owner && owner != this) {
        winId();
        if (windowHandle() && owner->windowHandle())
            windowHandle()->setTransientParent(owner->windowHandle());
    }
    QEventLoop loop;
    m_modalLoop = &loop;
    show();
    activateWindow();
    if (!Application->Terminated())
        loop.exec(QEventLoop::DialogExec);
    m_modalLoop = nullptr;
    if (isVisible())
        hide();
    setWindowModality(Qt::NonModal);
    return m_modalResult;
}

void TForm::SetModalResult(int result)
{
    m_modalResult = result;
    if (m_modalLoop && result != mrNone)
        close();
}

void TForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        const QList<QPushButton *> buttons = findChildren<QPushButton *>();
        for (QPushButton *b : buttons) {
            if (b->isDefault() && b->isVisible() && b->isEnabled()) {
                b->click();
                event->accept();
                return;
            }
        }
    }
    // Without a window manager a window has no title bar: a modal window
    // that has no button to leave it by closes on Escape instead.
    if (event->key() == Qt::Key_Escape && m_modalLoop && findChildren<QPushButton *>().isEmpty()
        && !Toolkit::windowManager().runs()) {
        event->accept();
        Close();
        return;
    }
    auto menu = findChild<TMainMenu *>(QString(), Qt::FindDirectChildrenOnly);
    if (menu && event->key() == Qt::Key_F10 && !(event->modifiers() & ~Qt::KeypadModifier)) {
        event->accept();
        menu->ToggleMenuMode();
        return;
    }
    // A menu bar out of menu mode holds no key, even with the focus on it.
    QWidget *focus = focusWidget();
    const bool formHasKey = !focus || focus == this || focus == m_client || (focus == menu && !menu->InMenuMode());
    if (formHasKey && OnKeyPress) {
        QChar key = characterOfKey(*event);
        if (!key.isNull()) {
            event->accept();
            OnKeyPress(this, key);
            return;
        }
    }
    QMainWindow::keyPressEvent(event);
}

void TForm::closeEvent(QCloseEvent *event)
{
    if (m_modalLoop && m_modalResult == mrNone)
        m_modalResult = mrCancel;
    TCloseAction action = caHide;
    if (OnClose)
        OnClose(this, action);
    if (action == caNone) {
        m_modalResult = mrNone;
        event->ignore();
        return;
    }
    if (Application->MainForm() == this)
        Application->Terminate();
    event->accept();
    if (m_modalLoop)
        m_modalLoop->quit();
}

// A click on the bare client area is the window's own click.
bool TForm::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_client) {
        if (event->type() == QEvent::MouseButtonPress) {
            auto me = static_cast<QMouseEvent *>(event);
            m_pressedOnClient = me->button() == Qt::LeftButton;
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease) {
            auto me = static_cast<QMouseEvent *>(event);
            const bool click = m_pressedOnClient && me->button() == Qt::LeftButton
                               && m_client->rect().contains(me->position().toPoint());
            m_pressedOnClient = false;
            if (click && OnClick)
                OnClick(this);
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

QChar characterOfKey(const QKeyEvent &event)
{
    const Qt::KeyboardModifiers mods = event.modifiers();
    const int key = event.key();
    // Alt (without the Ctrl of AltGr) works the menu.
    if ((mods & Qt::AltModifier) && !(mods & Qt::ControlModifier))
        return {};
    switch (key) {
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Delete:
        return {};
    case Qt::Key_Return:
    case Qt::Key_Enter:
        return QChar(u'\r');
    case Qt::Key_Escape:
        return QChar(0x1b);
    case Qt::Key_Backspace:
        return QChar(u'\b');
    default:
        break;
    }
    if ((mods & Qt::ControlModifier) && key >= Qt::Key_A && key <= Qt::Key_Z)
        return QChar(char16_t(key - Qt::Key_A + 1));
    const QString text = event.text();
    if (text.isEmpty())
        return {};
    const QChar c = text.at(0);
    if (c.isPrint() || c == QChar(u' '))
        return c;
    return {};
}
