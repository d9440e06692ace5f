// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/application.h"

#include "toolkit/accessibility.h"
#include "toolkit/applicationstyle.h"
#include "toolkit/fonts.h"
#include "toolkit/pictures.h"
#include "toolkit/windowmanager.h"

#include <QApplication>
#include <QGuiApplication>
#include <QWidget>

#include <cerrno>
#include <utility>

namespace {

// What Qt sees of the command line: by default only a program name; the
// program hands on its own when it passes options to Qt.
int g_argc = 1;
char *g_programOnly[] = {nullptr, nullptr};
char **g_argv = g_programOnly;

} // namespace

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
    QApplication::setStyle(Toolkit::createApplicationStyle());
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

void TApplication::destroyForms()
{
    const QList<QWidget *> windows = std::exchange(m_windows, {});
    m_mainForm = nullptr;
    for (auto it = windows.rbegin(); it != windows.rend(); ++it)
        delete *it;
}
