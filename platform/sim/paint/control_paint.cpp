// Each control in the dialog's font (measured under Wine from screen captures):
// - a static: its text at the top-left, black, the mnemonic underlined;
// - an edit field (a bordered one gets the sunken client edge): white, its text 1 pixel in
//   from the client's left and top; with the focus its selection in the highlight colours;
// - a push button: the raised edge on the face, its caption centred; the default button in a
//   one-pixel frame of the window-frame colour around that;
// - a check box: a 13-pixel sunken white box centred at the left, Marlett's check mark in it
//   when checked, the caption 4 pixels right of the box;
// - a list box: the sunken client edge, white lines one cell of the font high, the selected
//   line in the highlight colours, a vertical scroll bar at the right (its arrows shown, no
//   thumb while every line fits);
// - an owner-drawn button: the pixels its owner painted into its client area;
// - the focus rectangle: dotted, 1 pixel inside a focused push button's edge, and around the
//   focused list box line.
#include "platform/sim/paint/control_paint.h"

#include <algorithm>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/window_internal.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int client_edge = 2;
constexpr int check_box = 13;
constexpr int check_gap = 4;  // between the box and the caption
constexpr int scroll_bar = 17;  // SM_CXVSCROLL

std::string window_text(HWND hwnd)
{
    std::string text(static_cast<std::size_t>(GetWindowTextLength(hwnd)) + 1, '\0');
    text.resize(static_cast<std::size_t>(std::max(GetWindowText(hwnd, text.data(), static_cast<int>(text.size())), 0)));
    return text;
}

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

void focus_rect(gdi::Surface& surface, const RECT& r)
{
    for_each_focus_rect_pixel(r, [&surface](int x, int y) { surface.set_pixel(x, y, ~surface.pixel(x, y) & 0x00FFFFFF); });
}

void paint_static(gdi::Surface& surface, HWND control, const RECT& r)
{
    draw_caption(surface, text::dialog_font(), r.left, r.top, window_text(control), system_color(SystemColor::window_text), &r);
}

void paint_edit(gdi::Surface& surface, HWND control, const RECT& r)
{
    RECT client = r;
    if ((style_of(control) & WS_BORDER) != 0) {
        sunken_edge(surface, r);
        client = inset(r, client_edge);
    }
    surface.fill(client.left, client.top, client.right, client.bottom, system_color(SystemColor::window));
    const text::FontSpec font = text::dialog_font();
    const std::string text = window_text(control);
    const int x = client.left + 1;
    const int y = client.top + 1;
    gdi::draw_text(surface, font, x, y, text, system_color(SystemColor::window_text), &client);
    if (GetFocus() != control)
        return;
    const auto selection = static_cast<DWORD>(SendMessage(control, EM_GETSEL, 0, 0));
    const std::size_t start = std::min<std::size_t>(LOWORD(selection), text.size());
    const std::size_t end = std::min<std::size_t>(HIWORD(selection), text.size());
    if (start >= end)
        return;
    const int left = x + text::extent(font, std::string_view(text).substr(0, start)).width;
    const int width = text::extent(font, std::string_view(text).substr(start, end - start)).width;
    const RECT selected { left, y, std::min<int>(left + width, client.right), std::min<int>(y + text::metrics(font).height, client.bottom) };
    surface.fill(selected.left, selected.top, selected.right, selected.bottom, system_color(SystemColor::highlight));
    gdi::draw_text(surface, font, left, y, text.substr(start, end - start), system_color(SystemColor::highlight_text), &selected);
}

void paint_push_button(gdi::Surface& surface, HWND control, const RECT& r, bool is_default)
{
    RECT face = r;
    surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::button_face));
    if (is_default) {
        ring(surface, r, system_color(SystemColor::window_frame), system_color(SystemColor::window_frame));
        face = inset(r, 1);
    }
    raised_edge(surface, face);
    const text::FontSpec font = text::dialog_font();
    const std::string caption = window_text(control);
    const int x = face.left + (face.right - face.left - caption_width(font, caption)) / 2;
    const int y = face.top + (face.bottom - face.top - text::metrics(font).height) / 2;
    const RECT inside = inset(face, client_edge);
    draw_caption(surface, font, x, y, caption, system_color(SystemColor::button_text), &inside);
    if (GetFocus() == control)
        focus_rect(surface, inset(face, 3));
}

void paint_check_box(gdi::Surface& surface, HWND control, const RECT& r)
{
    const text::FontSpec font = text::dialog_font();
    const int y = r.top + (r.bottom - r.top - text::metrics(font).height) / 2;
    const int top = y + (text::metrics(font).height - check_box) / 2 - 1;  // one pixel above the text's middle
    const RECT box { r.left, top, r.left + check_box, top + check_box };
    sunken_edge(surface, box);
    surface.fill(box.left + client_edge, box.top + client_edge, box.right - client_edge, box.bottom - client_edge, system_color(SystemColor::window));
    if (SendMessage(control, BM_GETCHECK, 0, 0) != 0) {
        const text::FontSpec symbols = text::marlett_font(check_box - 2 * client_edge);
        const int x = box.left + client_edge + (check_box - 2 * client_edge - text::advance(symbols, 'a')) / 2;
        gdi::draw_text(surface, symbols, x, box.top + client_edge, "a", system_color(SystemColor::window_text));
    }
    draw_caption(surface, font, box.right + check_gap, y, window_text(control), system_color(SystemColor::button_text), &r);
}

void paint_list_box(gdi::Surface& surface, HWND control, const RECT& r)
{
    RECT client = r;
    if ((style_of(control) & WS_BORDER) != 0) {
        sunken_edge(surface, r);
        client = inset(r, client_edge);
    }
    surface.fill(client.left, client.top, client.right, client.bottom, system_color(SystemColor::window));
    if ((style_of(control) & WS_VSCROLL) != 0) {
        const RECT bar { client.right - scroll_bar, client.top, client.right, client.bottom };
        surface.fill(bar.left, bar.top, bar.right, bar.bottom, system_color(SystemColor::scroll_bar));
        for (const RECT& arrow : { RECT { bar.left, bar.top, bar.right, bar.top + scroll_bar }, RECT { bar.left, bar.bottom - scroll_bar, bar.right, bar.bottom } }) {
            ring(surface, inset(arrow, 1), system_color(SystemColor::button_shadow), system_color(SystemColor::button_shadow));
            const text::FontSpec symbols = text::marlett_font(scroll_bar - 6);
            const char glyph = arrow.top == bar.top ? '5' : '6';
            const int x = arrow.left + (scroll_bar - text::advance(symbols, static_cast<unsigned char>(glyph))) / 2;
            gdi::draw_text(surface, symbols, x, arrow.top + 3, std::string(1, glyph), system_color(SystemColor::button_shadow));
        }
        client.right = bar.left;
    }
    const text::FontSpec font = text::dialog_font();
    const int line_height = text::metrics(font).height;
    const int count = static_cast<int>(SendMessage(control, LB_GETCOUNT, 0, 0));
    const int top_index = std::max(static_cast<int>(SendMessage(control, LB_GETTOPINDEX, 0, 0)), 0);
    const int selected = static_cast<int>(SendMessage(control, LB_GETCURSEL, 0, 0));
    for (int i = top_index, y = client.top; i < count && y < client.bottom; ++i, y += line_height) {
        char line[256] = {};
        SendMessage(control, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(line));
        const RECT row { client.left, y, client.right, std::min<int>(y + line_height, client.bottom) };
        COLORREF color = system_color(SystemColor::window_text);
        if (i == selected) {
            surface.fill(row.left, row.top, row.right, row.bottom, system_color(SystemColor::highlight));
            color = system_color(SystemColor::highlight_text);
        }
        gdi::draw_text(surface, font, row.left + 1, row.top, line, color, &row);
        if (i == selected && GetFocus() == control)
            focus_rect(surface, RECT { row.left, row.top, row.right, row.top + line_height });
    }
}

// What the owner painted through WM_DRAWITEM, copied from the button's client pixels.
void paint_owner_drawn(gdi::Surface& surface, HWND control, const RECT& r)
{
    const gdi::Surface* pixels = gdi::existing_window_surface(control);
    if (pixels == nullptr)
        return;
    for (int y = 0; y < pixels->height(); ++y)
        for (int x = 0; x < pixels->width(); ++x)
            surface.set_pixel(r.left + x, r.top + y, pixels->pixel(x, y));
}

} // namespace

void paint_control(gdi::Surface& surface, HWND control)
{
    RECT r {};
    if (!GetWindowRect(control, &r))
        return;
    if (is_window_of_class(control, "Static")) {
        paint_static(surface, control, r);
    } else if (is_window_of_class(control, "Edit")) {
        paint_edit(surface, control, r);
    } else if (is_window_of_class(control, "ListBox")) {
        paint_list_box(surface, control, r);
    } else if (is_window_of_class(control, "Button")) {
        switch (style_of(control) & 0x0F) {
        case BS_OWNERDRAW: paint_owner_drawn(surface, control, r); break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: paint_check_box(surface, control, r); break;
        default: paint_push_button(surface, control, r, (style_of(control) & 0x0F) == BS_DEFPUSHBUTTON); break;
        }
    }
}

} // namespace sim::paint
