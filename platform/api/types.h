// Basic types, handles and records of the windowing API the control is written against.
//
// The API follows the 16-bit platform: WPARAM is 16 bits, WM_COMMAND packs the control
// window and the notification code into lParam, MoveTo exists. LPARAM is pointer-sized so
// that a far pointer (a result slot, a text, a DRAWITEMSTRUCT) fits on a 64-bit build; the
// values the platform treats as 32 bits use its low 32 bits. Everything lives in namespace
// win16 so that the Win32 adapter can include the real system headers beside it.
#pragma once

#include <cstdint>

namespace win16 {

using BYTE = std::uint8_t;
using WORD = std::uint16_t;
using DWORD = std::uint32_t;
using UINT = std::uint16_t;
using BOOL = int;
using LONG = std::int32_t;
using ATOM = std::uint16_t;
using WPARAM = std::uint16_t;
using LPARAM = std::intptr_t;
using LRESULT = std::int32_t;
using UINT_PTR = std::uintptr_t;
using COLORREF = std::uint32_t;

constexpr BOOL FALSE = 0;
constexpr BOOL TRUE = 1;

// Strict handle types: distinct pointer types to incomplete records, so that a window
// cannot be passed where a menu is expected. The sim stores small integers in them.
#define WIN16_DECLARE_HANDLE(name) \
    struct name##__;               \
    using name = name##__*
WIN16_DECLARE_HANDLE(HWND);
WIN16_DECLARE_HANDLE(HMENU);
WIN16_DECLARE_HANDLE(HINSTANCE);
WIN16_DECLARE_HANDLE(HDC);
WIN16_DECLARE_HANDLE(HGDIOBJ);
WIN16_DECLARE_HANDLE(HICON);
WIN16_DECLARE_HANDLE(HCURSOR);
#undef WIN16_DECLARE_HANDLE
using HPEN = HGDIOBJ;
using HBRUSH = HGDIOBJ;
using HBITMAP = HGDIOBJ;
using HMODULE = HINSTANCE;

// Heap blocks are named by 32-bit validated handles, never by pointers (see heap.h).
using HGLOBAL = DWORD;

struct POINT {
    LONG x;
    LONG y;
};

struct RECT {
    LONG left;
    LONG top;
    LONG right;
    LONG bottom;
};

using WNDPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using DLGPROC = LRESULT (*)(HWND, UINT, WPARAM, LPARAM);
using FARPROC = void (*)();

constexpr WORD LOWORD(DWORD value) { return static_cast<WORD>(value & 0xFFFF); }
constexpr WORD HIWORD(DWORD value) { return static_cast<WORD>((value >> 16) & 0xFFFF); }
constexpr LONG MAKELONG(WORD low, WORD high)
{
    return static_cast<LONG>(static_cast<DWORD>(low) | (static_cast<DWORD>(high) << 16));
}
constexpr LPARAM MAKELPARAM(WORD low, WORD high) { return static_cast<LPARAM>(MAKELONG(low, high)); }
constexpr COLORREF RGB(BYTE r, BYTE g, BYTE b)
{
    return static_cast<COLORREF>(r) | (static_cast<COLORREF>(g) << 8) | (static_cast<COLORREF>(b) << 16);
}
constexpr BYTE GetRValue(COLORREF c) { return static_cast<BYTE>(c & 0xFF); }
constexpr BYTE GetGValue(COLORREF c) { return static_cast<BYTE>((c >> 8) & 0xFF); }
constexpr BYTE GetBValue(COLORREF c) { return static_cast<BYTE>((c >> 16) & 0xFF); }

// A resource named by number, as MAKEINTRESOURCE does: a pointer value below 0x10000.
inline const char* MAKEINTRESOURCE(WORD id)
{
    return reinterpret_cast<const char*>(static_cast<std::uintptr_t>(id));
}
inline bool IS_INTRESOURCE(const char* name)
{
    return (reinterpret_cast<std::uintptr_t>(name) >> 16) == 0;
}

// The 16-bit window-handle fields of shared records hold the low 16 bits of a handle.
inline WORD window_handle_to_word(HWND hwnd)
{
    return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(hwnd) & 0xFFFF);
}
inline HWND window_handle_from_word(WORD value)
{
    return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value));
}

} // namespace win16
