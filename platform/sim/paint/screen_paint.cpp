// The screen in pixels: the desktop in its system colour, then the open menus, top menu
// first, so that each submenu lies over its parent as on the platform.
#include <vector>

#include "platform/sim/menu_model.h"
#include "platform/sim/paint/menu_paint.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/screen_inspect.h"
#include "platform/sim/sim.h"

namespace sim {

namespace {

PixelImage paint_screen(const std::vector<CascadePlacement>& menus, const std::vector<int>& highlights)
{
    gdi::Surface surface(screen_width(), screen_height(), paint::system_color(paint::SystemColor::background));
    for (std::size_t i = 0; i < menus.size(); ++i) {
        const menus::MenuRecord* record = menus::find_menu(menus[i].menu);
        if (record == nullptr)
            continue;  // destroyed since
        paint::paint_menu(surface, *record, menus[i].rect, i < highlights.size() ? highlights[i] : -1);
    }
    return PixelImage { surface.width(), surface.height(), surface.pixels() };
}

} // namespace

PixelImage screen_pixels() { return paint_screen(open_menu_placement(), open_menu_highlights()); }

PixelImage screen_pixels(const TrackRecord& record) { return paint_screen(record.placement, record.highlights); }

} // namespace sim
