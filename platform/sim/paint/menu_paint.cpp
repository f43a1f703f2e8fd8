// A flat menu, as the platform paints it (ScreenPictureTest.OpenCascade compares the picture
// with the platform's capture):
// - a one-pixel frame in the button-shadow colour around the menu colour;
// - the highlighted entry filled with the menu-highlight colour across the entry's rectangle
//   (the menu less 3 pixels on every side), its text and symbols in the highlight-text colour;
// - a separator as one line in the button-shadow colour, 4 pixels below its entry's top and
//   1 pixel inside the entry on both sides;
// - the caption in the menu font, its character cell centred in the entry, 17 pixels right of
//   the entry's left edge; the part after a tab starts in a column after the widest left part
//   of the menu; the mnemonic letter underlined one pixel below the baseline, one pixel less
//   than its advance wide; a grayed entry's text in mid grey, without relief;
// - the check mark: Marlett 'a' at the check-mark size, its pen at the entry's left edge;
//   the submenu arrow: Marlett's triangle '4' one pixel less high than the entry, its pen 14
//   pixels left of the entry's right edge; both cells centred in the entry.
#include "platform/sim/paint/menu_paint.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "platform/sim/gdi/text_drawing.h"
#include "platform/sim/menu_layout.h"
#include "platform/sim/paint/system_colors.h"
#include "platform/sim/text/font_engine.h"

namespace sim::paint {

using namespace win16;

namespace {

constexpr int separator_line_offset = 4; // from the separator entry's top
constexpr int separator_inset = 1; // from the entry's left and right
constexpr int text_indent = 17; // from the entry's left edge to the caption
constexpr int tab_gap = 3; // between the widest left part and the tab column
constexpr int arrow_pen = 14; // from the entry's right edge to the arrow's pen position
constexpr COLORREF grayed_text = RGB(128, 128, 128); // measured; not the gray-text system colour
constexpr unsigned char check_glyph = 'a'; // Marlett's check mark
constexpr unsigned char arrow_glyph = '4'; // Marlett's right-pointing triangle

void frame_rect(gdi::Surface& surface, const RECT& r, COLORREF color)
{
    surface.fill(r.left, r.top, r.right, r.top + 1, color);
    surface.fill(r.left, r.bottom - 1, r.right, r.bottom, color);
    surface.fill(r.left, r.top, r.left + 1, r.bottom, color);
    surface.fill(r.right - 1, r.top, r.right, r.bottom, color);
}

struct Caption {
    std::string left; // before the first tab, as shown
    std::string right; // after it
    int mnemonic = -1; // position of the underlined letter in `left`, or -1
};

Caption split_caption(const std::string& text)
{
    const base::Mnemonic read = base::read_mnemonic(text);
    Caption caption;
    caption.left = read.shown;
    caption.mnemonic = read.position;
    if (const auto tab = caption.left.find('\t'); tab != std::string::npos) {
        caption.right = caption.left.substr(tab + 1);
        caption.left.resize(tab);
    }
    if (caption.mnemonic >= static_cast<int>(caption.left.size()))
        caption.mnemonic = -1;
    return caption;
}

// A Marlett symbol with its pen at `x`, its cell centred in the entry (rounded down). The
// check mark is drawn smoothed into a one-bit bitmap on the platform: its pixels of level 3
// of 16 and more (no pixel of the mark lies at level 3 itself, so 3 and 4 cannot be told
// apart), a shape that differs from the one-bit rendering of the glyph.
void draw_symbol(gdi::Surface& surface, int x, int em_height, const RECT& entry, unsigned char symbol, COLORREF color)
{
    constexpr int check_min_level = 3;
    const text::FontSpec font = text::marlett_font(em_height);
    const int cell = text::metrics(font).height;
    const int y = entry.top + (entry.bottom - entry.top - cell + 1) / 2;
    const std::string text(1, static_cast<char>(symbol));
    if (symbol == check_glyph)
        gdi::draw_smoothed_text_solid(surface, font, x, y, text, color, check_min_level);
    else
        gdi::draw_text(surface, font, x, y, text, color);
}

} // namespace

void paint_menu(gdi::Surface& surface, const menus::MenuRecord& menu, const RECT& rect, int highlight)
{
    surface.fill(rect.left, rect.top, rect.right, rect.bottom, system_color(SystemColor::menu));
    frame_rect(surface, rect, system_color(SystemColor::button_shadow));
    const text::FontSpec font = text::menu_font();
    const text::FontMetrics& metrics = text::metrics(font);
    int widest_left = 0;
    for (const menus::MenuEntry& entry : menu.entries) {
        if (!menus::is_separator(entry))
            widest_left = std::max(widest_left, text::extent(font, split_caption(entry.text).left).width);
    }
    const RECT clip { rect.left + menu_metrics::frame, rect.top + menu_metrics::frame, rect.right - menu_metrics::frame, rect.bottom - menu_metrics::frame };
    for (std::size_t i = 0; i < menu.entries.size(); ++i) {
        const menus::MenuEntry& entry = menu.entries[i];
        const RECT r = menus::entry_rect(menu, rect, static_cast<int>(i));
        if (r.top >= clip.bottom)
            break; // cut off by a menu clamped to the screen
        if (menus::is_separator(entry)) {
            const int y = r.top + separator_line_offset;
            surface.fill(r.left + separator_inset, y, r.right - separator_inset, y + 1, system_color(SystemColor::button_shadow));
            continue;
        }
        const bool highlighted = static_cast<int>(i) == highlight;
        if (highlighted)
            surface.fill(r.left, r.top, r.right, r.bottom, system_color(SystemColor::menu_highlight));
        const COLORREF color = highlighted ? system_color(SystemColor::highlight_text)
            : menus::is_unavailable(entry) ? grayed_text
                                           : system_color(SystemColor::menu_text);
        const Caption caption = split_caption(entry.text);
        const int x = r.left + text_indent;
        const int y = r.top + (r.bottom - r.top - metrics.height) / 2;
        gdi::draw_text(surface, font, x, y, caption.left, color, &clip);
        if (!caption.right.empty())
            gdi::draw_text(surface, font, x + widest_left + tab_gap, y, caption.right, color, &clip);
        if (caption.mnemonic >= 0) {
            const int start = x + text::extent(font, std::string_view(caption.left).substr(0, static_cast<std::size_t>(caption.mnemonic))).width;
            const int width = text::advance(font, static_cast<unsigned char>(caption.left[static_cast<std::size_t>(caption.mnemonic)])) - 1;
            const int line = y + metrics.ascent + 1;
            surface.fill(start, line, std::min<int>(start + width, clip.right), line + 1, color);
        }
        if ((entry.flags & MF_CHECKED) != 0)
            draw_symbol(surface, r.left, text::menu_check_size(), r, check_glyph, color);
        if (menus::is_popup(entry))
            draw_symbol(surface, r.right - arrow_pen, r.bottom - r.top - 1, r, arrow_glyph, color);
    }
}

} // namespace sim::paint
