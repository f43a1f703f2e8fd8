// A message box where its layout puts it (platform/sim/messagebox_layout.cpp): the dialog
// frame with the caption in the active colours; on the face the icon, the text in the
// message font, black, one line per line of the message; the buttons, the default one
// framed and focused. The icon is the sim's own drawing of the platform's picture: a red
// disc with a white cross for the stop icon, not the platform's shaded picture.
#include "platform/sim/paint/message_box_paint.h"

#include <algorithm>

#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/messagebox_layout.h"
#include "platform/sim/paint/control_paint.h"
#include "platform/sim/paint/dialog_paint.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

using namespace win16;

namespace {

// A disc filling the icon's square, a cross of two 3-pixel strokes inside it.
void paint_icon(gdi::Surface& surface, const RECT& r)
{
    constexpr COLORREF disc = RGB(196, 32, 24);
    constexpr COLORREF cross = RGB(255, 255, 255);
    const int size = r.right - r.left;
    const int centre2 = size - 1; // the centre, doubled
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const int dx = 2 * x - centre2;
            const int dy = 2 * y - centre2;
            if (dx * dx + dy * dy > size * size)
                continue;
            const bool on_cross = std::abs(std::abs(dx) - std::abs(dy)) <= 3 && std::abs(dx) < size / 2;
            surface.set_pixel(r.left + x, r.top + y, on_cross ? cross : disc);
        }
    }
}

RECT moved(const RECT& r, const RECT& client) { return { client.left + r.left, client.top + r.top, client.left + r.right, client.top + r.bottom }; }

} // namespace

void paint_message_box(gdi::Surface& surface, const MessageBoxRecord& box)
{
    const controls::MessageBoxLayout layout = controls::message_box_layout(box);
    paint_window_frame(surface, layout.window, box.caption, true);
    if (layout.icon.right > layout.icon.left)
        paint_icon(surface, moved(layout.icon, layout.client));
    const text::FontSpec font = text::message_font();
    const RECT text = moved(layout.text, layout.client);
    int y = text.top;
    for (const std::string& line : controls::message_lines(box.text)) {
        gdi::draw_text(surface, font, text.left, y, line, system_color(SystemColor::window_text), &text);
        y += text::metrics(font).height;
    }
    const int pressed_by_enter = controls::default_answer(box.type);
    for (const controls::MessageBoxLayout::Button& button : layout.buttons) {
        const bool is_default = button.id == pressed_by_enter;
        paint_push_button(surface, moved(button.rect, layout.client), font, button.text, is_default, is_default);
    }
}

} // namespace sim::paint
