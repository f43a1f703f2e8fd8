// The one place where the real system headers meet the windowing API of namespace win16.
//
// <windows.h> comes first; then every macro of it that shares a name with the API (the A/W
// function macros such as CreateWindow, and the constants such as WM_COMMAND or LB_ERR) is
// removed, so that namespace win16 can declare them. The system's functions stay reachable by
// their A names (::CreateWindowExA, ::SendMessageA); its constants that the API shares are
// used through win16:: (the values are the same where both define them).
// Handle types convert here and nowhere else.
#pragma once

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

// Generated at configure time from platform/api/*.h.
#include "platform/win32/api_names_undef.h"

#include <cstddef>
#include <cstdint>

#include "platform/api/platform.h"

namespace win32 {

// Handles keep their full value in both directions: the win16 handle types are pointers as
// wide as the system's. Window handles cut to 16 bits (window_handle_from_word) still name
// their window on this platform, so they convert like any other value.
inline ::HWND sys(win16::HWND h) { return reinterpret_cast<::HWND>(h); }
inline win16::HWND api(::HWND h) { return reinterpret_cast<win16::HWND>(h); }
inline ::HMENU sys(win16::HMENU h) { return reinterpret_cast<::HMENU>(h); }
inline win16::HMENU api(::HMENU h) { return reinterpret_cast<win16::HMENU>(h); }
inline ::HINSTANCE sys(win16::HINSTANCE h) { return reinterpret_cast<::HINSTANCE>(h); }
inline win16::HINSTANCE api(::HINSTANCE h) { return reinterpret_cast<win16::HINSTANCE>(h); }
inline ::HDC sys(win16::HDC h) { return reinterpret_cast<::HDC>(h); }
inline win16::HDC api(::HDC h) { return reinterpret_cast<win16::HDC>(h); }
inline ::HGDIOBJ sys(win16::HGDIOBJ h) { return reinterpret_cast<::HGDIOBJ>(h); }
inline win16::HGDIOBJ api(::HGDIOBJ h) { return reinterpret_cast<win16::HGDIOBJ>(h); }
inline ::HICON sys(win16::HICON h) { return reinterpret_cast<::HICON>(h); }
inline ::HCURSOR sys(win16::HCURSOR h) { return reinterpret_cast<::HCURSOR>(h); }

inline win16::WORD word_of(::HWND h)
{
    return static_cast<win16::WORD>(reinterpret_cast<std::uintptr_t>(h) & 0xFFFF);
}
inline win16::WORD word_of(::HMENU h)
{
    return static_cast<win16::WORD>(reinterpret_cast<std::uintptr_t>(h) & 0xFFFF);
}

// The system's MAKEWPARAM and MAKELPARAM (their macros are gone with MAKELONG).
inline WPARAM make_wparam(win16::WORD low, win16::WORD high)
{
    return static_cast<WPARAM>(low) | (static_cast<WPARAM>(high) << 16);
}
inline LPARAM make_lparam(win16::WORD low, win16::WORD high) { return static_cast<LPARAM>(make_wparam(low, high)); }

// The records of both APIs that share a layout.
inline ::RECT* sys(win16::RECT* r) { return reinterpret_cast<::RECT*>(r); }
inline const ::RECT* sys(const win16::RECT* r) { return reinterpret_cast<const ::RECT*>(r); }
inline ::POINT* sys(win16::POINT* p) { return reinterpret_cast<::POINT*>(p); }
static_assert(sizeof(win16::RECT) == sizeof(::RECT) && alignof(win16::RECT) == alignof(::RECT));
static_assert(sizeof(win16::POINT) == sizeof(::POINT) && alignof(win16::POINT) == alignof(::POINT));
static_assert(sizeof(win16::BITMAP) == sizeof(::BITMAP));
// WM_CREATE's record is passed through as it is.
static_assert(sizeof(win16::CREATESTRUCT) == sizeof(::CREATESTRUCTA));
static_assert(offsetof(win16::CREATESTRUCT, cy) == offsetof(::CREATESTRUCTA, cy));
static_assert(offsetof(win16::CREATESTRUCT, style) == offsetof(::CREATESTRUCTA, style));
static_assert(offsetof(win16::CREATESTRUCT, dwExStyle) == offsetof(::CREATESTRUCTA, dwExStyle));

// A 32-bit answer of the 16-bit API widened for the system: sign-extended, as a negative
// answer (LB_ERR) must stay negative.
inline LRESULT widen(win16::LRESULT value) { return static_cast<LRESULT>(value); }
inline win16::LRESULT narrow(LRESULT value) { return static_cast<win16::LRESULT>(value); }

} // namespace win32
