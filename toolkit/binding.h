// SPDX-FileCopyrightText: 2026 The Bukvograd team <bukvograd@example.org>
// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

class TForm;

namespace Toolkit {

// Binds every event that the form's definition names (dynamic properties
// OnClick, OnKeyPress, OnClose, OnExecute holding a handler's name) to the
// form's public slot of that name, its class's own or one it inherits from a
// class derived from TForm. A name with no such handler, a handler
// of the wrong signature, or an event the object does not have raises
// Exception: nothing is silently left unbound.
void bindEvents(TForm *form);

} // namespace Toolkit
