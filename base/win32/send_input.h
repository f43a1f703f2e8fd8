// Input as a user makes it, through SendInput (Win32 builds only): the Wine test support and
// the demo drive real windows with it. No waiting here; callers let the system catch up.
#pragma once

#include <cstdint>

#include "base/key_stroke.h"

namespace base {

enum class MouseEvent { move,
    left_down,
    left_up,
    right_down,
    right_up };
// A mouse event at a screen point. Every event carries its absolute position: a button
// event without one lands where the system last saw the pointer, which SetCursorPos does not
// always update in time.
void send_mouse(int x, int y, MouseEvent event);

// One key going down or up, by virtual-key number.
void send_key(std::uint16_t virtual_key, bool up);

struct Modifiers {
    bool shift = false;
    bool control = false;
    bool alt = false;
};
// A key pressed and released with the modifiers held around it.
void tap_key(std::uint16_t virtual_key, Modifiers modifiers = {});

// The keyboard layout's key for a character, with the modifiers the layout needs for it
// added to `held`. False when the layout has no key for it.
bool send_character(char character, Modifiers held = {});

// The key stroke as the keyboard makes it. A letter or digit is its own key (Alt+C is Alt
// and the C key, Shift not held); another character is the keyboard layout's key for it,
// with the modifiers the layout needs. False when the layout has no key for the character.
bool send_key_stroke(const KeyStroke& stroke);

} // namespace base
