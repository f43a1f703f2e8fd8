// Finding the next line of a text that starts with one of the words a form's structure is
// made of (Begin, BeginProperty, End, EndProperty): a line whose first bytes that are not
// blanks (spaces or tabs) are "beg" or "end" in any case. A large form's other controls are
// scanned this way, so the thousands of lines in between are passed over in wide steps, not
// read one by one.
#pragma once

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
    LineFound next(std::size_t from);

private:
    // The search for each kind of step, the same code made for each.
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
    std::uint64_t m_words = 0; // bit i: byte i is a 'b' or an 'e', a line's first byte that is no blank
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

// shape_line for many lines of one text, the kind of step chosen once.
class LineShaper {
public:
    explicit LineShaper(std::string_view text, Steps steps = Steps::widest);
    bool shape(std::size_t at, LineShape& shape) const
    {
        return at <= m_text.size() && m_text.size() - at >= 32 && m_shape(m_text.data() + at, m_text.size() - at, shape);
    }

private:
    std::string_view m_text;
    bool (*m_shape)(const char* line, std::size_t left, LineShape& shape);
};

// The same search, a byte at a time: what the scanner must answer; the end of a text too
// short for a wide step.
LineFound next_word_line_bytewise(std::string_view text, std::size_t from);

} // namespace host
