// The screen in pixels: the desktop in its system colour, the visible overlapped windows and
// dialogs (the active one with the active caption), the message box shown now over them, then the open menus, top
// menu first, so that each submenu lies over its parent as on the platform.
#include <vector>

#include "platform/sim/menu_model.h"
#include "platform/api/window.h"
#include "platform/sim/paint/dialog_paint.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/paint/menu_paint.h"
#include "platform/sim/paint/message_box_paint.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/screen_inspect.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim {

namespace {

struct MenuView {
    menus::MenuRecord menu;
    win16::RECT rect {};
    int highlight = -1;
};

PixelImage paint_screen(const std::vector<MenuView>& menus)
{
    gdi::Surface surface(screen_width(), screen_height(), paint::system_color(paint::SystemColor::background));
    // The visible dialogs, the last created on top.
    const MessageBoxRecord* box = open_message_box();
    for (win16::HWND window : child_windows(nullptr)) {
        if (!win16::IsWindowVisible(window))
            continue;
        const bool active = box == nullptr && window == active_window();
        if (is_window_of_class(window, "#32770"))
            paint::paint_dialog(surface, window, active);
        else if ((static_cast<win16::DWORD>(win16::GetWindowLong(window, win16::GWL_STYLE)) & win16::WS_OVERLAPPEDWINDOW) == win16::WS_OVERLAPPEDWINDOW)
            paint::paint_overlapped_window(surface, window, active);
    }
    if (box != nullptr)
        paint::paint_message_box(surface, *box);
    for (const MenuView& view : menus)
        paint::paint_menu(surface, view.menu, view.rect, view.highlight);
    return PixelImage { surface.width(), surface.height(), surface.pixels() };
}

} // namespace

PixelImage screen_pixels()
{
    const std::vector<CascadePlacement> placement = open_menu_placement();
    const std::vector<int> highlights = open_menu_highlights();
    std::vector<MenuView> views;
    for (std::size_t i = 0; i < placement.size(); ++i) {
        if (const menus::MenuRecord* record = menus::find_menu(placement[i].menu))
            views.push_back({ *record, placement[i].rect, i < highlights.size() ? highlights[i] : -1 });
    }
    return paint_screen(views);
}

win16::COLORREF system_color(int index) { return paint::system_color(static_cast<paint::SystemColor>(index)); }

PixelImage screen_pixels(const TrackRecord& record)
{
    std::vector<MenuView> views;
    for (std::size_t i = 0; i < record.placement.size() && i < record.items.size(); ++i) {
        MenuView& view = views.emplace_back();
        for (const MenuTreeItem& item : record.items[i])
            view.menu.entries.push_back({ item.flags, item.id, nullptr, item.text });
        view.rect = record.placement[i].rect;
        view.highlight = i < record.highlights.size() ? record.highlights[i] : -1;
    }
    return paint_screen(views);
}

} // namespace sim
