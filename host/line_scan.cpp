// The search for the lines a form's structure starts with; see line_scan.h.
#include "host/line_scan.h"

#include <bit>
#include <cstdint>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool starts_a_word(char c)
{
    const char lower = static_cast<char>(c | 0x20);
    return lower == 'b' || lower == 'e';
}

// True when the line at `found.start` starts a word; else `found` moves on past its line end
// (to the end of the text when it has none).
bool starts_a_word_or_passes(std::string_view text, LineFound& found)
{
    std::size_t first = found.start;
    while (first < text.size() && is_blank(text[first]))
        ++first;
    if (first < text.size() && starts_a_word(text[first]))
        return true;
    const void* end = first < text.size() ? std::memchr(text.data() + first, '\n', text.size() - first) : nullptr;
    found.start = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1 : text.size();
    found.lines_passed += end ? 1 : 0;
    return false;
}

#if defined(__SSE2__)
constexpr std::size_t window = 64;

struct Masks {
    std::uint64_t line_ends = 0; // bit i: byte i is '\n'
    std::uint64_t blanks = 0; // bit i: byte i is a space or a tab
    std::uint64_t word_letters = 0; // bit i: byte i is B, b, E or e
};

Masks masks_at(const char* bytes)
{
    const __m128i newline = _mm_set1_epi8('\n');
    const __m128i space = _mm_set1_epi8(' ');
    const __m128i tab = _mm_set1_epi8('\t');
    const __m128i lower = _mm_set1_epi8(0x20);
    const __m128i b = _mm_set1_epi8('b');
    const __m128i e = _mm_set1_epi8('e');
    Masks masks;
    for (std::size_t i = 0; i < window; i += 16) {
        const __m128i chunk = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i));
        const __m128i folded = _mm_or_si128(chunk, lower);
        auto bits = [](__m128i set) { return static_cast<std::uint64_t>(static_cast<std::uint32_t>(_mm_movemask_epi8(set))); };
        masks.line_ends |= bits(_mm_cmpeq_epi8(chunk, newline)) << i;
        masks.blanks |= bits(_mm_or_si128(_mm_cmpeq_epi8(chunk, space), _mm_cmpeq_epi8(chunk, tab))) << i;
        masks.word_letters |= bits(_mm_or_si128(_mm_cmpeq_epi8(folded, b), _mm_cmpeq_epi8(folded, e))) << i;
    }
    return masks;
}

int count_bits(std::uint64_t bits)
{
    int count = 0;
    for (; bits; bits &= bits - 1)
        ++count;
    return count;
}
#endif

} // namespace

LineFound next_word_line_bytewise(std::string_view text, std::size_t from)
{
    LineFound found { from, 0 };
    while (found.start < text.size() && !starts_a_word_or_passes(text, found)) {
    }
    return found;
}

LineFound next_word_line(std::string_view text, std::size_t from)
{
#if defined(__SSE2__)
    // A window of 64 bytes at a time, with no step per line: a 1 added just after each line
    // end carries through the blanks that follow it and stops at the line's first byte that
    // is no blank. `carry` is 1 when the window starts in a line's leading blanks.
    std::size_t at = from;
    int lines = 0;
    std::uint64_t carry = 1; // `from` starts a line
    for (; at + window <= text.size(); at += window) {
        const Masks masks = masks_at(text.data() + at);
        const std::uint64_t added = masks.blanks + ((masks.line_ends << 1) | carry);
        const std::uint64_t words = added & ~masks.blanks & masks.word_letters;
        if (words) {
            const int first = std::countr_zero(words);
            std::size_t start = at + static_cast<std::size_t>(first);
            while (start > from && (text[start - 1] == ' ' || text[start - 1] == '\t'))
                --start;
            return { start, lines + count_bits(masks.line_ends & ((std::uint64_t { 1 } << first) - 1)) };
        }
        lines += count_bits(masks.line_ends);
        carry = (masks.line_ends >> 63) | (added < masks.blanks ? 1 : 0);
    }
    // The rest a byte at a time, from the start of the line it begins in or the next one.
    std::size_t start = at;
    if (carry) {
        while (start > from && (text[start - 1] == ' ' || text[start - 1] == '\t'))
            --start;
    } else if (const void* end = std::memchr(text.data() + at, '\n', text.size() - at)) {
        start = static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1;
        ++lines;
    } else {
        return { text.size(), lines };
    }
    LineFound rest = next_word_line_bytewise(text, start);
    rest.lines_passed += lines;
    return rest;
#else
    return next_word_line_bytewise(text, from);
#endif
}

} // namespace host
