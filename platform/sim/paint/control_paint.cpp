// Each control in the dialog's font, as the platform paints it (DesignPictureTest.DesignWindow
// compares the picture with the platform's capture):
// - a static: its text at the top-left, black, the mnemonic underlined;
// - an edit field (a bordered one gets the sunken client edge): white, its text 1 pixel in
//   from the client's left and top; with the focus its selection in the highlight colours
//   and the caret (as in its visible phase: one inverted column a cell high);
// - a push button: the raised edge on the face, its caption centred; the default button in a
//   one-pixel frame of the window-frame colour around that;
// - a check box: a 13-pixel sunken white box centred at the left, the platform's check mark
//   of seven short bars in it when checked, the caption 4 pixels right of the box;
// - a list box: the sunken client edge, white lines one cell of the font high, the selected
//   line in the highlight colours, a vertical scroll bar at the right (scroll_bar_paint.cpp);
// - an owner-drawn button: the pixels its owner painted into its client area;
// - the focus rectangle: dotted, 3 pixels inside a focused push button's rectangle, and around the
//   focused list box line.
#include "platform/sim/paint/control_paint.h"

#include <algorithm>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/paint/scroll_bar_paint.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/window_internal.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int client_edge = 2;
constexpr int check_box = 13;
constexpr int check_gap = 4; // between the box and the caption
constexpr int scroll_bar = 17; // SM_CXVSCROLL

DWORD style_of(HWND hwnd) { return static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)); }

void focus_rect(gdi::Surface& surface, const RECT& r)
{
    for_each_focus_rect_pixel(r, [&surface](int x, int y) { surface.set_pixel(x, y, ~surface.pixel(x, y) & 0x00FFFFFF); });
}

void paint_static(gdi::Surface& surface, HWND control, const RECT& r)
{
    draw_caption(surface, text::dialog_font(), r.left, r.top, window_text(control), system_color(SystemColor::window_text), &r);
}

// A bordered edit field or list box gets the sunken client edge; the area inside is filled
// with the window colour and answered.
RECT framed_client(gdi::Surface& surface, HWND control, const RECT& r)
{
    RECT client = r;
    if ((style_of(control) & WS_BORDER) != 0) {
        sunken_edge(surface, r);
        client = inset(r, client_edge);
    }
    surface.fill(client.left, client.top, client.right, client.bottom, system_color(SystemColor::window));
    return client;
}

void paint_edit(gdi::Surface& surface, HWND control, const RECT& r, bool focused)
{
    RECT client = framed_client(surface, control, r);
    const text::FontSpec font = text::dialog_font();
    const controls::EditView view = controls::edit_view(control);
    const std::string& text = view.text;
    const int x = client.left + 1;
    const int y = client.top + 1;
    const int cell = text::metrics(font).height;
    gdi::draw_text(surface, font, x, y, text, system_color(SystemColor::window_text), &client);
    if (!focused)
        return;
    auto offset = [&](int position) {
        return x + text::extent(font, std::string_view(text).substr(0, std::clamp<std::size_t>(static_cast<std::size_t>(std::max(position, 0)), 0, text.size()))).width;
    };
    if (view.selection_start < view.selection_end) {
        const auto start = static_cast<std::size_t>(view.selection_start);
        const auto count = static_cast<std::size_t>(view.selection_end - view.selection_start);
        const RECT selected { offset(view.selection_start), y, std::min<int>(offset(view.selection_end), client.right), std::min<int>(y + cell, client.bottom) };
        surface.fill(selected.left, selected.top, selected.right, selected.bottom, system_color(SystemColor::highlight));
        gdi::draw_text(surface, font, selected.left, y, text.substr(start, count), system_color(SystemColor::highlight_text), &selected);
    }
    // The caret, as shown in its visible phase: one inverted column, a cell high.
    const int caret = offset(view.caret);
    for (int row = y; row < std::min<int>(y + cell, client.bottom); ++row)
        surface.set_pixel(caret, row, ~surface.pixel(caret, row) & 0x00FFFFFF);
}

void paint_check_box(gdi::Surface& surface, HWND control, const RECT& r)
{
    const text::FontSpec font = text::dialog_font();
    const int y = r.top + (r.bottom - r.top - text::metrics(font).height) / 2;
    const int top = y + (text::metrics(font).height - check_box) / 2 - 1; // one pixel above the text's middle
    const RECT box { r.left, top, r.left + check_box, top + check_box };
    sunken_edge(surface, box);
    surface.fill(box.left + client_edge, box.top + client_edge, box.right - client_edge, box.bottom - client_edge, system_color(SystemColor::window));
    if (SendMessage(control, BM_GETCHECK, 0, 0) != 0) {
        // The platform's check mark: seven bars 3 pixels high, one column each, from a pixel
        // inside the white square; their tops as measured, from 4 pixels below its top.
        constexpr int bar_height = 3;
        constexpr int bar_tops[] = { 0, 1, 1, 0, -1, -2, -3 };
        const int left = box.left + client_edge + 1;
        const int first_top = box.top + client_edge + 4;
        for (std::size_t i = 0; i < std::size(bar_tops); ++i) {
            const int x = left + static_cast<int>(i);
            surface.fill(x, first_top + bar_tops[i], x + 1, first_top + bar_tops[i] + bar_height, system_color(SystemColor::window_text));
        }
    }
    draw_caption(surface, font, box.right + check_gap, y, window_text(control), system_color(SystemColor::button_text), &r);
}

void paint_list_box(gdi::Surface& surface, HWND control, const RECT& r, bool focused)
{
    RECT client = framed_client(surface, control, r);
    const text::FontSpec font = text::dialog_font();
    const int line_height = text::metrics(font).height;
    const controls::ListBoxView view = controls::listbox_view(control);
    const int count = static_cast<int>(view.lines.size());
    if ((style_of(control) & WS_VSCROLL) != 0) {
        const RECT bar { client.right - scroll_bar, client.top, client.right, client.bottom };
        paint_vertical_scroll_bar(surface, bar, ScrollRange { count, (client.bottom - client.top) / line_height, view.top });
        client.right = bar.left;
    }
    const int selected = view.selected;
    for (int i = std::max(view.top, 0), y = client.top; i < count && y < client.bottom; ++i, y += line_height) {
        const std::string& line = view.lines[static_cast<std::size_t>(i)];
        const RECT row { client.left, y, client.right, std::min<int>(y + line_height, client.bottom) };
        COLORREF color = system_color(SystemColor::window_text);
        if (i == selected) {
            surface.fill(row.left, row.top, row.right, row.bottom, system_color(SystemColor::highlight));
            color = system_color(SystemColor::highlight_text);
        }
        gdi::draw_text(surface, font, row.left + 1, row.top, line, color, &row);
        if (i == selected && focused)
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

void paint_push_button(gdi::Surface& surface, const RECT& r, const text::FontSpec& font, const std::string& caption, bool is_default, bool focused)
{
    RECT face = r;
    surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::button_face));
    if (is_default) {
        ring(surface, r, system_color(SystemColor::window_frame), system_color(SystemColor::window_frame));
        face = inset(r, 1);
    }
    raised_edge(surface, face);
    const int x = face.left + (face.right - face.left - caption_width(font, caption)) / 2;
    const int y = face.top + (face.bottom - face.top - text::metrics(font).height) / 2;
    const RECT inside = inset(face, client_edge);
    draw_caption(surface, font, x, y, caption, system_color(SystemColor::button_text), &inside);
    if (focused)
        focus_rect(surface, inset(r, 3));
}

void paint_control(gdi::Surface& surface, HWND control, bool focused)
{
    RECT r {};
    if (!GetWindowRect(control, &r))
        return;
    if (is_window_of_class(control, "Static")) {
        paint_static(surface, control, r);
    } else if (is_window_of_class(control, "Edit")) {
        paint_edit(surface, control, r, focused);
    } else if (is_window_of_class(control, "ListBox")) {
        paint_list_box(surface, control, r, focused);
    } else if (is_window_of_class(control, "Button")) {
        switch (style_of(control) & 0x0F) {
        case BS_OWNERDRAW: paint_owner_drawn(surface, control, r); break;
        case BS_CHECKBOX:
        case BS_AUTOCHECKBOX: paint_check_box(surface, control, r); break;
        default:
            paint_push_button(surface, r, text::dialog_font(), window_text(control), (style_of(control) & 0x0F) == BS_DEFPUSHBUTTON,
                focused);
            break;
        }
    }
}

} // namespace sim::paint
