// Case-insensitive comparison and mnemonic markers.
#include "base/text.h"

namespace base {

// Lowers ASCII letters, reads '&' markers out of captions and writes control bytes as hex. The
// caption helpers all rest on one left-to-right pass, read_mnemonic(), which they run anew on each
// call.
std::string lower(std::string_view text)
{
    std::string result(text);
    for (char& c : result)
        c = lower_ascii(c);
    return result;
}

Mnemonic read_mnemonic(std::string_view caption)
{
    Mnemonic result;
    for (std::size_t i = 0; i < caption.size(); ++i) {
        if (caption[i] != '&') {
            result.shown += caption[i];
            continue;
        }
        if (i + 1 == caption.size()) {
            result.trailing_marker = true; // shows nothing
            break;
        }
        // Taken before the letter is appended, so it indexes `shown`: "A&&B&C" shows "A&BC" with
        // position 3.
        if (caption[i + 1] != '&' && result.position < 0)
            result.position = static_cast<int>(result.shown.size());
        result.shown += caption[++i];
    }
    return result;
}

std::string without_mnemonics(std::string_view caption) { return read_mnemonic(caption).shown; }
char mnemonic_of(std::string_view caption) { return read_mnemonic(caption).letter(); }

bool has_mnemonic(std::string_view caption, char letter)
{
    char mnemonic = mnemonic_of(caption);
    // A caption without a mnemonic gives 0, which must not match a `letter` of 0.
    return mnemonic && lower_ascii(mnemonic) == lower_ascii(letter);
}

std::string escaped(std::string_view text)
{
    static constexpr char digits[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(text.size());
    for (char c : text) {
        // Where char is signed, a byte above 0x7F would be negative and wrongly pass for a control
        // byte.
        auto byte = static_cast<unsigned char>(c);
        if (byte >= 0x20 && byte != 0x7F)
            out += c;
        else
            out += { '\\', 'x', digits[byte >> 4], digits[byte & 15] };
    }
    return out;
}

} // namespace base
