// Measures the GDI behaviours no conformance case pins (the API has no call that makes a
// bitmap): DeleteObject of stock and of selected objects, a bitmap selected into two memory
// DCs, GetObject of a compatible bitmap. Rectangle's and LineTo's pixels are conformance
// cases (tests/conformance/drawing_test.cpp).
// Build: x86_64-w64-mingw32-g++ -O1 -o gdi_probe.exe gdi_probe.cpp -lgdi32 -luser32
// Run:   xvfb-run wine gdi_probe.exe
#include <windows.h>

#include <cstdio>

namespace {

HDC memory_dc(HBITMAP* bitmap)
{
    HDC screen = GetDC(nullptr);
    HDC dc = CreateCompatibleDC(screen);
    *bitmap = CreateCompatibleBitmap(screen, 12, 10);
    ReleaseDC(nullptr, screen);
    SelectObject(dc, *bitmap);
    RECT all { 0, 0, 12, 10 };
    FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    return dc;
}

} // namespace

int main()
{
    HBITMAP bitmap = nullptr;
    HDC dc = memory_dc(&bitmap);

    std::printf("DeleteObject(stock BLACK_PEN) = %d\n", DeleteObject(GetStockObject(BLACK_PEN)));
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
    HGDIOBJ old = SelectObject(dc, pen);
    std::printf("DeleteObject(selected pen) = %d\n", DeleteObject(pen));
    SelectObject(dc, old);
    std::printf("DeleteObject(that pen after deselecting) = %d\n", DeleteObject(pen));

    HDC second = CreateCompatibleDC(dc);
    std::printf("SelectObject(bitmap already in another DC) = %s\n", SelectObject(second, bitmap) ? "a handle" : "null");
    DeleteDC(second);

    BITMAP record {};
    int size = GetObject(bitmap, sizeof record, &record);
    std::printf("GetObject(compatible bitmap) = %d: %ld x %ld, bmBitsPixel = %d, bmWidthBytes = %ld\n", size,
        static_cast<long>(record.bmWidth), static_cast<long>(record.bmHeight), record.bmBitsPixel, static_cast<long>(record.bmWidthBytes));
    DeleteDC(dc);
    DeleteObject(bitmap);
    return 0;
}
