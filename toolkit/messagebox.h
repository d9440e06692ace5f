// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QMessageBox>
#include <QString>

#include <exception>
#include <memory>

// The modal message box: caption is the application title, no icon, one
// "OK" that is both default and cancel, centred on the screen.
void ShowMessage(const QString &message);

// The error box: the exception's message in the message box, with the
// critical icon; makes the Qt application if there is none yet.
void ShowException(const std::exception &e);

namespace Toolkit {

// The box that ShowMessage (NoIcon) and the error box (Critical) run, built
// but not shown, so that it can also be pictured.
std::unique_ptr<QMessageBox> createMessageBox(QMessageBox::Icon icon, const QString &text);

} // namespace Toolkit
