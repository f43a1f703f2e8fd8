// Measures the GDI behaviours that the headless sim copies where they were not yet pinned
// down: DeleteObject of stock and of selected objects, Rectangle with the null pen, the
// pixels of sloped lines, a bitmap selected into two memory DCs, GetObject of a bitmap made
// from a device-independent one.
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

void print_painted(HDC dc, const char* what)
{
    std::printf("%s:", what);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 12; ++x)
            if (GetPixel(dc, x, y) != RGB(255, 255, 255))
                std::printf(" (%d,%d)", x, y);
    std::printf("\n");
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

    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(BLACK_BRUSH));
    Rectangle(dc, 2, 3, 8, 7);
    print_painted(dc, "Rectangle(2,3,8,7) with NULL_PEN");

    const struct {
        int x0, y0, x1, y1;
    } lines[] = { { 0, 0, 6, 2 }, { 1, 0, 3, 6 }, { 0, 0, 4, 4 }, { 6, 2, 0, 0 } };
    SelectObject(dc, GetStockObject(BLACK_PEN));
    for (auto& l : lines) {
        RECT all { 0, 0, 12, 10 };
        FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
        MoveToEx(dc, l.x0, l.y0, nullptr);
        LineTo(dc, l.x1, l.y1);
        char what[64];
        std::snprintf(what, sizeof what, "LineTo (%d,%d)->(%d,%d)", l.x0, l.y0, l.x1, l.y1);
        print_painted(dc, what);
    }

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
