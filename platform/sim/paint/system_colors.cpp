// The colour table of the platform's default setup, one row per index that the platform
// answers (tests/conformance/platform/system_colors.txt holds what it answered).
#include "platform/sim/paint/system_colors.h"

namespace sim::paint {

namespace {

// Pairs each system colour index with its fixed colour, for a lookup that compares indices row by
// row. The table is constant and shared by the sim's painters, so a colour changed here changes
// every place that paints with that index.
struct Row {
    SystemColor index;
    win16::COLORREF color;
};

// Rows are found by their index and not by their position, so their order is free. Each enumerator
// of SystemColor has one row; a new one needs its own row here, or it reads as 0.
constexpr Row s_colors[] = {
    { SystemColor::scroll_bar, win16::RGB(255, 255, 255) },
    { SystemColor::background, win16::RGB(37, 111, 149) },
    { SystemColor::active_caption, win16::RGB(50, 150, 250) },
    { SystemColor::inactive_caption, win16::RGB(128, 128, 128) },
    { SystemColor::menu, win16::RGB(255, 255, 255) },
    { SystemColor::window, win16::RGB(255, 255, 255) },
    { SystemColor::window_frame, win16::RGB(158, 158, 158) },
    { SystemColor::menu_text, win16::RGB(0, 0, 0) },
    { SystemColor::window_text, win16::RGB(0, 0, 0) },
    { SystemColor::caption_text, win16::RGB(0, 0, 0) },
    { SystemColor::active_border, win16::RGB(255, 255, 255) },
    { SystemColor::inactive_border, win16::RGB(255, 255, 255) },
    { SystemColor::app_workspace, win16::RGB(128, 128, 128) },
    { SystemColor::highlight, win16::RGB(48, 150, 250) },
    { SystemColor::highlight_text, win16::RGB(255, 255, 255) },
    { SystemColor::button_face, win16::RGB(245, 245, 245) },
    { SystemColor::button_shadow, win16::RGB(166, 166, 166) },
    { SystemColor::gray_text, win16::RGB(166, 166, 166) },
    { SystemColor::button_text, win16::RGB(0, 0, 0) },
    { SystemColor::inactive_caption_text, win16::RGB(200, 200, 200) },
    { SystemColor::button_highlight, win16::RGB(255, 255, 255) },
    { SystemColor::dark_shadow, win16::RGB(106, 106, 106) },
    { SystemColor::light, win16::RGB(227, 227, 227) },
    { SystemColor::info_text, win16::RGB(0, 0, 0) },
    { SystemColor::info_background, win16::RGB(255, 255, 255) },
    { SystemColor::unnamed, win16::RGB(255, 255, 255) },
    { SystemColor::hot_light, win16::RGB(224, 224, 224) },
    { SystemColor::gradient_active_caption, win16::RGB(50, 150, 250) },
    { SystemColor::gradient_inactive_caption, win16::RGB(128, 128, 128) },
    { SystemColor::menu_highlight, win16::RGB(48, 150, 250) },
    { SystemColor::menu_bar, win16::RGB(255, 255, 255) },
};

} // namespace

// Scans from the top and returns the first row that matches, so a second row for the same index
// would have no effect.
win16::COLORREF system_color(SystemColor index)
{
    for (const Row& row : s_colors) {
        if (row.index == index)
            return row.color;
    }
    // An index without a row gives 0, the same value as black, so a caller can't tell the two
    // apart. This can be reached because sim::system_color casts a plain int to the enum.
    return 0;
}

} // namespace sim::paint
