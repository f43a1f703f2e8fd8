// SendInput for mouse and keyboard events.
#include "base/win32/send_input.h"

#ifndef NOMINMAX
#define NOMINMAX
#endif
#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#include <windows.h>

#include <cctype>

namespace base {

// Key strokes carry the system's virtual-key numbers.
static_assert(static_cast<int>(KeyCode::backspace) == VK_BACK && static_cast<int>(KeyCode::tab) == VK_TAB
    && static_cast<int>(KeyCode::enter) == VK_RETURN && static_cast<int>(KeyCode::escape) == VK_ESCAPE
    && static_cast<int>(KeyCode::space) == VK_SPACE && static_cast<int>(KeyCode::end) == VK_END
    && static_cast<int>(KeyCode::home) == VK_HOME && static_cast<int>(KeyCode::left) == VK_LEFT
    && static_cast<int>(KeyCode::up) == VK_UP && static_cast<int>(KeyCode::right) == VK_RIGHT
    && static_cast<int>(KeyCode::down) == VK_DOWN && static_cast<int>(KeyCode::del) == VK_DELETE
    && static_cast<int>(KeyCode::f4) == VK_F4);

void send_mouse(int x, int y, MouseEvent event)
{
    // Indexed by the value of MouseEvent, so the order here must follow that enum; a plain move
    // adds no button flag.
    static constexpr DWORD flags[] = { 0, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, MOUSEEVENTF_RIGHTDOWN, MOUSEEVENTF_RIGHTUP };
    const int width = ::GetSystemMetrics(SM_CXSCREEN);
    const int height = ::GetSystemMetrics(SM_CYSCREEN);
    INPUT input {};
    input.type = INPUT_MOUSE;
    // MOUSEEVENTF_ABSOLUTE counts 0 to 65535 across the primary screen. The last pixel must land
    // on the end of that range: at width 1920, x = 1919 gives (125761665 + 960) / 1919 = 65535.
    // Adding half the width rounds instead of truncating.
    input.mi.dx = static_cast<LONG>((x * 65535LL + width / 2) / (width - 1));
    input.mi.dy = static_cast<LONG>((y * 65535LL + height / 2) / (height - 1));
    input.mi.dwFlags = flags[static_cast<int>(event)] | MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
    ::SendInput(1, &input, sizeof input);
}

void send_key(std::uint16_t virtual_key, bool up)
{
    INPUT input {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = virtual_key;
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    ::SendInput(1, &input, sizeof input);
}

// Modifiers go down as Shift, Control, Alt and come up in reverse, so both halves of the key's tap
// fall while they are held.
void tap_key(std::uint16_t virtual_key, Modifiers modifiers)
{
    if (modifiers.shift)
        send_key(VK_SHIFT, false);
    if (modifiers.control)
        send_key(VK_CONTROL, false);
    if (modifiers.alt)
        send_key(VK_MENU, false);
    send_key(virtual_key, false);
    send_key(virtual_key, true);
    if (modifiers.alt)
        send_key(VK_MENU, true);
    if (modifiers.control)
        send_key(VK_CONTROL, true);
    if (modifiers.shift)
        send_key(VK_SHIFT, true);
}

bool send_character(char character, Modifiers held)
{
    SHORT scan = ::VkKeyScanA(character);
    if (scan == -1)
        return false;
    // The high byte is the shift state the layout needs (1 Shift, 2 Control, 4 Alt), the low byte
    // the virtual key. On a US layout '!' answers 0x0131: the 1 key with Shift.
    const int state = (scan >> 8) & 0xFF;
    held.shift = held.shift || (state & 1) != 0;
    held.control = held.control || (state & 2) != 0;
    held.alt = held.alt || (state & 4) != 0;
    tap_key(static_cast<std::uint16_t>(scan & 0xFF), held);
    return true;
}

bool send_key_stroke(const KeyStroke& stroke)
{
    Modifiers modifiers { stroke.shift, false, stroke.alt };
    // A named key goes out by its code alone; the stroke's character plays no part.
    if (stroke.key != KeyCode::none) {
        tap_key(static_cast<std::uint16_t>(stroke.key), modifiers);
        return true;
    }
    // std::isalnum and std::toupper are undefined for negative values, which a plain char above
    // 0x7F may have.
    const unsigned char character = static_cast<unsigned char>(stroke.character);
    if (std::isalnum(character)) {
        // Letters and digits have their upper-case ASCII code as virtual key, so 'c' and 'C' both
        // send 0x43, and Shift comes from the stroke alone.
        tap_key(static_cast<std::uint16_t>(std::toupper(character)), modifiers);
        return true;
    }
    return send_character(stroke.character, modifiers);
}

} // namespace base
