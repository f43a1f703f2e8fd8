// The message box's layout as the platform computes it:
// - the icon (32 x 32) at 12 pixels from the client's left; the text after another 12
//   pixels, one line per line of the message, as wide as its widest line (at least as
//   wide as the buttons less the icon's part);
// - a button is twice the widest caption and twice the cell high, at least twice as wide as
//   it is high before doubling; a third of its width between buttons; the row centred on
//   the window's width (placed in the client area, so a frame right of the middle);
// - icon and text centred in a band 16 pixels higher than the taller of the two, the
//   buttons under that band, 8 pixels of margin below them;
// - the window that holds this client area with the dialog frame and caption, centred on
//   the screen (rounded up and left).
// Texts are not wrapped: the control's messages fit one line.
#include "platform/sim/messagebox_layout.h"

#include <algorithm>

#include "platform/api/window.h"
#include "platform/sim/paint/drawing.h"
#include "platform/sim/sim.h"
#include "platform/sim/text/font_engine.h"

namespace sim::controls {

using namespace win16;

namespace {

constexpr int icon_left = 12; // the icon's place in the box's template
constexpr int icon_size = 32; // SM_CXICON
constexpr int band_margin = 16; // added to the icon's or the text's height
constexpr int bottom_margin = 8;
constexpr UINT icon_mask = 0x00F0; // MB_ICONHAND ... MB_ICONASTERISK

} // namespace

std::vector<std::string> message_lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = text.find('\n', start);
        std::string line = text.substr(start, end == std::string::npos ? std::string::npos : end - start);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
        if (end == std::string::npos)
            return lines;
        start = end + 1;
    }
}

MessageBoxLayout message_box_layout(const MessageBoxRecord& box)
{
    const text::FontSpec font = text::message_font();
    const int cell = text::metrics(font).height;
    MessageBoxLayout layout;
    const int icon = (box.type & icon_mask) != 0 ? icon_size : 0;

    const std::vector<BoxButton>& buttons = box_buttons(box.type);
    int button_width = 1;
    int button_height = 1;
    for (const BoxButton& button : buttons) {
        button_width = std::max(button_width, paint::caption_width(font, button.text));
        button_height = std::max(button_height, cell);
    }
    button_width = 2 * std::max(button_width, 2 * button_height);
    button_height *= 2;
    const int button_gap = button_width / 3;
    const int count = static_cast<int>(buttons.size());

    int text_width = 0;
    const std::vector<std::string> lines = message_lines(box.text);
    for (const std::string& line : lines)
        text_width = std::max(text_width, text::extent(font, line).width);
    const int text_height = static_cast<int>(lines.size()) * cell;
    const int text_left = icon_left + (icon != 0 ? icon_left + icon : 0);
    text_width = std::max((button_width + button_gap) * count + button_gap - text_left, text_width);

    const int band = band_margin + std::max(icon, text_height);
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    const int client_width = text_left + text_width + icon_left;
    const int client_height = bottom_margin + band + button_height;
    const int width = client_width + 2 * frame;
    const int height = client_height + 2 * frame + GetSystemMetrics(SM_CYCAPTION);
    const int left = (screen_width() - width) / 2;
    const int top = (screen_height() - height) / 2;
    layout.window = { left, top, left + width, top + height };
    layout.client = { left + frame, top + height - frame - client_height, left + frame + client_width, top + height - frame };
    layout.icon = { icon_left, (band - icon) / 2, icon_left + icon, (band - icon) / 2 + icon };
    layout.text = { text_left, (band - text_height) / 2, text_left + text_width, (band - text_height) / 2 + text_height };
    // Centred on the window's width, not the client's: the row stands a frame right of the middle.
    int x = (width - (button_width + button_gap) * count + button_gap) / 2;
    for (const BoxButton& button : buttons) {
        layout.buttons.push_back({ button.id, button.text, { x, band, x + button_width, band + button_height } });
        x += button_width + button_gap;
    }
    return layout;
}

} // namespace sim::controls
