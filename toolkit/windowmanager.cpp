// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#include "toolkit/windowmanager.h"

#include <QWidget>
#include <QWindow>

namespace Toolkit {

namespace {

// Not owned; null until useWindowManager() is called.
WindowManager *g_windowManager = nullptr;

} // namespace

WindowManager::~WindowManager() = default;

WindowManager::Kind WindowManager::kindOf(const QWidget *window)
{
    // Equal minimum and maximum sizes mean a window that cannot be resized.
    return {int(window->windowFlags()), window->minimumSize() == window->maximumSize()};
}

void WindowManager::learnFrame(QWidget *window)
{
    if (!window->isVisible() || !window->windowHandle())
        return;
    const QMargins frame = window->windowHandle()->frameMargins();
    // An empty frame is not stored, so it cannot replace one learned earlier for the kind.
    if (!frame.isNull())
        remember(window, QMarginsF(frame));
}

WindowManager &windowManager()
{
    // Frames learned here stay here: a manager installed later starts with its own.
    static WindowManager qtsOwn;
    return g_windowManager ? *g_windowManager : qtsOwn;
}

void useWindowManager(WindowManager *manager)
{
    g_windowManager = manager;
}

} // namespace Toolkit
