// Where the platform puts a message box and its parts: the icon, the text and the buttons,
// sized from the message font and centred on the screen. The sim shows no window for the
// box; its painting and the tests' look at the screen use this layout.
#pragma once

#include <string>
#include <vector>

#include "platform/api/types.h"
#include "platform/sim/dialog_inspect.h"

namespace sim::controls {

struct BoxButton {
    int id;
    const char* text; // as the platform labels it, with its mnemonic
};
// The buttons of a box of this MB_ type, left to right.
const std::vector<BoxButton>& box_buttons(win16::UINT type);
// The button that Enter presses (MB_DEFBUTTON2, MB_DEFBUTTON3 choose another than the first).
int default_answer(win16::UINT type);

// The ids the platform gives the box's icon and text.
constexpr int message_box_icon_id = 1088;
constexpr int message_box_text_id = 0xFFFF;

struct MessageBoxLayout {
    win16::RECT window {}; // screen pixels
    win16::RECT client {}; // screen pixels
    win16::RECT icon {}; // the rest in the client area; the icon empty for a box without one
    win16::RECT text {};
    struct Button {
        int id = 0;
        std::string text;
        win16::RECT rect {};
    };
    std::vector<Button> buttons;
};
MessageBoxLayout message_box_layout(const MessageBoxRecord& box);
// The lines of a box's text, split at its line ends.
std::vector<std::string> message_lines(const std::string& text);

} // namespace sim::controls
