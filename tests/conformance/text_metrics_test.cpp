// The platform's fonts on both backends: which face each font realises, its metrics, the
// advance of every printable character of code page 1252 and the widths of whole strings,
// compared with the figures the platform gave (platform_record.h).
#include <string>
#include <vector>

#include "tests/conformance/platform_record.h"

namespace conformance {
namespace {

struct FontRow {
    const char* label;
    TextFont font;
};
const FontRow kFonts[] = {
    { "menu", TextFont::menu },
    { "dialog", TextFont::dialog },
    { "check marks", TextFont::check_marks },
};

// Pairs that kern in many faces, narrow and wide runs, the menu captions' markers ('&' and
// the tab are measured as characters), and letters of the code page's upper half.
const std::string kStrings[] = {
    "",
    "AV",
    "To",
    "Wa",
    "&Open",
    "Save &As...\tCtrl+S",
    "WWWWWWWWWW",
    "iiiiiiiiii",
    "The quick brown fox jumps over the lazy dog",
    "\xC4pfel \x80 \xA3 \x85 \x93quoted\x94",
};

std::string printable(const std::string& text)
{
    std::string out;
    for (unsigned char c : text)
        out += c == '\t' ? std::string("\\t") : c >= 0x80 ? "\\x" + std::to_string(c)
                                                          : std::string(1, static_cast<char>(c));
    return out;
}

TEST(TextMetrics, FontsCharactersAndStringsMeasureAsOnThePlatform)
{
    start_test();
    std::vector<std::string> lines;
    for (const FontRow& row : kFonts) {
        const TextFontFacts facts = text_font(row.font);
        lines.push_back(std::string(row.label) + ": face \"" + facts.face + "\" height " + std::to_string(facts.height) + " ascent "
            + std::to_string(facts.ascent) + " descent " + std::to_string(facts.descent) + " internal leading "
            + std::to_string(facts.internal_leading) + " check mark " + std::to_string(facts.check_mark_size));
        // Sixteen characters a line, from the space to 0xFF.
        for (int first = 0x20; first < 0x100; first += 16) {
            std::string line = std::string(row.label) + " " + std::to_string(first) + ":";
            for (int c = first; c < first + 16; ++c)
                line += " " + std::to_string(char_width(row.font, static_cast<unsigned char>(c)));
            lines.push_back(line);
        }
        for (const std::string& text : kStrings)
            lines.push_back(std::string(row.label) + " \"" + printable(text) + "\": " + std::to_string(text_width(row.font, text)));
    }
    expect_platform_record("text_metrics", lines);
}

} // namespace
} // namespace conformance
