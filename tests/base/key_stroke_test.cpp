// The key-name table: what each way of writing a key stands for, and what is refused.
#include <gtest/gtest.h>

#include <optional>

#include "base/key_stroke.h"

namespace {

using base::KeyCode;
using base::KeyStroke;

// A literal is parsed when the program is compiled.
static_assert(KeyStroke { "shift+TAB" } == KeyStroke(KeyCode::tab, '\t', true));

// Checks the parsing of key names, their canonical spelling and the tests for plain and closing
// keys. A name goes through parse_key_stroke to a KeyStroke, whose arguments are the key code, the
// character, then the Shift and Alt flags. key_name turns it back into one fixed spelling, which
// must parse to the same stroke.
TEST(KeyStrokeTest, NamesAndTheStrokesTheyStandFor)
{
    struct Case {
        const char* name;
        KeyStroke stroke;
        // Aliases and letter case fold into one spelling, and Shift is written before Alt:
        // "Alt+Shift+Tab" becomes "Shift+Alt+Tab".
        const char* canonical; // key_name() of the stroke
    } cases[] = {
        { "Enter", KeyStroke(KeyCode::enter, '\r'), "Enter" },
        { "return", KeyStroke(KeyCode::enter, '\r'), "Enter" },
        { "ESCAPE", KeyStroke(KeyCode::escape, 0x1B), "Esc" },
        { "Del", KeyStroke(KeyCode::del, 0), "Delete" },
        { "Shift+Home", KeyStroke(KeyCode::home, 0, true), "Shift+Home" },
        { "Alt+Shift+Tab", KeyStroke(KeyCode::tab, '\t', true, true), "Shift+Alt+Tab" },
        { "Alt+n", KeyStroke(KeyCode::none, 'n', false, true), "Alt+n" },
        { "Close", KeyStroke(KeyCode::f4, 0, false, true), "Alt+F4" },
        { "z", KeyStroke(KeyCode::none, 'z'), "z" },
        { "+", KeyStroke(KeyCode::none, '+'), "+" },
        { "Shift++", KeyStroke(KeyCode::none, '+', true), "Shift++" },
    };
    for (const Case& c : cases) {
        std::optional<KeyStroke> parsed = base::parse_key_stroke(c.name);
        // Must be an ASSERT, as the lines below dereference the optional.
        ASSERT_TRUE(parsed) << c.name;
        EXPECT_EQ(*parsed, c.stroke) << c.name;
        EXPECT_EQ(base::key_name(*parsed), c.canonical) << c.name;
        EXPECT_EQ(base::parse_key_stroke(base::key_name(*parsed)), parsed) << c.name << ": the name reads back";
    }
}

TEST(KeyStrokeTest, UnknownNamesAreRefused)
{
    // "Alt+" is a modifier with no key after it, whereas "Shift++" above is Shift with the plus
    // key. A single space is refused although other single characters are accepted.
    for (const char* name : { "", "F13", "Ctrl+Q", "Hyper", "Alt+", "Shift+Enterx", " ", "ab" })
        EXPECT_FALSE(base::parse_key_stroke(name)) << '"' << name << '"';
}

TEST(KeyStrokeTest, OnlyAPlainNamedKeyIsThatKey)
{
    // is() needs the key without modifiers, whereas is_close() needs Alt together with F4.
    EXPECT_TRUE(KeyStroke { "Down" }.is(KeyCode::down));
    EXPECT_FALSE(KeyStroke { "Shift+Down" }.is(KeyCode::down));
    EXPECT_FALSE(KeyStroke { "Alt+Down" }.is(KeyCode::down));
    EXPECT_TRUE(KeyStroke { "Alt+F4" }.is_close());
    EXPECT_FALSE(KeyStroke { "F4" }.is_close());
}

} // namespace
