// A message box where its layout puts it (platform/sim/messagebox_layout.cpp): the dialog
// frame with the caption in the active colours; on the face the icon, the text in the
// message font, black, one line per line of the message; the buttons, the default one
// framed and focused. Every kind of icon shows the platform's stop icon: the only one the
// control's boxes ask for (MB_ICONHAND), and the only one captured.
#include "platform/sim/paint/message_box_paint.h"

#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/messagebox_layout.h"
#include "platform/sim/paint/control_paint.h"
#include "platform/sim/paint/window_frame_paint.h"
#include "platform/sim/paint/icons.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

using namespace win16;

namespace {

RECT moved(const RECT& r, const RECT& client) { return { client.left + r.left, client.top + r.top, client.left + r.right, client.top + r.bottom }; }

} // namespace

void paint_message_box(gdi::Surface& surface, const MessageBoxRecord& box)
{
    const controls::MessageBoxLayout layout = controls::message_box_layout(box);
    paint_window_frame(surface, layout.window, box.caption, true, FrameKind::dialog);
    if (layout.icon.right > layout.icon.left)
        paint_stop_icon(surface, layout.client.left + layout.icon.left, layout.client.top + layout.icon.top);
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
