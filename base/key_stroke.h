// Key strokes: the one table of key names ("Enter", "Shift+Tab", "Alt+C", "a") and the
// stroke a name stands for. A name is parsed once, where it is written: a literal at
// compile time (an unknown one does not compile), a script's word at run time through
// parse_key_stroke().
//
// Names are compared without regard to case. A name is "Modifier+" any number of times
// (Shift, Alt), then a key of the table or one printable character. "Close" is the system
// menu's Close, which the platform also gives Alt+F4.
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "base/text.h"

namespace base {

// Keys by the platform's virtual-key numbers, the same on every backend (the window
// systems pin them against their own constants).
enum class KeyCode : std::uint16_t {
    none = 0, // a character key: the stroke's `character`
    backspace = 0x08,
    tab = 0x09,
    enter = 0x0D,
    escape = 0x1B,
    space = 0x20,
    end = 0x23,
    home = 0x24,
    left = 0x25,
    up = 0x26,
    right = 0x27,
    down = 0x28,
    del = 0x2E,
    f4 = 0x73,
};

struct KeyStroke {
    KeyCode key = KeyCode::none;
    char character = 0; // what the key types (the WM_CHAR), or the character of a character key
    bool shift = false;
    bool alt = false;

    constexpr KeyStroke() = default;
    constexpr KeyStroke(KeyCode key, char character, bool shift = false, bool alt = false)
        : key(key)
        , character(character)
        , shift(shift)
        , alt(alt)
    {
    }
    // A key name written in the source; one that is not in the table does not compile.
    consteval KeyStroke(const char* name);

    // A named key with no modifier held.
    constexpr bool is(KeyCode code) const { return key == code && !shift && !alt; }
    // Alt+F4 (or "Close"): the system menu's Close.
    constexpr bool is_close() const { return key == KeyCode::f4 && alt && !shift; }
    constexpr bool operator==(const KeyStroke&) const = default;
};

struct KeyName {
    const char* name;
    KeyCode key;
    char character; // what the key types, 0 for none
};
// The first name of a key is the one key_name() gives.
inline constexpr std::array<KeyName, 16> key_names { {
    { "Enter", KeyCode::enter, '\r' },
    { "Return", KeyCode::enter, '\r' },
    { "Esc", KeyCode::escape, 0x1B },
    { "Escape", KeyCode::escape, 0x1B },
    { "Tab", KeyCode::tab, '\t' },
    { "Space", KeyCode::space, ' ' },
    { "Backspace", KeyCode::backspace, '\b' },
    { "Delete", KeyCode::del, 0 },
    { "Del", KeyCode::del, 0 },
    { "Home", KeyCode::home, 0 },
    { "End", KeyCode::end, 0 },
    { "Left", KeyCode::left, 0 },
    { "Right", KeyCode::right, 0 },
    { "Up", KeyCode::up, 0 },
    { "Down", KeyCode::down, 0 },
    { "F4", KeyCode::f4, 0 },
} };

constexpr std::optional<KeyStroke> parse_key_stroke(std::string_view name)
{
    if (equal_ignoring_case(name, "Close"))
        return KeyStroke(KeyCode::f4, 0, false, true);
    KeyStroke stroke;
    for (;;) {
        std::size_t plus = name.find('+');
        if (plus == std::string_view::npos || plus + 1 == name.size())
            break; // a trailing '+' is the character '+'
        std::string_view modifier = name.substr(0, plus);
        if (equal_ignoring_case(modifier, "Shift"))
            stroke.shift = true;
        else if (equal_ignoring_case(modifier, "Alt"))
            stroke.alt = true;
        else
            return std::nullopt;
        name.remove_prefix(plus + 1);
    }
    for (const KeyName& key : key_names) {
        if (equal_ignoring_case(name, key.name)) {
            stroke.key = key.key;
            stroke.character = key.character;
            return stroke;
        }
    }
    if (name.size() == 1 && name[0] > ' ' && name[0] < 0x7F) {
        stroke.character = name[0];
        return stroke;
    }
    return std::nullopt;
}

namespace detail {
// Not constexpr: reaching it in a constant expression is the compile error.
void unknown_key_name();
} // namespace detail

consteval KeyStroke::KeyStroke(const char* name)
{
    std::optional<KeyStroke> stroke = parse_key_stroke(name);
    if (!stroke)
        detail::unknown_key_name();
    *this = *stroke;
}

// The stroke's name: modifiers, then the key's first name or the character ("Shift+Tab").
std::string key_name(const KeyStroke& stroke);
// The names a script may use, for messages: "Enter, Esc, ..., Alt+letter".
std::string key_name_list();

} // namespace base
