// The platform's system colours (GetSysColor) in its default setup, as the sim paints with
// them (SystemColors.EveryIndexAnswersThePlatformsColour compares them with the platform's).
#pragma once

#include "platform/api/types.h"

namespace sim::paint {

// Indices as the platform numbers them.
enum class SystemColor {
    scroll_bar = 0,
    background = 1, // the desktop
    active_caption = 2,
    inactive_caption = 3,
    menu = 4,
    window = 5,
    window_frame = 6,
    menu_text = 7,
    window_text = 8,
    caption_text = 9,
    active_border = 10,
    inactive_border = 11,
    app_workspace = 12,
    highlight = 13,
    highlight_text = 14,
    button_face = 15,
    button_shadow = 16,
    gray_text = 17,
    button_text = 18,
    inactive_caption_text = 19,
    button_highlight = 20,
    dark_shadow = 21,
    light = 22,
    info_text = 23,
    info_background = 24,
    unnamed = 25, // answered all the same, used by nothing
    hot_light = 26,
    gradient_active_caption = 27,
    gradient_inactive_caption = 28,
    menu_highlight = 29,
    menu_bar = 30,
};

win16::COLORREF system_color(SystemColor index);

} // namespace sim::paint
