// Calling the API's window and dialog procedures from the system's thunks.
#pragma once

#include "platform/win32/messages.h"

namespace win32 {

// What a thunk answers for a message the API cannot express.
enum class Unexpressible { default_processing,
    not_handled };

// Translates one system message to the API form, records it as in flight, calls the API
// procedure and widens its answer.
LRESULT call_api_procedure(win16::WNDPROC procedure, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam,
    Unexpressible unexpressible = Unexpressible::default_processing);

} // namespace win32
