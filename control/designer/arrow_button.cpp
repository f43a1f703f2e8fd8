// Painting of the design dialog's four owner-drawn arrow buttons: a light-grey face in a
// black frame, a bevel that sinks when pressed, the arrow picture and the focus rectangle.
#include <cstdint>

#include "control/tarvik.h"

namespace tarvik {

namespace {

using namespace win16;

struct ArrowPicture {
    int button_id;
    WORD bitmap_id;
};

constexpr ArrowPicture s_arrow_pictures[] = {
    { IDC_OUTDENT, IDB_ARROW_LEFT },
    { IDC_INDENT, IDB_ARROW_RIGHT },
    { IDC_MOVEUP, IDB_ARROW_UP },
    { IDC_MOVEDOWN, IDB_ARROW_DOWN },
};

constexpr COLORREF DARK_GRAY = 0x00808080;
constexpr int PRESSED_OFFSET = 2; // how far the picture moves right and down when pressed
constexpr int FOCUS_INSET = 5; // the focus rectangle's distance inside the item rectangle

// The picture of a button id; 0 for an owner-drawn control that has none.
WORD picture_of(UINT button_id)
{
    for (const auto& entry : s_arrow_pictures) {
        if (entry.button_id == button_id)
            return entry.bitmap_id;
    }
    return 0;
}

// Frame, face and bevel. Leaves the DC with the mode, pen and brush it came with; the
// dark-grey pen lives for this call only.
void paint_face(HDC dc, const RECT& client, bool pressed)
{
    const int L = client.left, T = client.top, R = client.right, B = client.bottom;
    int previous_mode = SetMapMode(dc, MM_TEXT);
    HPEN dark_gray = CreatePen(PS_SOLID, 1, DARK_GRAY);
    HGDIOBJ previous_brush = SelectObject(dc, GetStockObject(LTGRAY_BRUSH));
    HGDIOBJ previous_pen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, L, T, R, B);
    // Two rings inside the frame when raised (white top-left, dark grey bottom-right), one
    // black ring when pressed.
    const int rings = pressed ? 1 : 2;
    for (int i = 0; i < rings; ++i) {
        SelectObject(dc, GetStockObject(pressed ? BLACK_PEN : WHITE_PEN));
        MoveTo(dc, L + 1 + i, B - 2 - i);
        LineTo(dc, L + 1 + i, T + 1 + i);
        LineTo(dc, R - 2 - i, T + 1 + i);
        if (!pressed)
            SelectObject(dc, dark_gray);
        LineTo(dc, R - 2 - i, B - 2 - i);
        LineTo(dc, L + 1 + i, B - 2 - i);
    }
    SelectObject(dc, previous_brush);
    SelectObject(dc, previous_pen);
    if (previous_mode != 0)
        SetMapMode(dc, previous_mode);
    if (dark_gray)
        DeleteObject(dark_gray);
}

// Loads the picture afresh, copies it centred (shifted by `offset` when pressed) and frees
// everything it made. Without a picture nothing is drawn.
void paint_picture(HDC dc, const RECT& client, WORD bitmap_id, int offset)
{
    if (bitmap_id == 0)
        return;
    HBITMAP bitmap = LoadBitmap(library_instance(), MAKEINTRESOURCE(bitmap_id));
    if (!bitmap)
        return;
    BITMAP info {};
    GetObject(bitmap, sizeof info, &info);
    const auto width = static_cast<std::int16_t>(info.bmWidth);
    const auto height = static_cast<std::int16_t>(info.bmHeight);
    // 16-bit arithmetic, truncating toward zero; the horizontal position has an extra -1.
    const auto across = static_cast<std::int16_t>(client.right - width - client.left + 1);
    const auto down = static_cast<std::int16_t>(client.bottom - height - client.top + 1);
    const int x = across / 2 + offset - 1;
    const int y = down / 2 + offset;
    HDC memory = CreateCompatibleDC(dc);
    if (memory) {
        SelectObject(memory, bitmap);
        BitBlt(dc, x, y, width, height, memory, 0, 0, SRCCOPY);
        DeleteDC(memory);
    }
    DeleteObject(bitmap);
}

} // namespace

void TARVIK::DRAWARROWBUTTON(const DRAWITEMSTRUCT* item)
{
    if (!item)
        return;
    const bool pressed = (item->itemState & ODS_SELECTED) != 0;
    const int offset = pressed ? PRESSED_OFFSET : 0;
    RECT client {};
    GetClientRect(item->hwndItem, &client);
    paint_face(item->hDC, client, pressed);
    paint_picture(item->hDC, client, picture_of(item->CtlID), offset);
    if (item->itemState & ODS_FOCUS) {
        RECT focus {};
        CopyRect(&focus, &item->rcItem);
        InflateRect(&focus, -FOCUS_INSET, -FOCUS_INSET);
        DrawFocusRect(item->hDC, &focus);
    }
}

} // namespace tarvik
