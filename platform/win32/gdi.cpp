// Device contexts, pens, brushes, bitmaps and drawing on gdi32. MoveTo, which Win32 dropped,
// becomes MoveToEx with the old position packed as the 16-bit platform answered it.
#include "platform/win32/win32.h"

namespace win16 {

HDC GetDC(HWND hwnd) { return win32::api(::GetDC(win32::sys(hwnd))); }
// A context from GetDC is given back here with the same window; one from CreateCompatibleDC goes
// to DeleteDC instead.
int ReleaseDC(HWND hwnd, HDC dc) { return ::ReleaseDC(win32::sys(hwnd), win32::sys(dc)); }
int GetDeviceCaps(HDC dc, int index) { return ::GetDeviceCaps(win32::sys(dc), index); }
int SetMapMode(HDC dc, int mode) { return ::SetMapMode(win32::sys(dc), mode); }
int GetMapMode(HDC dc) { return ::GetMapMode(win32::sys(dc)); }

HPEN CreatePen(int style, int width, COLORREF color) { return win32::api(::CreatePen(style, width, color)); }
HBRUSH CreateSolidBrush(COLORREF color) { return win32::api(::CreateSolidBrush(color)); }
HGDIOBJ GetStockObject(int index) { return win32::api(::GetStockObject(index)); }
// The answer is the object selected before; the caller keeps it and selects it again before
// deleting the new one.
HGDIOBJ SelectObject(HDC dc, HGDIOBJ object) { return win32::api(::SelectObject(win32::sys(dc), win32::sys(object))); }
BOOL DeleteObject(HGDIOBJ object) { return ::DeleteObject(win32::sys(object)) ? TRUE : FALSE; }

// A bitmap's BITMAP record has one layout on both sides; other objects are passed through.
int GetObject(HGDIOBJ object, int size, void* buffer)
{
    return ::GetObjectA(win32::sys(object), size, buffer);
}

BOOL Rectangle(HDC dc, int left, int top, int right, int bottom)
{
    return ::Rectangle(win32::sys(dc), left, top, right, bottom) ? TRUE : FALSE;
}

DWORD MoveTo(HDC dc, int x, int y)
{
    ::POINT previous {};
    if (!::MoveToEx(win32::sys(dc), x, y, &previous))
        return 0;
    // Each coordinate is cut to its low 16 bits, x in the low word and y in the high word: a
    // previous position of (-5, 20) gives 0x0014FFFB. A previous (0, 0) gives 0, the same answer
    // as a failed call.
    return static_cast<DWORD>(MAKELONG(static_cast<WORD>(previous.x), static_cast<WORD>(previous.y)));
}

BOOL LineTo(HDC dc, int x, int y) { return ::LineTo(win32::sys(dc), x, y) ? TRUE : FALSE; }
// The memory context starts with a 1-by-1 monochrome bitmap, so a bitmap must be selected into it
// before drawing.
HDC CreateCompatibleDC(HDC dc) { return win32::api(::CreateCompatibleDC(win32::sys(dc))); }
BOOL DeleteDC(HDC dc) { return ::DeleteDC(win32::sys(dc)) ? TRUE : FALSE; }

BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop)
{
    return ::BitBlt(win32::sys(dest), x, y, width, height, win32::sys(source), source_x, source_y, rop) ? TRUE : FALSE;
}

COLORREF GetPixel(HDC dc, int x, int y) { return ::GetPixel(win32::sys(dc), x, y); }
COLORREF SetPixel(HDC dc, int x, int y, COLORREF color) { return ::SetPixel(win32::sys(dc), x, y, color); }

int FillRect(HDC dc, const RECT* rect, HBRUSH brush)
{
    // The brush is cast instead of going through sys, so its value arrives unchanged: FillRect
    // also accepts a system color index plus one here, which is no real handle.
    return ::FillRect(win32::sys(dc), win32::sys(rect), reinterpret_cast<::HBRUSH>(brush));
}

// The frame is drawn by XOR, so a second call with the same rectangle removes it.
void DrawFocusRect(HDC dc, const RECT* rect) { ::DrawFocusRect(win32::sys(dc), win32::sys(rect)); }

HBITMAP LoadBitmap(HINSTANCE instance, const char* name) { return win32::api(::LoadBitmapA(win32::sys(instance), name)); }

BOOL CopyRect(RECT* dest, const RECT* source) { return ::CopyRect(win32::sys(dest), win32::sys(source)) ? TRUE : FALSE; }
BOOL InflateRect(RECT* rect, int dx, int dy) { return ::InflateRect(win32::sys(rect), dx, dy) ? TRUE : FALSE; }

BOOL SetRect(RECT* rect, int left, int top, int right, int bottom)
{
    return ::SetRect(win32::sys(rect), left, top, right, bottom) ? TRUE : FALSE;
}

BOOL PtInRect(const RECT* rect, POINT point)
{
    // The right and bottom edges are outside: the rectangle (0, 0, 10, 10) holds (9, 9) but not
    // (10, 10).
    return ::PtInRect(win32::sys(rect), { point.x, point.y }) ? TRUE : FALSE;
}

} // namespace win16
