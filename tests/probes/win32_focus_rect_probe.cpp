// Measures which pixels DrawFocusRect inverts, for rectangles at even and odd origins and of
// even and odd sizes, on a memory DC filled with light grey ('i' marks an inverted pixel).
// Build: x86_64-w64-mingw32-g++ -O1 -static -o win32_focus_rect_probe.exe win32_focus_rect_probe.cpp -lgdi32 -luser32
// Run:   wine win32_focus_rect_probe.exe
#include <windows.h>

#include <cstdio>

int main()
{
    struct Case {
        RECT rect;
    } cases[] = { { { 0, 0, 7, 6 } }, { { 1, 0, 8, 6 } }, { { 1, 1, 8, 7 } }, { { 5, 5, 18, 18 } }, { { 2, 1, 8, 7 } } };
    HDC screen = GetDC(nullptr);
    for (const Case& c : cases) {
        HDC dc = CreateCompatibleDC(screen);
        HBITMAP bitmap = CreateCompatibleBitmap(screen, 20, 20);
        HGDIOBJ old = SelectObject(dc, bitmap);
        RECT all = { 0, 0, 20, 20 };
        HBRUSH grey = CreateSolidBrush(RGB(192, 192, 192));
        FillRect(dc, &all, grey);
        DrawFocusRect(dc, &c.rect);
        printf("rect %ld,%ld - %ld,%ld\n", c.rect.left, c.rect.top, c.rect.right, c.rect.bottom);
        for (int y = 0; y < c.rect.bottom + 1; ++y) {
            printf("  ");
            for (int x = 0; x < c.rect.right + 1; ++x) {
                COLORREF p = GetPixel(dc, x, y);
                putchar(p == RGB(192, 192, 192) ? '.' : p == RGB(63, 63, 63) ? 'i' : '?');
            }
            putchar('\n');
        }
        SelectObject(dc, old);
        DeleteObject(grey);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
    ReleaseDC(nullptr, screen);
    return 0;
}
