// Message parameters between the two forms: the API's 16-bit packing and the system's.
//
// The 16-bit platform packs a second value and a handle into lParam where Win32 widened
// wParam (WM_COMMAND: id in wParam, MAKELONG(control, code) in lParam; Win32: MAKEWPARAM(id,
// code) in wParam, the control in lParam), passes a list-box index or an edit position as a
// signed 16-bit wParam (-1 is 0xFFFF), and lays DRAWITEMSTRUCT out with 16-bit fields. Everything else keeps its parameters; a wider wParam is cut to 16 bits on
// the way in, and the original reaches DefWindowProc through the in-flight record below.
#pragma once

#include "platform/win32/win32.h"

namespace win32 {

struct SysMessage {
    UINT message = 0;
    WPARAM wparam = 0;
    LPARAM lparam = 0;
};

struct ApiMessage {
    win16::UINT message = 0;
    win16::WPARAM wparam = 0;
    win16::LPARAM lparam = 0;
};

// Records a translation may point into (lParam of WM_DRAWITEM); they live as long as the
// translated message is being handled.
struct TranslationStorage {
    win16::DRAWITEMSTRUCT api_draw_item {};
    ::DRAWITEMSTRUCT sys_draw_item {};
};

// System form to API form. False when the message cannot be expressed in the API (its number
// does not fit 16 bits); such a message goes to the system's default processing.
bool to_api(const SysMessage& message, ApiMessage& result, TranslationStorage& storage);
// API form to system form.
SysMessage to_sys(const ApiMessage& message, TranslationStorage& storage);

// The message a thunk procedure is handling, in both forms. DefWindowProc called for that
// same message hands the system the original parameters rather than a re-widened copy.
struct InFlightMessage {
    HWND hwnd = nullptr;
    SysMessage sys;
    ApiMessage api;
    LRESULT default_result = 0; // full-width answer of DefWindowProc for it, if called
    bool default_called = false;
};

// Pushes a message on this thread's in-flight stack for the scope of a thunk call.
class InFlightScope {
public:
    explicit InFlightScope(InFlightMessage& message);
    ~InFlightScope();
    InFlightScope(const InFlightScope&) = delete;
    InFlightScope& operator=(const InFlightScope&) = delete;
};

// The message being handled on this thread when it matches these API arguments, else null.
InFlightMessage* in_flight_match(HWND hwnd, const ApiMessage& message);

// The answer a thunk gives the system: a win16 procedure's 32-bit answer, or the full-width
// DefWindowProc answer when the procedure passed that one on unchanged (handles survive).
LRESULT thunk_answer(const InFlightMessage& message, win16::LRESULT answer);

// Two handles name the same window when their low 16 bits agree (a cut handle is valid).
inline bool same_window(HWND a, HWND b) { return word_of(a) == word_of(b); }

} // namespace win32
