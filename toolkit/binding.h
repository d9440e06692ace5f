// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "toolkit/types.h"

class QObject;
struct QMetaObject;

namespace Toolkit {

// The form's own events, which its definition may name on the form itself,
// and the toolkit's form class, whose slots and its bases' are no handlers.
struct FormEvents {
    const QMetaObject *toolkitClass;
    TNotifyEvent *onClick;
    TKeyPressEvent *onKeyPress;
    TCloseEvent *onClose;
};

// Binds every event that the form's definition names (dynamic properties
// OnClick, OnKeyPress, OnClose, OnExecute holding a handler's name) to the
// form's public slot of that name, its class's own or one it inherits from a
// class derived from TForm. A name with no such handler, a handler
// of the wrong signature, or an event the object does not have raises
// Exception: nothing is silently left unbound.
void bindEvents(QObject *form, const FormEvents &own);

} // namespace Toolkit
