// The window frames of the platform's default look:
// - the frame: light and dark shadow outside, highlight and shadow inside; a sizing frame
//   has one more ring in the border colour; then a ring of the face;
// - the caption bar (18 pixels, then a line of the face) in the active or inactive caption
//   colour; a sizing window's small icon 2 pixels in and 1 down, the title in bold Tahoma
//   2 pixels after it (or after the bar's left edge), in the caption-text colour;
// - the caption buttons (16 x 14, raised), 2 pixels inside the bar's right and top: close,
//   then 2 pixels to its left maximise, and against that minimise; their Marlett symbols
//   (r, 1, 0) smoothed, 2 pixels less high than the button, their cells centred.
#include "platform/sim/paint/window_frame_paint.h"

#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/paint/icons.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int caption_bar = 18; // SM_CYCAPTION less its line
constexpr int title_indent = 2; // from the caption bar's left edge, or the icon, to the title
constexpr int icon_indent = 2; // from the caption bar's left edge to the small icon
constexpr int button_width = 16;
constexpr int button_height = 14;
constexpr int button_inset = 2; // from the bar's right and top
constexpr int close_gap = 2; // between the close button and the one to its left
constexpr char close_symbol = 'r';
constexpr char maximise_symbol = '1';
constexpr char minimise_symbol = '0';

int frame_width(FrameKind kind) { return kind == FrameKind::sizing ? 4 : 3; } // SM_CXFRAME, SM_CXDLGFRAME

void paint_caption_button(gdi::Surface& surface, int right, int top, char symbol)
{
    const RECT button { right - button_width, top, right, top + button_height };
    surface.fill(button.left, button.top, button.right, button.bottom, system_color(SystemColor::button_face));
    ring(surface, button, system_color(SystemColor::light), system_color(SystemColor::dark_shadow));
    ring(surface, inset(button, 1), system_color(SystemColor::button_highlight), system_color(SystemColor::button_shadow));
    const text::FontSpec symbols = text::marlett_font(button_height - 2);
    const int x = button.left + (button_width - text::advance(symbols, static_cast<unsigned char>(symbol))) / 2;
    const int y = button.top + (button_height - text::metrics(symbols).height) / 2;
    gdi::draw_smoothed_text(surface, symbols, x, y, std::string(1, symbol), system_color(SystemColor::button_text));
}

} // namespace

void paint_window_frame(gdi::Surface& surface, const RECT& r, const std::string& title, bool active, FrameKind kind)
{
    surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::button_face));
    ring(surface, r, system_color(SystemColor::light), system_color(SystemColor::dark_shadow));
    ring(surface, inset(r, 1), system_color(SystemColor::button_highlight), system_color(SystemColor::button_shadow));
    if (kind == FrameKind::sizing) {
        const COLORREF border = system_color(active ? SystemColor::active_border : SystemColor::inactive_border);
        ring(surface, inset(r, 2), border, border);
    }
    const int frame = frame_width(kind);
    const RECT bar { r.left + frame, r.top + frame, r.right - frame, r.top + frame + caption_bar };
    surface.fill(bar.left, bar.top, bar.right, bar.bottom, system_color(active ? SystemColor::active_caption : SystemColor::inactive_caption));
    int title_x = bar.left + title_indent;
    if (kind == FrameKind::sizing) {
        paint_small_application_icon(surface, bar.left + icon_indent, bar.top + (caption_bar - small_icon_size) / 2);
        title_x = bar.left + icon_indent + small_icon_size + title_indent;
    }
    const text::FontSpec font = text::caption_font();
    const int title_y = bar.top + (caption_bar - text::metrics(font).height + 1) / 2; // rounded down the bar
    gdi::draw_text(surface, font, title_x, title_y, title, system_color(active ? SystemColor::caption_text : SystemColor::inactive_caption_text),
        &bar);
    const int right = bar.right - button_inset;
    const int top = bar.top + button_inset;
    paint_caption_button(surface, right, top, close_symbol);
    if (kind == FrameKind::sizing) {
        paint_caption_button(surface, right - button_width - close_gap, top, maximise_symbol);
        paint_caption_button(surface, right - 2 * button_width - close_gap, top, minimise_symbol);
    }
}

} // namespace sim::paint
