// Menu sizes from the captions, and the placement of a cascade on the virtual screen.
#include <algorithm>

#include "base/text.h"
#include "platform/sim/menu_layout.h"
#include "platform/sim/sim.h"
#include "platform/sim/text/font_engine.h"

namespace sim::menus {

using namespace win16;
using namespace menu_metrics;

namespace {

RECT rect_at(int left, int top, MenuSize size) { return RECT { left, top, left + size.width, top + size.height }; }

// Cuts a menu taller than the screen to it.
void clamp_height(CascadePlacement& placement)
{
    const int screen = screen_height();
    if (placement.rect.bottom - placement.rect.top > screen) {
        // On a screen 480 high, a menu of 600 at y 100 becomes 0 to 480; left and right are
        // untouched.
        placement.rect.top = 0;
        placement.rect.bottom = screen;
        placement.clamped = true;
    }
}

// Shifts a rectangle that crosses a screen edge to touch it, the left and top edges winning.
bool shift_onto_screen(RECT& rect)
{
    const RECT before = rect;
    const int width = rect.right - rect.left;
    const int height = rect.bottom - rect.top;
    // The right edge is handled before the left, so a rectangle too wide for the screen ends at 0
    // and runs over on the right: 700 wide on a screen of 640 goes to -60, then to 0. The size
    // never changes.
    if (rect.right > screen_width())
        rect.left = screen_width() - width;
    if (rect.left < 0)
        rect.left = 0;
    if (rect.bottom > screen_height())
        rect.top = screen_height() - height;
    if (rect.top < 0)
        rect.top = 0;
    rect.right = rect.left + width;
    rect.bottom = rect.top + height;
    return rect.left != before.left || rect.top != before.top;
}

} // namespace

int entry_height(const MenuEntry& entry) { return is_separator(entry) ? separator_height : menu_entry_height(); }

namespace {

// The width of one part of a caption (the whole of it, or a side of its tab) as the platform
// measures it: without its '&' markers, but with a lone '&' at its end measured as an
// ampersand; an empty side of a tab measures empty_part_width (MenuGeometryTest).
int part_width(const text::FontSpec& font, std::string_view part, bool beside_a_tab)
{
    if (part.empty())
        return beside_a_tab ? empty_part_width : 0;
    const base::Mnemonic read = base::read_mnemonic(part);
    return text::extent(font, read.trailing_marker ? read.shown + '&' : read.shown).width;
}

} // namespace

MenuColumns columns_of(const MenuRecord& menu)
{
    const text::FontSpec font = text::menu_font();
    const int average = menu_average_char_width();
    bool tabbed = false;
    bool only_separators = true;
    int widest_left = 0;
    int widest_right = 0;
    for (const MenuEntry& entry : menu.entries) {
        if (is_separator(entry))
            continue;
        only_separators = false;
        const std::string_view text = entry.text;
        const std::size_t tab = text.find('\t');
        widest_left = std::max(widest_left, part_width(font, text.substr(0, tab), tab != std::string_view::npos));
        if (tab != std::string_view::npos) {
            tabbed = true;
            widest_right = std::max(widest_right, part_width(font, text.substr(tab + 1), true));
        }
    }
    MenuColumns columns;
    columns.text_left = frame + text::menu_check_size() + check_gap + average;
    columns.tab_left = columns.text_left + widest_left + average;
    // The right parts' column and the gap before it only when some caption has a tab.
    const int right_part = tabbed ? average + widest_right : 0;
    columns.width = only_separators && !menu.entries.empty()
        ? separators_only_width
        : columns.text_left + widest_left + right_part + text_gap + arrow_column + frame;
    return columns;
}

MenuSize size_of(const MenuRecord& menu)
{
    // The frame counts at top and bottom: with entries of 17, three entries and a separator make 6
    // + 51 + 9 = 66.
    int height = 2 * frame;
    for (const MenuEntry& entry : menu.entries)
        height += entry_height(entry);
    return MenuSize { columns_of(menu).width, height };
}

CascadePlacement place_top_menu(HMENU menu, MenuSize size, int x, int y, UINT flags)
{
    // TPM_RIGHTALIGN puts the point at the right edge, TPM_CENTERALIGN in the middle
    // (PopupTest.TopMenuPlacement).
    int left = x;
    if (flags & TPM_RIGHTALIGN)
        left -= size.width;
    if (flags & TPM_CENTERALIGN)
        left -= size.width / 2;

    CascadePlacement placement;
    placement.menu = menu;
    placement.rect = rect_at(left, y, size);
    // Cut to the screen before shifting: a menu that is too tall then already stands at 0 and
    // needs no vertical shift, so shifted reports only a real move.
    clamp_height(placement);
    placement.shifted = shift_onto_screen(placement.rect);
    return placement;
}

CascadePlacement place_submenu(HMENU menu, MenuSize size, const RECT& parent, const RECT& entry)
{
    CascadePlacement placement;
    placement.menu = menu;
    int left = parent.right - submenu_overlap;
    // Less the frame, so that the submenu's first entry lines up with the parent entry it opens
    // from.
    int top = entry.top - frame;
    if (left + size.width > screen_width()) {
        // Opens to the left instead, unless that would cross the left edge.
        const int flipped = parent.left + flipped_overlap - size.width;
        // For a parent at left 300 and a width of 120 this is 183, which puts the submenu's right
        // edge at 303. A negative result keeps the right-hand position, and the shift at the end
        // brings it back onto the screen.
        if (flipped >= 0) {
            left = flipped;
            placement.flipped_left = true;
        }
    }
    if (top + size.height > screen_height()) {
        // Lines up the last entry with the parent entry instead. On a screen 480 high, an entry
        // from 450 to 467 and a submenu 108 high give a top of 447, which would end at 555;
        // raised, it stands from 362 to 470.
        const int raised = entry.bottom + frame - size.height;
        if (raised >= 0) {
            top = raised;
            placement.moved_up = true;
        }
    }
    placement.rect = rect_at(left, top, size);
    clamp_height(placement);
    placement.shifted = shift_onto_screen(placement.rect);
    return placement;
}

RECT entry_rect(const MenuRecord& menu, const RECT& menu_rect, int index)
{
    // Adds up the heights above the index, since separators are lower than entries. The index must
    // not be negative; one past the end gives a rectangle of no height below the last entry. The
    // menu's bottom is not consulted, so entries of a menu cut to the screen can lie below it.
    int top = menu_rect.top + frame;
    for (int i = 0; i < index && i < static_cast<int>(menu.entries.size()); ++i)
        top += entry_height(menu.entries[static_cast<std::size_t>(i)]);
    const int height = index < static_cast<int>(menu.entries.size()) ? entry_height(menu.entries[static_cast<std::size_t>(index)]) : 0;
    return RECT { menu_rect.left + frame, top, menu_rect.right - frame, top + height };
}

int entry_at_point(const MenuRecord& menu, const RECT& menu_rect, int x, int y)
{
    const RECT inside { menu_rect.left + frame, menu_rect.top + frame, menu_rect.right - frame, menu_rect.bottom - frame };
    if (!contains(inside, x, y))
        return -1;
    int top = inside.top;
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const int bottom = top + entry_height(menu.entries[i]);
        // The point is already known to be below the inner top, so comparing bottoms is enough. A
        // bottom belongs to the next entry: in a menu at top 100 with entries of 17, y 119 is
        // entry 0 and y 120 is entry 1. A separator's index is returned as well.
        if (y < bottom)
            return static_cast<int>(i);
        top = bottom;
    }
    // Reached only when the rectangle is taller than its entries need.
    return -1;
}

} // namespace sim::menus

namespace sim {

int menu_entry_height() { return text::metrics(text::menu_font()).height + 4; }

int menu_average_char_width()
{
    int sum = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        sum += text::advance(text::menu_font(), c) + text::advance(text::menu_font(), static_cast<unsigned char>(c - 'a' + 'A'));
    // Rounds sum / 52 to the nearest whole number in integers: a sum of 300 gives 11, then 12 / 2
    // = 6 (the mean is 5.77); 280 gives 10, then 11 / 2 = 5 (5.38).
    return (sum / 26 + 1) / 2;
}

MenuColumns menu_columns(win16::HMENU menu)
{
    const menus::MenuRecord* record = menus::find_menu(menu);
    return record ? menus::columns_of(*record) : MenuColumns {};
}

MenuSize menu_size(win16::HMENU menu)
{
    const menus::MenuRecord* record = menus::find_menu(menu);
    // A dead handle gives 0 by 0, while a live menu without entries still has its frame, 6 high.
    return record ? menus::size_of(*record) : MenuSize {};
}

} // namespace sim
