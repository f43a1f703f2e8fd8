// A flat menu: a one-pixel frame in the button-shadow colour around the menu colour; the
// highlighted entry filled with the menu-highlight colour across the entry's rectangle (the
// menu less 3 pixels on every side); a separator as one line in the button-shadow colour,
// 4 pixels below its entry's top and 1 pixel inside the entry on both sides.
#include "platform/sim/paint/menu_paint.h"

#include "platform/sim/menu_layout.h"
#include "platform/sim/paint/system_colors.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int separator_line_offset = 4;  // from the separator entry's top
constexpr int separator_inset = 1;  // from the entry's left and right

void frame_rect(gdi::Surface& surface, const RECT& r, COLORREF color)
{
    surface.fill(r.left, r.top, r.right, r.top + 1, color);
    surface.fill(r.left, r.bottom - 1, r.right, r.bottom, color);
    surface.fill(r.left, r.top, r.left + 1, r.bottom, color);
    surface.fill(r.right - 1, r.top, r.right, r.bottom, color);
}

} // namespace

void paint_menu(gdi::Surface& surface, const menus::MenuRecord& menu, const RECT& rect, int highlight)
{
    surface.fill(rect.left, rect.top, rect.right, rect.bottom, system_color(SystemColor::menu));
    frame_rect(surface, rect, system_color(SystemColor::button_shadow));
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const menus::MenuEntry& entry = menu.entries[i];
        const RECT r = menus::entry_rect(menu, rect, static_cast<int>(i));
        if (r.top >= rect.bottom - menu_metrics::frame)
            break;  // cut off by a menu clamped to the screen
        if (menus::is_separator(entry)) {
            const int y = r.top + separator_line_offset;
            surface.fill(r.left + separator_inset, y, r.right - separator_inset, y + 1, system_color(SystemColor::button_shadow));
            continue;
        }
        if (static_cast<int>(i) == highlight)
            surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::menu_highlight));
    }
}

} // namespace sim::paint
