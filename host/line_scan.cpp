// The search for the lines a form's structure starts with; see line_scan.h.
#include "host/line_scan.h"

#include <array>
#include <bit>
#include <utility>
#include <cstring>

#if defined(__SSE2__)
#include <immintrin.h>
#endif

namespace host {

namespace {

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr char folded(char c) { return static_cast<char>(c | 0x20); }

// "beg" or "end", in any case, at `at`.
bool starts_a_word(std::string_view text, std::size_t at)
{
    if (text.size() - at < 3)
        return false;
    const char a = folded(text[at]), b = folded(text[at + 1]), c = folded(text[at + 2]);
    return (a == 'b' && b == 'e' && c == 'g') || (a == 'e' && b == 'n' && c == 'd');
}

// True when the line at `found.start` starts with a word; else `found` moves on past its
// line end (to the end of the text when it has none).
bool starts_a_word_or_passes(std::string_view text, LineFound& found)
{
    std::size_t first = found.start;
    while (first < text.size() && is_blank(text[first]))
        ++first;
    if (first < text.size() && starts_a_word(text, first)) {
        found.indent = first - found.start;
        return true;
    }
    const void* end = first < text.size() ? std::memchr(text.data() + first, '\n', text.size() - first) : nullptr;
    found.start = end ? static_cast<std::size_t>(static_cast<const char*>(end) - text.data()) + 1 : text.size();
    found.lines_passed += end ? 1 : 0;
    return false;
}

// A window's bits are of 64 bytes; its words are read from 2 bytes more.
[[maybe_unused]] constexpr std::size_t window = 64;
[[maybe_unused]] constexpr std::size_t reach = window + 2;

// Without a branch: most windows hold one or two line ends.
[[maybe_unused]] int count_bits(std::uint64_t bits)
{
    bits -= (bits >> 1) & 0x5555555555555555u;
    bits = (bits & 0x3333333333333333u) + ((bits >> 2) & 0x3333333333333333u);
    bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0Fu;
    return static_cast<int>((bits * 0x0101010101010101u) >> 56);
}

} // namespace

WordLineScanner::WordLineScanner(std::string_view text, Steps steps)
    : m_text(text)
{
#if defined(__SSE2__) && (defined(__GNUC__) || defined(__clang__))
    static const bool wide = __builtin_cpu_supports("avx2") && __builtin_cpu_supports("popcnt");
    m_wide = wide && steps == Steps::widest;
#else
    (void)steps;
#endif
}

LineFound next_word_line_bytewise(std::string_view text, std::size_t from)
{
    LineFound found { from, 0 };
    while (found.start < text.size() && !starts_a_word_or_passes(text, found)) {
    }
    return found;
}

#if defined(__SSE2__)
namespace {

// Of up to 64 bytes from a line's start, bit i for byte i: a '\n', a blank, a '=', a byte
// that needs a closer reading (a quote, a comment's mark, a ':' of a side-file reference).
struct ShapeBits {
    std::uint64_t line_ends = 0, blanks = 0, equals = 0, special = 0;
};

// The bytes add_shape_bits_wide compares with, each 32 times: kept in memory, where the
// comparisons read them, rather than made again for every line.
struct alignas(32) Repeated {
    char bytes[32];
};
constexpr Repeated repeated(char c)
{
    Repeated out {};
    for (char& b : out.bytes)
        b = c;
    return out;
}
constexpr Repeated shape_bytes[] = { repeated('\n'), repeated(' '), repeated('\t'), repeated('='), repeated('"'), repeated('\''), repeated(':') };

__attribute__((target("avx2"))) inline void add_shape_bits_wide(const char* bytes, unsigned shift, ShapeBits& bits)
{
    const __m256i raw = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(bytes + shift));
    auto is = [&raw](int which) __attribute__((target("avx2")))
    {
        return _mm256_cmpeq_epi8(raw, _mm256_load_si256(reinterpret_cast<const __m256i*>(shape_bytes[which].bytes)));
    };
    auto mask = [](__m256i set) __attribute__((target("avx2"))) { return std::uint64_t { static_cast<std::uint32_t>(_mm256_movemask_epi8(set)) }; };
    bits.line_ends |= mask(is(0)) << shift;
    bits.blanks |= mask(_mm256_or_si256(is(1), is(2))) << shift;
    bits.equals |= mask(is(3)) << shift;
    bits.special |= mask(_mm256_or_si256(_mm256_or_si256(is(4), is(5)), is(6))) << shift;
}

inline void add_shape_bits_narrow(const char* bytes, unsigned shift, ShapeBits& bits)
{
    auto is = [](__m128i raw, char c) { return _mm_cmpeq_epi8(raw, _mm_set1_epi8(c)); };
    auto mask = [](__m128i set) { return std::uint64_t { static_cast<std::uint32_t>(_mm_movemask_epi8(set)) }; };
    for (unsigned at = shift; at < shift + 32; at += 16) {
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at));
        bits.line_ends |= mask(is(raw, '\n')) << at;
        bits.blanks |= mask(_mm_or_si128(is(raw, ' '), is(raw, '\t'))) << at;
        bits.equals |= mask(is(raw, '=')) << at;
        bits.special |= mask(_mm_or_si128(_mm_or_si128(is(raw, '"'), is(raw, '\'')), is(raw, ':'))) << at;
    }
}

const bool avx2 = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}();

} // namespace
#endif

// The bytes from `at`: 64 of them where the text holds them, else 32 (the shaper is asked
// for none closer to the end).
template <auto AddBits>
__attribute__((always_inline)) inline bool LineShaper::read(LineShaper& shaper, std::size_t at, LineShape& shape)
{
#if defined(__SSE2__)
    ShapeBits bits;
    const char* line = shaper.m_text.data() + at;
    AddBits(line, 0, bits);
    if (shaper.m_text.size() - at >= 64)
        AddBits(line, 32, bits);
    shaper.m_window = at;
    shaper.m_line_ends = bits.line_ends;
    shaper.m_blanks = bits.blanks;
    shaper.m_equals = bits.equals;
    shaper.m_special = bits.special;
    if (!bits.line_ends)
        return false;
    shape_of(line, bits.line_ends, bits.blanks, bits.equals, bits.special, shape);
    return true;
#else
    (void)shaper;
    (void)at;
    (void)shape;
    return false;
#endif
}

#if defined(__SSE2__)
__attribute__((target("avx2"))) bool LineShaper::read_wide(LineShaper& shaper, std::size_t at, LineShape& shape)
{
    return read<add_shape_bits_wide>(shaper, at, shape);
}
bool LineShaper::read_narrow(LineShaper& shaper, std::size_t at, LineShape& shape) { return read<add_shape_bits_narrow>(shaper, at, shape); }
#else
bool LineShaper::read_narrow(LineShaper&, std::size_t, LineShape&)
{
    return false;
}
bool LineShaper::read_wide(LineShaper&, std::size_t, LineShape&) { return false; }
#endif

LineShaper::LineShaper(std::string_view text, Steps steps)
    : m_text(text)
    , m_read(read_narrow)
{
#if defined(__SSE2__)
    if (avx2 && steps == Steps::widest)
        m_read = read_wide;
#else
    (void)steps;
#endif
}

bool shape_line(std::string_view text, std::size_t at, LineShape& shape, Steps steps) { return LineShaper(text, steps).shape(at, shape); }

#if defined(__SSE2__)
namespace {

// Of 64 bytes, bit i for byte i: a '\n', a blank, the start of "beg" or "end" in any case
// (read from the 66 bytes from the window's start).
struct WindowBits {
    std::uint64_t line_ends = 0, blanks = 0, words = 0;
};

// The same steps for 32 bytes at a time and for 16: bytes folded to lower case (a 0x20 set)
// at `i`, `i + 1` and `i + 2` are "beg" or "end".
// The bytes compared with, each repeated, kept in memory where the comparisons read them
// rather than made again for every window.
enum WordByte { fold_bit,
    letter_b,
    letter_e,
    letter_n,
    letter_g,
    letter_d,
    space,
    tab,
    line_end };
constexpr Repeated word_bytes[] = { repeated(0x20), repeated('b'), repeated('e'), repeated('n'), repeated('g'), repeated('d'), repeated(' '), repeated('\t'), repeated('\n') };

// The table as the compiler cannot see into: its bytes are read, not made.
inline const Repeated* word_table()
{
    const Repeated* table = word_bytes;
    asm(""
        : "+r"(table));
    return table;
}

__attribute__((target("avx2"))) inline __m256i is_wide(__m256i raw, const Repeated& c) { return _mm256_cmpeq_epi8(raw, _mm256_load_si256(reinterpret_cast<const __m256i*>(c.bytes))); }
__attribute__((target("avx2"))) inline std::uint64_t mask_wide(__m256i set) { return static_cast<std::uint32_t>(_mm256_movemask_epi8(set)); }
__attribute__((target("avx2"))) inline __m256i load_wide(const void* at) { return _mm256_loadu_si256(static_cast<const __m256i*>(at)); }

__attribute__((target("avx2"))) inline WindowBits window_bits_wide(const char* bytes)
{
    const Repeated* table = word_table();
    auto is = [table](__m256i raw, WordByte c) __attribute__((target("avx2"))) { return is_wide(raw, table[c]); };
    constexpr auto mask = mask_wide;
    const __m256i fold = _mm256_load_si256(reinterpret_cast<const __m256i*>(table[fold_bit].bytes));
    WindowBits bits;
    for (unsigned i = 0; i < window; i += 32) {
        const __m256i raw = load_wide(bytes + i);
        const __m256i first = _mm256_or_si256(raw, fold), second = _mm256_or_si256(load_wide(bytes + i + 1), fold), third = _mm256_or_si256(load_wide(bytes + i + 2), fold);
        const __m256i beg = _mm256_and_si256(_mm256_and_si256(is(first, letter_b), is(second, letter_e)), is(third, letter_g));
        const __m256i end = _mm256_and_si256(_mm256_and_si256(is(first, letter_e), is(second, letter_n)), is(third, letter_d));
        bits.line_ends |= mask(is(raw, line_end)) << i;
        bits.blanks |= mask(_mm256_or_si256(is(raw, space), is(raw, tab))) << i;
        bits.words |= mask(_mm256_or_si256(beg, end)) << i;
    }
    return bits;
}

inline WindowBits window_bits_narrow(const char* bytes)
{
    auto load = [bytes](unsigned at) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + at)); };
    const Repeated* table = word_table();
    auto is = [table](__m128i raw, WordByte c) { return _mm_cmpeq_epi8(raw, _mm_load_si128(reinterpret_cast<const __m128i*>(table[c].bytes))); };
    auto mask = [](__m128i set) { return std::uint64_t { static_cast<std::uint32_t>(_mm_movemask_epi8(set)) }; };
    const __m128i fold = _mm_load_si128(reinterpret_cast<const __m128i*>(table[fold_bit].bytes));
    WindowBits bits;
    for (unsigned i = 0; i < window; i += 16) {
        const __m128i raw = load(i);
        const __m128i first = _mm_or_si128(raw, fold), second = _mm_or_si128(load(i + 1), fold), third = _mm_or_si128(load(i + 2), fold);
        const __m128i beg = _mm_and_si128(_mm_and_si128(is(first, letter_b), is(second, letter_e)), is(third, letter_g));
        const __m128i end = _mm_and_si128(_mm_and_si128(is(first, letter_e), is(second, letter_n)), is(third, letter_d));
        bits.line_ends |= mask(is(raw, line_end)) << i;
        bits.blanks |= mask(_mm_or_si128(is(raw, space), is(raw, tab))) << i;
        bits.words |= mask(_mm_or_si128(beg, end)) << i;
    }
    return bits;
}

__attribute__((target("popcnt"))) inline int count_bits_fast(std::uint64_t bits) { return std::popcount(bits); }

} // namespace

// A 1 added just after each line end carries through the blanks that follow it and stops at
// the line's first byte that is no blank: only a word there counts. `carry` is 1 when the
// window starts in the blanks at a line's start.
template <auto ReadBits, auto CountBits>
__attribute__((always_inline)) inline void WordLineScanner::read_window(std::size_t at, std::uint64_t carry)
{
    const WindowBits bits = ReadBits(m_text.data() + at);
    const std::uint64_t added = bits.blanks + ((bits.line_ends << 1) | carry);
    m_window = at;
    m_line_ends = bits.line_ends;
    m_words = bits.words & added & ~bits.blanks;
    m_carry = (bits.line_ends >> 63) | (added < bits.blanks ? 1 : 0);
}

template <auto ReadBits, auto CountBits>
__attribute__((always_inline)) inline LineFound WordLineScanner::next_by(std::size_t from)
{
    // `line_start`: where the line the scan is in starts.
    int lines = 0;
    std::size_t at = from, line_start = from;
    if (m_window != no_window && from >= m_window && from < m_window + window)
        at = m_window;
    else if (from + reach <= m_text.size())
        read_window<ReadBits, CountBits>(from, 1);
    std::uint64_t before_from = (std::uint64_t { 1 } << (from - at)) - 1;
    // The window's bits in registers while the search goes on (kept in the scanner, the
    // carry from one window to the next would wait on a store and a load each time).
    std::uint64_t line_ends = m_line_ends, words = m_words, carry = m_carry;
    while (at + reach <= m_text.size()) {
        const std::uint64_t ends = line_ends & ~before_from;
        if (const std::uint64_t from_words = words & ~before_from) {
            m_window = at;
            m_line_ends = line_ends;
            m_words = words;
            m_carry = carry;
            const int bit = std::countr_zero(from_words);
            const std::uint64_t ends_before = ends & ((std::uint64_t { 1 } << bit) - 1);
            if (ends_before)
                line_start = at + window - static_cast<std::size_t>(std::countl_zero(ends_before));
            // Its line end, when the window holds it (none above bit 63: the shift gives 0).
            const std::uint64_t ends_after = line_ends & ~((std::uint64_t { 2 } << bit) - 1);
            const std::size_t line_end = ends_after ? at + static_cast<std::size_t>(std::countr_zero(ends_after)) : LineFound::unknown;
            const std::size_t word = at + static_cast<std::size_t>(bit);
            return { line_start, lines + CountBits(ends_before), word - line_start, line_end };
        }
        lines += CountBits(ends);
        if (ends)
            line_start = at + window - static_cast<std::size_t>(std::countl_zero(ends));
        before_from = 0;
        at += window;
        if (at + reach <= m_text.size()) {
            const WindowBits bits = ReadBits(m_text.data() + at);
            const std::uint64_t added = bits.blanks + ((bits.line_ends << 1) | carry);
            line_ends = bits.line_ends;
            words = bits.words & added & ~bits.blanks;
            carry = (bits.line_ends >> 63) | (added < bits.blanks ? 1 : 0);
        }
    }
    m_window = no_window;
    // The rest a byte at a time, from the start of the line `at` is in.
    LineFound rest = next_word_line_bytewise(m_text, line_start);
    rest.lines_passed += lines;
    return rest;
}

__attribute__((target("avx2,popcnt"))) LineFound WordLineScanner::next_wide(std::size_t from) { return next_by<window_bits_wide, count_bits_fast>(from); }
LineFound WordLineScanner::next_narrow(std::size_t from) { return next_by<window_bits_narrow, count_bits>(from); }
#else
LineFound WordLineScanner::next_wide(std::size_t from)
{
    return next_word_line_bytewise(m_text, from);
}
LineFound WordLineScanner::next_narrow(std::size_t from) { return next_word_line_bytewise(m_text, from); }
#endif

void RepeatPattern::reset(std::size_t size, Steps steps)
{
    m_size = size <= max_bytes ? size : 0;
    if (m_size == 0)
        return;
    std::memset(m_varying, 0, max_bytes);
    std::memset(m_outside, 0, m_size);
    std::memset(m_outside + m_size, 0xFF, max_bytes - m_size);
#if defined(__SSE2__)
    m_repeats = avx2 && steps == Steps::widest ? repeats_wide : repeats_narrow;
#else
    (void)steps;
#endif
}

void RepeatPattern::vary(std::size_t from, std::size_t count)
{
    for (std::size_t i = from; i < from + count && i < m_size; ++i)
        m_varying[i] = 0xFF;
}

// The comparison of repeats_by a byte at a time: the pattern's bytes are those before the
// first `outside`.
bool RepeatPattern::repeated_bytewise(const unsigned char* varying, const unsigned char* outside, const char* now, const char* before)
{
    for (std::size_t i = 0; i < max_bytes && !outside[i]; ++i) {
        if (now[i] != before[i] && !(varying[i] && static_cast<unsigned char>(now[i] - '0') < 10))
            return false;
    }
    return true;
}

// The blocks that repeat the one before them, from the one after `before` on: each compared
// by `Repeated`, which reads `Reach` bytes of both, or a byte at a time near the text's end.
template <auto Repeated, std::size_t Reach>
__attribute__((always_inline)) inline std::size_t RepeatPattern::repeats_by(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room)
{
    const std::size_t size = pattern.m_size;
    std::size_t count = 0;
    for (std::size_t at = before + size; size != 0 && text.size() - at >= size + room; at += size, ++count) {
        const char* now = text.data() + at;
        const bool repeated = text.size() - at >= Reach ? Repeated(pattern.m_varying, pattern.m_outside, now, now - size)
                                                        : repeated_bytewise(pattern.m_varying, pattern.m_outside, now, now - size);
        if (!repeated)
            break;
    }
    return count;
}

#if defined(__SSE2__)
namespace {

// '0' to '9' moved to the 10 lowest signed bytes.
constexpr char digit_shift = static_cast<char>(0x80 - '0');
constexpr char below_digits = static_cast<char>(-128 + 10);

// The bytes at `now` are those at `before`, or digits where `varying` is set, or past the
// pattern where `outside` is: in `Steps` steps of 32 bytes (of 16 for the narrow kind), their
// number known here so that the steps are made one after the other.
template <std::size_t Steps>
__attribute__((target("avx2"))) inline bool repeated_wide(const unsigned char* varying, const unsigned char* outside, const char* now, const char* before)
{
    __m256i all = _mm256_set1_epi8(-1);
    for (std::size_t at = 0; at < Steps * 32; at += 32) {
        const __m256i bytes = load_wide(now + at);
        const __m256i digit = _mm256_cmpgt_epi8(_mm256_set1_epi8(below_digits), _mm256_add_epi8(bytes, _mm256_set1_epi8(digit_shift)));
        const __m256i fine = _mm256_or_si256(_mm256_and_si256(digit, load_wide(varying + at)), load_wide(outside + at));
        all = _mm256_and_si256(all, _mm256_or_si256(_mm256_cmpeq_epi8(bytes, load_wide(before + at)), fine));
    }
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(all)) == 0xFFFFFFFFu;
}

template <std::size_t Steps>
inline bool repeated_narrow(const unsigned char* varying, const unsigned char* outside, const char* now, const char* before)
{
    auto load = [](const void* at) { return _mm_loadu_si128(static_cast<const __m128i*>(at)); };
    __m128i all = _mm_set1_epi8(-1);
    for (std::size_t at = 0; at < Steps * 16; at += 16) {
        const __m128i bytes = load(now + at);
        const __m128i digit = _mm_cmplt_epi8(_mm_add_epi8(bytes, _mm_set1_epi8(digit_shift)), _mm_set1_epi8(below_digits));
        const __m128i fine = _mm_or_si128(_mm_and_si128(digit, load(varying + at)), load(outside + at));
        all = _mm_and_si128(all, _mm_or_si128(_mm_cmpeq_epi8(bytes, load(before + at)), fine));
    }
    return _mm_movemask_epi8(all) == 0xFFFF;
}

} // namespace

__attribute__((target("avx2"))) std::size_t RepeatPattern::repeats_wide(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room)
{
    switch ((pattern.m_size + 31) / 32) {
    case 1:
        return repeats_by<repeated_wide<1>, 32>(pattern, text, before, room);
    case 2:
        return repeats_by<repeated_wide<2>, 64>(pattern, text, before, room);
    case 3:
        return repeats_by<repeated_wide<3>, 96>(pattern, text, before, room);
    case 4:
        return repeats_by<repeated_wide<4>, 128>(pattern, text, before, room);
    default:
        return 0;
    }
}

std::size_t RepeatPattern::repeats_narrow(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room)
{
    auto by = []<std::size_t... Steps>(std::index_sequence<Steps...>)
    {
        return std::array { repeats_by<repeated_narrow<Steps + 1>, (Steps + 1) * 16>... };
    };
    static constexpr auto table = by(std::make_index_sequence<max_bytes / 16>());
    return pattern.m_size == 0 ? 0 : table[(pattern.m_size + 15) / 16 - 1](pattern, text, before, room);
}
#else
std::size_t RepeatPattern::repeats_wide(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room)
{
    return repeats_by<repeated_bytewise, 0>(pattern, text, before, room);
}
std::size_t RepeatPattern::repeats_narrow(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room) { return repeats_by<repeated_bytewise, 0>(pattern, text, before, room); }
#endif

} // namespace host
