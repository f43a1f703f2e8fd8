// Finding the next line of a text that starts with one of the words a form's structure is
// made of (Begin, BeginProperty, End, EndProperty): a line whose first bytes that are not
// blanks (spaces or tabs) are "beg" or "end" in any case. A large form's other controls are
// scanned this way, so the thousands of lines in between are passed over in wide steps, not
// read one by one. The same wide steps shape a line (LineShaper) and tell the blocks that
// repeat the one before them (RepeatPattern).
#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace host {

struct LineFound {
    std::size_t start; // of the line found; the text's size when there is none
    int lines_passed; // line ends between `from` and the line found
    std::size_t indent = 0; // the blanks before its word
    std::size_t line_end = unknown; // where its '\n' is, when the scan saw it
    static constexpr std::size_t unknown = ~std::size_t { 0 };
};

// Sixteen bytes a step, or 32 where the processor can (the choice is for the tests).
enum class Steps { narrow,
    widest };

class WordLineScanner {
public:
    using Steps = host::Steps;
    explicit WordLineScanner(std::string_view text, Steps steps = Steps::widest);

    // From `from`, the start of a line, the first line (that one included) that starts with
    // one of the words. Calls that go on from a line found reuse what was read of the text.
    // Inline: the parser asks once for each structure line of a large form.
    LineFound next(std::size_t from) { return m_wide ? next_wide(from) : next_narrow(from); }

private:
    // The search for each kind of step, the same code made for each (a byte at a time
    // where the processor has neither).
    LineFound next_wide(std::size_t from);
    LineFound next_narrow(std::size_t from);
    template <auto ReadBits, auto CountBits>
    LineFound next_by(std::size_t from);
    template <auto ReadBits, auto CountBits>
    void read_window(std::size_t at, std::uint64_t carry);

    std::string_view m_text;
    bool m_wide = false; // the processor reads 32 bytes at a time
    static constexpr std::size_t no_window = ~std::size_t { 0 };
    std::size_t m_window = no_window; // where the window read last starts
    std::uint64_t m_line_ends = 0; // in it, bit i: byte i is '\n'
    std::uint64_t m_words = 0; // bit i: "beg" or "end" in any case starts at byte i, a line's first byte that is no blank
    std::uint64_t m_carry = 0; // the window after it starts in a line's leading blanks
};

// Where the parts of one line stand, read in a step or two of 32 bytes: the line from `at` to
// its '\n'. Offsets are from `at`; `none` where the line has no such part.
struct LineShape {
    static constexpr std::uint32_t none = ~std::uint32_t { 0 };
    std::uint32_t length = 0; // to its '\n'
    std::uint32_t content_end = 0; // to its '\r' before the '\n', else its length
    std::uint32_t indent = 0; // the blanks before its first other byte (content_end when none)
    std::uint32_t last = 0; // after its last byte that is no blank (content_end when none)
    std::uint32_t equals = none; // its first '='
    std::uint32_t name_end = none; // after the last byte before `equals` that is no blank
    std::uint32_t value_start = none, value_end = none; // the bytes after `equals` that are no blanks, first to last
    bool special = false; // a '"', a '\'' or a ':' in it: a value to read with care
};

// False, for a line the caller reads the general way, when it has no '\n' within 64 bytes or
// a step would read past the text's end (the text's last 32 bytes).
bool shape_line(std::string_view text, std::size_t at, LineShape& shape, Steps steps = Steps::widest);

// shape_line for many lines of one text, the kind of step chosen once. The 64 bytes read for
// one line are kept, and the lines that end in them are shaped from what was read: the
// reading of the next bytes does not wait for the line before. It answers as shape_line
// does, and may also shape a line near the text's end that ends in bytes it read.
class LineShaper {
public:
    explicit LineShaper(std::string_view text, Steps steps = Steps::widest);
    bool shape(std::size_t at, LineShape& shape)
    {
        const std::size_t offset = at - m_window;
        if (offset < 64 && (m_line_ends >> offset) != 0) {
            shape_of(m_text.data() + at, m_line_ends >> offset, m_blanks >> offset, m_equals >> offset, m_special >> offset, shape);
            return true;
        }
        return at <= m_text.size() && m_text.size() - at >= 32 && m_read(*this, at, shape);
    }

private:
    // The shape from the bits of bytes from the line's start that hold its '\n'.
    static void shape_of(const char* line, std::uint64_t line_ends, std::uint64_t blanks, std::uint64_t equals, std::uint64_t special, LineShape& shape)
    {
        auto below = [](std::uint32_t bit) { return (std::uint64_t { 1 } << bit) - 1; };
        const auto length = static_cast<std::uint32_t>(std::countr_zero(line_ends));
        const std::uint32_t content_end = length > 0 && line[length - 1] == '\r' ? length - 1 : length;
        const std::uint64_t content = below(content_end);
        const std::uint64_t filled = ~blanks & content;
        shape.length = length;
        shape.content_end = content_end;
        shape.indent = filled ? static_cast<std::uint32_t>(std::countr_zero(filled)) : content_end;
        shape.last = filled ? static_cast<std::uint32_t>(64 - std::countl_zero(filled)) : content_end;
        shape.special = (special & content) != 0;
        shape.equals = shape.name_end = shape.value_start = shape.value_end = LineShape::none;
        if ((equals &= content) != 0) {
            shape.equals = static_cast<std::uint32_t>(std::countr_zero(equals));
            if (const std::uint64_t name = filled & below(shape.equals))
                shape.name_end = static_cast<std::uint32_t>(64 - std::countl_zero(name));
            if (const std::uint64_t value = filled & ~below(shape.equals + 1)) {
                shape.value_start = static_cast<std::uint32_t>(std::countr_zero(value));
                shape.value_end = static_cast<std::uint32_t>(64 - std::countl_zero(value));
            }
        }
    }
    template <auto AddBits>
    static bool read(LineShaper& shaper, std::size_t at, LineShape& shape);
    static bool read_wide(LineShaper& shaper, std::size_t at, LineShape& shape);
    static bool read_narrow(LineShaper& shaper, std::size_t at, LineShape& shape);

    std::string_view m_text;
    bool (*m_read)(LineShaper& shaper, std::size_t at, LineShape& shape);
    // Where the bytes read start, and bit i for byte i from there: '\n', blank, '=' and the
    // bytes that need a closer reading (bits of bytes not read are 0).
    std::size_t m_window = 0;
    std::uint64_t m_line_ends = 0, m_blanks = 0, m_equals = 0, m_special = 0;
};

// A block of lines and the bytes in it where a block that repeats it may hold other digits
// (its name's and values' bytes): a block the same byte for byte but for digits there has its
// lines, names and values where this one has them, of the same sizes.
class RepeatPattern {
public:
    static constexpr std::size_t max_bytes = 128;

    // A pattern of `size` bytes (none when 0 or more than max_bytes), none of them varying.
    void reset(std::size_t size, Steps steps = Steps::widest);
    void clear() { m_size = 0; }
    // The `count` bytes from `from` may be other digits.
    void vary(std::size_t from, std::size_t count);
    std::size_t size() const { return m_size; }

    // How many blocks of the pattern's size, one after the other from the block at `before`
    // on, repeat the one before them, each with at least `room` bytes of the text after it.
    std::size_t repeats(std::string_view text, std::size_t before, std::size_t room) const { return m_repeats(*this, text, before, room); }

private:
    template <auto Repeated, std::size_t Reach>
    static std::size_t repeats_by(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room);
    static std::size_t repeats_wide(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room);
    static std::size_t repeats_narrow(const RepeatPattern& pattern, std::string_view text, std::size_t before, std::size_t room);
    static bool repeated_bytewise(const unsigned char* varying, const unsigned char* outside, const char* now, const char* before);

    std::size_t m_size = 0;
    std::size_t (*m_repeats)(const RepeatPattern&, std::string_view, std::size_t, std::size_t) = repeats_narrow;
    alignas(32) unsigned char m_varying[max_bytes] = {}; // 0xFF: may be another digit
    alignas(32) unsigned char m_outside[max_bytes] = {}; // 0xFF: past the size
};

// The same search, a byte at a time: what the scanner must answer; the end of a text too
// short for a wide step.
LineFound next_word_line_bytewise(std::string_view text, std::size_t from);

} // namespace host
