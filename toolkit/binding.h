#pragma once

class TForm;

namespace Toolkit {

// Binds every event that the form's definition names (dynamic properties
// OnClick, OnKeyPress, OnClose, OnExecute holding a handler's name) to the
// form's public slot of that name. A name with no such handler, a handler
// of the wrong signature, or an event the object does not have raises
// Exception: nothing is silently left unbound.
void bindEvents(TForm *form);

} // namespace Toolkit
