// Text helpers shared by the window systems, the host and the tools: the one
// case-insensitive comparison (ASCII letters, as names and key words are compared
// everywhere) and the one reading of '&' mnemonic markers.
//
// Not for sorting: where text must be ordered as the platform orders it (a sorted list box,
// lstrcmp) the window system has its own collation.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace base {

constexpr char lower_ascii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// Equal when they differ only in the case of ASCII letters. Usable in constant expressions
// (key names are parsed at compile time).
constexpr bool equal_ignoring_case(std::string_view a, std::string_view b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (lower_ascii(a[i]) != lower_ascii(b[i]))
            return false;
    }
    return true;
}
std::string lower(std::string_view text);
// A hash that agrees with equal_ignoring_case (FNV-1a over the letters in lower case).
constexpr std::uint32_t hash_ignoring_case(std::string_view text)
{
    std::uint32_t hash = 2166136261u;
    for (char c : text)
        hash = (hash ^ static_cast<unsigned char>(lower_ascii(c))) * 16777619u;
    return hash;
}

// A caption read for its '&' markers: "&&" shows one '&'; a lone '&' is not shown and marks
// the character after it as the mnemonic (the first such marker counts); a '&' at the end
// is dropped.
struct Mnemonic {
    std::string shown; // the caption as it is shown, without markers
    int position = -1; // where the mnemonic stands in `shown`, -1 for none
    bool trailing_marker = false; // the caption ends in a lone '&', dropped from `shown`
    char letter() const { return position < 0 ? '\0' : shown[static_cast<std::size_t>(position)]; }
};
Mnemonic read_mnemonic(std::string_view caption);

// Shorthands: the shown text, the mnemonic character as written (0 for none).
std::string without_mnemonics(std::string_view caption);
char mnemonic_of(std::string_view caption);
// True when the caption's mnemonic is `letter`, whatever the case of either.
bool has_mnemonic(std::string_view caption, char letter);

// A stored text (a caption, a name) as text output shows it: each control byte, line breaks
// and tabs too, and byte 0x7F as "\x0A", so that it never starts a line of its own.
std::string escaped(std::string_view text);

} // namespace base
