// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <functional>

// The sender of every event, as the handlers name it.
using TObject = QObject;

enum TCloseAction { caNone, caHide, caFree, caMinimize };

enum TModalResult : int {
    mrNone = 0,
    mrOk = 1,
    mrCancel = 2,
};

enum TPosition { poDesigned, poDesktopCenter, poScreenCenter, poMainFormCenter };

enum TBorderStyle { bsNone, bsSingle, bsSizeable, bsDialog };

using TNotifyEvent = std::function<void(TObject *Sender)>;
using TKeyPressEvent = std::function<void(TObject *Sender, QChar &Key)>;
using TCloseEvent = std::function<void(TObject *Sender, TCloseAction &Action)>;
