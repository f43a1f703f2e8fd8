// The dialog window: a 3-pixel modal frame (light and dark shadow outside, highlight and
// shadow inside, then the face), the caption bar in the active-caption colour with its title
// in the caption text colour (the inactive ones while another window, a message box, is
// active) and the close button, and the face behind the controls (DesignPictureTest compares
// the picture with the platform's capture).
#include "platform/sim/paint/dialog_paint.h"

#include "platform/api/window.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/paint/control_paint.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/window_internal.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int frame = 3; // SM_CXDLGFRAME
constexpr int caption_bar = 18; // SM_CYCAPTION less its line
constexpr int title_indent = 2; // from the caption bar's left edge to the title
constexpr int close_width = 16; // the close button, 2 pixels inside the bar's right and top
constexpr int close_height = 14;
constexpr int close_inset = 2;

void paint_close_button(gdi::Surface& surface, const RECT& bar)
{
    const RECT button { bar.right - close_inset - close_width, bar.top + close_inset, bar.right - close_inset, bar.top + close_inset + close_height };
    surface.fill(button.left, button.top, button.right, button.bottom, system_color(SystemColor::button_face));
    ring(surface, button, system_color(SystemColor::light), system_color(SystemColor::dark_shadow));
    ring(surface, inset(button, 1), system_color(SystemColor::button_highlight), system_color(SystemColor::button_shadow));
    // Marlett's close cross, smoothed, 2 pixels less high than the button, its cell centred.
    const text::FontSpec symbols = text::marlett_font(button.bottom - button.top - 2);
    const int cell = text::metrics(symbols).height;
    const int x = button.left + (button.right - button.left - text::advance(symbols, 'r')) / 2;
    const int y = button.top + (button.bottom - button.top - cell) / 2;
    gdi::draw_smoothed_text(surface, symbols, x, y, "r", system_color(SystemColor::button_text));
}

} // namespace

void paint_window_frame(gdi::Surface& surface, const RECT& r, const std::string& title, bool active)
{
    surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::button_face));
    ring(surface, r, system_color(SystemColor::light), system_color(SystemColor::dark_shadow));
    ring(surface, inset(r, 1), system_color(SystemColor::button_highlight), system_color(SystemColor::button_shadow));
    const RECT bar { r.left + frame, r.top + frame, r.right - frame, r.top + frame + caption_bar };
    surface.fill(bar.left, bar.top, bar.right, bar.bottom, system_color(active ? SystemColor::active_caption : SystemColor::inactive_caption));
    const text::FontSpec font = text::caption_font();
    const int title_y = bar.top + (caption_bar - text::metrics(font).height + 1) / 2; // rounded down the bar
    gdi::draw_text(surface, font, bar.left + title_indent, title_y, title,
        system_color(active ? SystemColor::caption_text : SystemColor::inactive_caption_text), &bar);
    paint_close_button(surface, bar);
}

void paint_dialog(gdi::Surface& surface, HWND dialog, bool active)
{
    RECT r {};
    if (!GetWindowRect(dialog, &r))
        return;
    paint_window_frame(surface, r, window_text(dialog), active);
    for (HWND child : child_windows(dialog)) {
        if (IsWindowVisible(child))
            paint_control(surface, child, active && GetFocus() == child);
    }
}

} // namespace sim::paint
