// The shared text helpers: the case-insensitive comparison and the reading of '&' markers.
#include <gtest/gtest.h>

#include "base/text.h"

namespace {

TEST(TextTest, ComparisonIgnoresTheCaseOfLettersOnly)
{
    EXPECT_TRUE(base::equal_ignoring_case("Caption", "cAPTION"));
    EXPECT_TRUE(base::equal_ignoring_case("", ""));
    EXPECT_FALSE(base::equal_ignoring_case("Caption", "Captio"));
    EXPECT_FALSE(base::equal_ignoring_case("a_1", "a-1"));
    // The two differ only in bit 0x20, as 'A' and 'a' do, so folding case by that bit alone would
    // make them equal.
    EXPECT_FALSE(base::equal_ignoring_case("[", "{")) << "'[' is 'Z' + 1, '{' is 'z' + 1: no letters";
}

// A single '&' marks the character after it, and "&&" shows one '&'. The first marker decides the
// mnemonic, and later ones are only dropped from the shown text.
TEST(TextTest, MnemonicMarkers)
{
    struct Case {
        const char* caption;
        const char* shown;
        // An index into the shown text, not the caption: in "Fish && &Chips" the 'C' is at 9 but
        // shown at 7. Without a mnemonic it is -1 and the letter 0.
        int position;
        char letter;
        // Set when a lone '&' ends the caption: of the three ending "&Trailing&&&", two show one
        // '&' and the third marks nothing.
        bool trailing_marker = false;
    } cases[] = {
        { "&File", "File", 0, 'F' },
        { "Save &As...", "Save As...", 5, 'A' },
        { "Fish && &Chips", "Fish & Chips", 7, 'C' },
        { "&&&x", "&x", 1, 'x' },
        { "A&&B", "A&B", -1, 0 },
        { "First &one, &two", "First one, two", 6, 'o' },
        { "Trailing&", "Trailing", -1, 0, true },
        { "Trailing&&", "Trailing&", -1, 0 },
        { "&Trailing&&&", "Trailing&", 0, 'T', true },
        { "", "", -1, 0 },
    };
    for (const Case& c : cases) {
        base::Mnemonic read = base::read_mnemonic(c.caption);
        EXPECT_EQ(read.shown, c.shown) << c.caption;
        EXPECT_EQ(read.position, c.position) << c.caption;
        EXPECT_EQ(read.letter(), c.letter) << c.caption;
        EXPECT_EQ(read.trailing_marker, c.trailing_marker) << c.caption;
    }
    EXPECT_TRUE(base::has_mnemonic("&Next", 'n'));
    // The letter reads as 0 here, so a plain comparison with '\0' would match.
    EXPECT_FALSE(base::has_mnemonic("Next", '\0')) << "no mnemonic matches no letter";
}

// Every byte that could move the terminal's cursor or start a line is escaped; the rest,
// bytes of UTF-8 sequences too, passes.
TEST(TextTest, EscapedTextStaysOnItsLine)
{
    struct Case {
        // A std::string because one row holds a NUL: its length of 7 keeps the "end" after it.
        std::string text;
        const char* shown;
    } cases[] = {
        { "plain &File", "plain &File" },
        { "two\nlines", "two\\x0Alines" },
        { "cr\r tab\t", "cr\\x0D tab\\x09" },
        { std::string("nul\0end", 7), "nul\\x00end" },
        { "\x1B[2J\x7F\x1F", "\\x1B[2J\\x7F\\x1F" },
        { "caf\xC3\xA9 \x80\xFF", "caf\xC3\xA9 \x80\xFF" },
    };
    for (const Case& c : cases)
        EXPECT_EQ(base::escaped(c.text), c.shown) << c.shown;
}

} // namespace
