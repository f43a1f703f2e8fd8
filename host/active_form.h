// The form the host is serving (owner of the control's dialogs).
#pragma once

#include "base/library_internal.h"
#include "host/program.h"

namespace host {

BASE_LIBRARY_INTERNAL void set_active_form(Form* form);
Form* active_form();
void forget_form(Form* form);

} // namespace host
