// Reading the text form file as a view of its bytes; see form_text.h for the format.
#include <algorithm>
#include <array>
#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <tuple>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/same_bytes.h"
#include "base/text.h"
#include "host/form_text.h"
#include "host/line_scan.h"

namespace host {

namespace {

constexpr std::string_view utf8_byte_order_mark = "\xEF\xBB\xBF";
constexpr std::size_t max_depth = 100; // blocks and groups open at once
constexpr std::size_t max_name_bytes = 255;
constexpr std::size_t bytes_a_block = 64; // the fewest a block of a large form takes, most often

constexpr bool is_blank(char c) { return c == ' ' || c == '\t'; }
constexpr bool is_digit(char c) { return c >= '0' && c <= '9'; }
constexpr bool is_hex_digit(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }
constexpr bool is_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
// Names may hold 8-bit bytes: forms of the double-byte editions name controls in them.
constexpr bool is_name_start(char c) { return is_letter(c) || c == '_' || static_cast<unsigned char>(c) >= 0x80; }
constexpr bool is_name_byte(char c) { return is_name_start(c) || is_digit(c); }
// Property names: "Caption", "_ExtentX", "TabCaption(0)", "Tab(0).Control(1).Enabled".
constexpr bool is_property_byte(char c) { return is_name_byte(c) || c == '(' || c == ')' || c == '.'; }

// Whether the bytes at `text` begin with `word` (lower-case letters, at most 16) in any case:
// a word of 8 or more in two loads of 8 that may overlap.
[[gnu::always_inline]] inline bool begins_with_word(const char* text, std::string_view word)
{
    if (word.size() >= 8) {
        auto load = [](const char* at) {
            std::uint64_t bytes;
            std::memcpy(&bytes, at, sizeof bytes);
            return bytes;
        };
        constexpr std::uint64_t fold = 0x2020202020202020u;
        const std::size_t last = word.size() - 8;
        return (load(text) | fold) == load(word.data()) && (load(text + last) | fold) == load(word.data() + last);
    }
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (static_cast<char>(text[i] | 0x20) != word[i])
            return false;
    }
    return true;
}

// Byte tables for the names every Begin line and property line is checked for.
template <bool (*Test)(char)>
constexpr std::array<bool, 256> byte_table()
{
    std::array<bool, 256> table {};
    for (int c = 0; c < 256; ++c)
        table[static_cast<std::size_t>(c)] = Test(static_cast<char>(c));
    return table;
}
constexpr auto name_bytes = byte_table<is_name_byte>();
constexpr auto property_bytes = byte_table<is_property_byte>();

std::string_view trim(std::string_view text)
{
    while (!text.empty() && is_blank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && is_blank(text.back()))
        text.remove_suffix(1);
    return text;
}

// The first word of a line and what follows it, trimmed.
std::pair<std::string_view, std::string_view> split_word(std::string_view text)
{
    std::size_t end = 0;
    while (end < text.size() && !is_blank(text[end]))
        ++end;
    return { text.substr(0, end), trim(text.substr(end)) };
}

#if defined(__SSE2__)
// Of the 16 bytes at `at`, bit i for byte i: a name byte.
[[gnu::always_inline]] inline unsigned name_byte_bits(const char* at)
{
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    const __m128i folded = _mm_or_si128(raw, _mm_set1_epi8(0x20));
    const __m128i letter = _mm_and_si128(_mm_cmpgt_epi8(folded, _mm_set1_epi8('a' - 1)), _mm_cmplt_epi8(folded, _mm_set1_epi8('z' + 1)));
    const __m128i digit = _mm_and_si128(_mm_cmpgt_epi8(raw, _mm_set1_epi8('0' - 1)), _mm_cmplt_epi8(raw, _mm_set1_epi8('9' + 1)));
    const __m128i above_ascii = _mm_cmplt_epi8(raw, _mm_setzero_si128()); // signed: 0x80 and above
    const __m128i name = _mm_or_si128(_mm_or_si128(letter, digit), _mm_or_si128(_mm_cmpeq_epi8(raw, _mm_set1_epi8('_')), above_ascii));
    return static_cast<unsigned>(_mm_movemask_epi8(name));
}
#endif

// Whether `text`, a part of `whole`, holds name bytes only: 16 in one step where `whole` has
// 16 from its start.
bool only_name_bytes(std::string_view text, std::string_view whole)
{
#if defined(__SSE2__)
    if (text.size() <= 16 && static_cast<std::size_t>(whole.data() + whole.size() - text.data()) >= 16) {
        const unsigned wanted = (1u << text.size()) - 1;
        return (name_byte_bits(text.data()) & wanted) == wanted;
    }
#else
    (void)whole;
#endif
    for (char c : text) {
        if (!name_bytes[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

bool is_name(std::string_view text, std::string_view whole)
{
    return !text.empty() && text.size() <= max_name_bytes && is_name_start(text[0]) && only_name_bytes(text, whole);
}

// How many of the 16 bytes at `at` come before the first that is no name byte (16 when
// none is); 0 when the first is no name's first byte. The 16 bytes must be in the text.
std::size_t name_part(const char* at)
{
    if (!is_name_start(*at))
        return 0;
#if defined(__SSE2__)
    return static_cast<std::size_t>(std::countr_one(name_byte_bits(at)));
#else
    std::size_t size = 0;
    while (size < 16 && name_bytes[static_cast<unsigned char>(at[size])])
        ++size;
    return size;
#endif
}

// How many of the 16 bytes at `at` come before the first blank, quote, comment mark, colon,
// '\r' or '\n' (16 when none is). The 16 bytes must be in the text.
std::size_t value_part(const char* at)
{
#if defined(__SSE2__)
    const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
    auto is = [&raw](char c) { return _mm_cmpeq_epi8(raw, _mm_set1_epi8(c)); };
    const __m128i stop = _mm_or_si128(_mm_or_si128(_mm_or_si128(is(' '), is('\t')), _mm_or_si128(is('\r'), is('\n'))), _mm_or_si128(_mm_or_si128(is('"'), is('\'')), is(':')));
    return static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(_mm_movemask_epi8(stop)) | 0x10000u));
#else
    std::size_t size = 0;
    while (size < 16 && std::string_view(" \t\r\n\"':").find(at[size]) == std::string_view::npos)
        ++size;
    return size;
#endif
}

bool is_property_name(std::string_view text)
{
    if (text.empty() || text.size() > max_name_bytes || !is_name_start(text[0]))
        return false;
    for (char c : text) {
        if (!property_bytes[static_cast<unsigned char>(c)])
            return false;
    }
    return true;
}

// The end of a quoted text that starts at `text[0]`, past its closing quote; npos when it has none.
std::size_t quoted_end(std::string_view text)
{
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"')
            continue;
        if (i + 1 < text.size() && text[i + 1] == '"') {
            ++i;
            continue;
        }
        return i + 1;
    }
    return std::string_view::npos;
}

std::string unquoted(std::string_view quoted)
{
    std::string out;
    out.reserve(quoted.size());
    for (std::size_t i = 1; i + 1 < quoted.size(); ++i) {
        out += quoted[i];
        if (quoted[i] == '"')
            ++i; // the second of a doubled quote
    }
    return out;
}

// ":hhhh" to the end: the offset.
std::optional<std::uint32_t> offset_suffix(std::string_view text)
{
    if (text.size() < 2 || text.size() > 9 || text[0] != ':')
        return std::nullopt;
    std::uint32_t offset = 0;
    auto [stop, failure] = std::from_chars(text.data() + 1, text.data() + text.size(), offset, 16);
    if (failure != std::errc() || stop != text.data() + text.size() || !is_hex_digit(text[1]))
        return std::nullopt;
    return offset;
}

bool all_digits(std::string_view text)
{
    if (text.empty())
        return false;
    for (char c : text) {
        if (!is_digit(c))
            return false;
    }
    return true;
}

// &H1F, &HFFFF (an integer: 16 bits, so -1), &H8000000F& (a long: 32 bits).
std::optional<std::int32_t> hex_number(std::string_view text)
{
    if (text.size() < 3 || text[0] != '&' || (text[1] != 'H' && text[1] != 'h'))
        return std::nullopt;
    std::string_view digits = text.substr(2);
    const bool long_suffix = digits.ends_with('&');
    if (long_suffix)
        digits.remove_suffix(1);
    std::uint32_t bits = 0;
    if (digits.empty() || digits.size() > 8)
        return std::nullopt;
    auto [stop, failure] = std::from_chars(digits.data(), digits.data() + digits.size(), bits, 16);
    if (failure != std::errc() || stop != digits.data() + digits.size())
        return std::nullopt;
    if (!long_suffix && digits.size() <= 4)
        return static_cast<std::int16_t>(static_cast<std::uint16_t>(bits));
    return static_cast<std::int32_t>(bits);
}

bool is_decimal(std::string_view text)
{
    if (!text.empty() && text[0] == '-')
        text.remove_prefix(1);
    std::size_t point = text.find('.');
    if (point == std::string_view::npos)
        return false;
    std::string_view fraction = text.substr(point + 1);
    std::size_t exponent = fraction.find_first_of("Ee");
    if (exponent != std::string_view::npos) {
        std::string_view power = fraction.substr(exponent + 1);
        if (!power.empty() && (power[0] == '+' || power[0] == '-'))
            power.remove_prefix(1);
        if (!all_digits(power))
            return false;
        fraction = fraction.substr(0, exponent);
    }
    return (all_digits(text.substr(0, point)) || point == 0) && (all_digits(fraction) || (fraction.empty() && point > 0));
}

// What a line inside the form's block is. `text` is the line from its first byte that is not
// blank (without trailing blanks when it starts with B or E: only such a line can be one of
// the four words, and a property line's trailing blanks go with its value).
struct BodyLine {
    enum class Kind { empty, // blank or a comment
        begin,
        begin_group,
        end_group,
        end,
        property,
        malformed, // neither a word line nor Name = value
        no_value }; // Name = with nothing but a comment after it
    Kind kind = Kind::empty;
    std::string_view text;
    std::string_view rest; // after Begin or BeginProperty, trimmed; a property's text after its '=' and blanks
    std::string_view name; // a property's
};

// Whether `text` starts with `word` (lower case) in any case, the whole first word.
bool first_word_is(std::string_view text, std::string_view word)
{
    if (text.size() < word.size() || (text.size() > word.size() && !is_blank(text[word.size()])))
        return false;
    for (std::size_t i = 0; i < word.size(); ++i) {
        if (base::lower_ascii(text[i]) != word[i])
            return false;
    }
    return true;
}

// A line without blanks around it that starts with B or E: one of the four words (with what
// follows Begin or BeginProperty in `rest`), else a property line. End and EndProperty stand
// alone on their lines.
BodyLine::Kind word_line(std::string_view text, std::string_view& rest)
{
    using enum BodyLine::Kind;
    if (first_word_is(text, "begin")) {
        rest = trim(text.substr(5));
        return begin;
    }
    if (first_word_is(text, "beginproperty")) {
        rest = trim(text.substr(13));
        return begin_group;
    }
    if (text.size() == 3 && first_word_is(text, "end"))
        return end;
    if (text.size() == 11 && first_word_is(text, "endproperty"))
        return end_group;
    return property;
}

// The first byte of a line that is not blank; 0 for a blank line.
char first_byte(std::string_view line)
{
    for (char c : line) {
        if (!is_blank(c))
            return c;
    }
    return 0;
}

// Into `out`, a BodyLine as made (filled in place: a parser reads its fields one by one
// right after, and a copy of the whole would be written and read back in other widths).
void read_body_line(std::string_view line, BodyLine& out)
{
    std::size_t indent = 0;
    while (indent < line.size() && is_blank(line[indent]))
        ++indent;
    if (indent == line.size() || line[indent] == '\'')
        return;
    std::string_view text = line.substr(indent);
    const char first = base::lower_ascii(text[0]);
    if (first == 'b' || first == 'e') {
        while (is_blank(text.back()))
            text.remove_suffix(1);
        out.text = text;
        out.kind = word_line(text, out.rest);
        if (out.kind != BodyLine::Kind::property)
            return;
    }
    out.text = text;
    std::size_t end = 0;
    while (end < text.size() && property_bytes[static_cast<unsigned char>(text[end])])
        ++end;
    out.name = text.substr(0, end);
    while (end < text.size() && is_blank(text[end]))
        ++end;
    if (end == text.size() || text[end] != '=' || out.name.empty() || out.name.size() > max_name_bytes || !is_name_start(out.name[0])) {
        out.kind = BodyLine::Kind::malformed;
        return;
    }
    ++end;
    while (end < text.size() && is_blank(text[end]))
        ++end;
    // The value is empty exactly when nothing or a comment follows the blanks.
    out.kind = end == text.size() || text[end] == '\'' ? BodyLine::Kind::no_value : BodyLine::Kind::property;
    out.rest = text.substr(end);
    return;
}

BodyLine read_body_line(std::string_view line)
{
    BodyLine out;
    read_body_line(line, out);
    return out;
}

// The lines of a text from a byte offset on: each without its line end, with its number.
class LineReader {
public:
    LineReader(std::string_view text, std::size_t from, int number_before)
        : m_text(text)
        , m_scanner(text)
        , m_shaper(text)
        , m_next(from)
        , m_number(number_before)
    {
    }

    bool next()
    {
        if (m_next >= m_text.size())
            return false;
        m_start = m_next;
        const char* begin = m_text.data() + m_start;
        const auto* found = m_end_seen_for == m_start ? m_text.data() + m_end_seen
                                                      : static_cast<const char*>(std::memchr(begin, '\n', m_text.size() - m_start));
        m_end_seen_for = LineFound::unknown;
        const std::size_t end = found ? static_cast<std::size_t>(found - m_text.data()) : m_text.size();
        m_next = found ? end + 1 : end;
        m_line = { m_text.data() + m_start, end - m_start };
        if (!m_line.empty() && m_line.back() == '\r')
            m_line.remove_suffix(1);
        ++m_number;
        return true;
    }

    // On to the next line that may start with Begin, BeginProperty, End or EndProperty;
    // answers the blanks before its word.
    std::size_t skip_to_word_line()
    {
        const LineFound found = m_scanner.next(m_next);
        m_next = found.start;
        m_number += found.lines_passed;
        if (found.line_end != LineFound::unknown) {
            m_end_seen_for = found.start;
            m_end_seen = found.line_end;
        }
        return found.indent;
    }

    // The next line's shape (see shape_line), its line end kept for next() or take().
    bool shape_next(LineShape& shape)
    {
        if (!m_shaper.shape(m_next, shape))
            return false;
        m_end_seen_for = m_next;
        m_end_seen = m_next + shape.length;
        return true;
    }
    // On past the line shape_next() answered for, as next() goes.
    void take(const LineShape& shape)
    {
        m_start = m_next;
        m_next = m_start + shape.length + 1;
        m_line = { m_text.data() + m_start, shape.content_end };
        m_end_seen_for = LineFound::unknown;
        ++m_number;
    }

    // On past `lines` lines read without it, the last of them from `last_start` (its bytes
    // without its line end `last_size`) to `next`.
    void pass(int lines, std::size_t last_start, std::size_t last_size, std::size_t next)
    {
        m_start = last_start;
        m_next = next;
        m_line = { m_text.data() + last_start, last_size };
        m_end_seen_for = LineFound::unknown;
        m_number += lines;
    }

    std::string_view line() const { return m_line; }
    std::string_view line_end() const { return m_text.substr(m_start + m_line.size(), m_next - m_start - m_line.size()); }
    std::size_t start() const { return m_start; }
    std::size_t next_start() const { return m_next; }
    int number() const { return m_number; }

private:
    std::string_view m_text;
    WordLineScanner m_scanner;
    LineShaper m_shaper;
    std::string_view m_line;
    std::size_t m_start = 0;
    std::size_t m_next = 0;
    int m_number = 0;
    // The line end the scanner saw, and the start of the line it ends.
    std::size_t m_end_seen_for = LineFound::unknown, m_end_seen = 0;
};

FormProperty property_record(const BodyLine& line, const LineReader& lines)
{
    FormProperty property;
    property.name = line.name;
    property.value = value_without_comment(line.rest);
    property.line = lines.number();
    property.start = static_cast<std::uint32_t>(lines.start());
    property.end = static_cast<std::uint32_t>(lines.next_start());
    return property;
}

// What a byte can be in the class of a Begin line.
enum class ClassByte : unsigned char { other,
    blank,
    dot,
    start, // a name's first byte or a later one
    inner }; // a later one only (a digit)
constexpr auto class_bytes = [] {
    std::array<ClassByte, 256> table {};
    for (int c = 0; c < 256; ++c) {
        const char byte = static_cast<char>(c);
        table[static_cast<std::size_t>(c)] = is_blank(byte) ? ClassByte::blank
            : byte == '.'                                   ? ClassByte::dot
            : is_name_start(byte)                           ? ClassByte::start
            : is_name_byte(byte)                            ? ClassByte::inner
                                                            : ClassByte::other;
    }
    return table;
}();

// "<class> <name>" after Begin (trimmed), in one pass: both empty when it is not that.
std::pair<std::string_view, std::string_view> class_and_name(std::string_view rest)
{
    // The class: names joined by dots.
    std::size_t end = 0, part = 0; // `part`: where the current name starts
    for (; end < rest.size(); ++end) {
        const ClassByte kind = class_bytes[static_cast<unsigned char>(rest[end])];
        if (kind == ClassByte::blank)
            break;
        if (kind == ClassByte::dot) {
            if (end == part)
                return {};
            part = end + 1;
        } else if (kind == ClassByte::other || (kind == ClassByte::inner && end == part)) {
            return {};
        }
    }
    if (end == part || end == rest.size())
        return {};
    const std::string_view class_name = rest.substr(0, end);
    while (is_blank(rest[end]))
        ++end; // the name follows: `rest` does not end in blanks
    const std::string_view name = rest.substr(end);
    if (class_name.size() > max_name_bytes || !is_name(name, rest))
        return {};
    return { class_name, name };
}

class Parser {
public:
    Parser(std::string_view text, std::string_view file_name, const RecordBlock& record)
        : m_text(text)
        , m_file(file_name)
        , m_record(record)
        , m_lines(text, text.starts_with(utf8_byte_order_mark) ? utf8_byte_order_mark.size() : 0, 0)
    {
    }

    Status parse(FormText& result)
    {
        result.text = m_text;
        if (Status status = version_line(result); !status)
            return status;
        if (Status status = before_the_form(); !status)
            return status;
        const Status status = form_body(result);
        result.stored_properties.add(std::move(m_made));
        if (!status)
            return status;
        set_parents(result.form, nullptr);
        return Status::success();
    }

private:
    // A group or a block open while its lines are read: where its own properties, groups and
    // blocks start in the pending lists (what nested ones add is gone again by its end).
    struct Pending {
        std::size_t properties = 0, groups = 0, blocks = 0;
    };
    struct OpenGroup {
        FormGroup group;
        Pending pending;
    };
    // Its block is made where it stays in m_blocks, at `at`; its nested blocks follow it there
    // while they are read.
    struct Open {
        std::size_t at = 0;
        Pending pending;
        std::size_t groups = 0; // where its open groups start in m_groups_open
        bool nested = false; // a nested block was seen: new property lines go before it
        bool recorded = true; // its block's (asked for each of its lines)
    };

    // The classes of the blocks read, each checked once: whether m_record records it.
    struct KnownClass {
        std::string_view name;
        bool recorded;
        std::size_t next = no_class; // the class of the Begin line after one of this class, the last time
    };
    static constexpr std::size_t no_class = ~std::size_t { 0 };

    // The lines of the last block read by whole_leaf_block (see remember), when it had few.
    struct RepeatedLine {
        std::string_view same; // to a Begin line's name, to a property line's value; an End line whole
        std::uint32_t name_at = 0, name_size = 0; // a Begin line's class, a property line's name
    };
    static constexpr std::size_t max_repeated_lines = 16;
    // Where the parts of a block read by repeated_block stand from its start, and its lines
    // from its Begin line: what the blocks that repeat it have where they start.
    struct Image {
        std::uint32_t class_at = 0, class_size = 0, name_at = 0, name_size = 0;
        std::uint32_t end_start = 0, end = 0; // of its End line, after its line end
        std::uint32_t end_size = 0; // the End line's bytes without its line end
        int lines = 0;
        std::uint32_t properties = 0;
        struct Line {
            std::uint32_t name_at, name_size, value_at, value_size, start, end;
        };
        std::array<Line, max_repeated_lines> property_lines; // the first after the Begin line
    };

    Pending pending_now() const { return { m_properties.size(), m_groups.size(), m_blocks.size() }; }
    bool group_open(const Open& open) const { return m_groups_open.size() > open.groups; }
    FormBlock& block_of(const Open& open) { return m_blocks[open.at]; }

    // The items added since `from`, moved into the text's store. Inline: most blocks of a
    // large form have none to move.
    template <typename T>
    [[gnu::always_inline]] static std::span<const T> take(std::vector<T>& pending, std::size_t from, base::ChunkStore<T>& store)
    {
        if (pending.size() == from)
            return {};
        auto taken = store.add(std::span<const T>(pending).subspan(from));
        pending.resize(from);
        return taken;
    }

    bool next_line()
    {
        if (!m_lines.next())
            return false;
        m_line = m_lines.line();
        return true;
    }

    Status error(std::string message) const { return error_at(m_lines.number(), std::move(message)); }
    Status error_at(int line, std::string message) const
    {
        return Status::failure(ERR_LOAD, std::string(m_file) + ":" + std::to_string(line) + ": " + message);
    }

    // The first line that is not blank must be VERSION <number>; nothing of another file is quoted.
    Status version_line(FormText& result)
    {
        bool found = false;
        while (next_line()) {
            std::string_view line = trim(m_line);
            if (line.empty())
                continue;
            auto [word, number] = split_word(line);
            if (base::equal_ignoring_case(word, "VERSION") && is_version(number)) {
                result.version = number;
                std::size_t point = number.find('.');
                int major = 0;
                std::from_chars(number.data(), number.data() + (point == std::string_view::npos ? number.size() : point), major);
                result.dialect = major >= 4 ? Dialect::dotted : Dialect::classic;
                result.spelling = result.dialect == Dialect::dotted ? BlobSpelling::quoted : BlobSpelling::bare;
                result.line_end = m_lines.line_end().empty() ? std::string_view("\n") : m_lines.line_end();
                found = true;
            }
            break;
        }
        if (!found)
            return error_at(m_lines.number() + (m_lines.number() == 0), "not a form file: it does not start with a line 'VERSION <number>'");
        return Status::success();
    }

    static bool is_version(std::string_view text)
    {
        std::size_t point = text.find('.');
        return all_digits(text.substr(0, point)) && (point == std::string_view::npos || all_digits(text.substr(point + 1)));
    }

    // Object lines, blank lines and comments, then the form's Begin line.
    Status before_the_form()
    {
        while (next_line()) {
            std::string_view line = trim(m_line);
            if (line.empty() || line.front() == '\'')
                continue;
            auto [word, rest] = split_word(line);
            if (base::equal_ignoring_case(word, "Begin")) {
                m_stack.reserve(max_depth);
                // Room for a block every 64 bytes of the text (a Begin and an End line and a
                // property or two), so that a form's thousands of blocks are not moved as the
                // list grows; the room no block is written to is never touched.
                m_blocks.reserve(m_text.size() / bytes_a_block);
                m_blocks.resize(1);
                FormBlock& form = m_blocks.front();
                m_stack.emplace_back().pending = pending_now();
                if (Status status = begin_line(rest, form); !status)
                    return status;
                std::string_view type = form.short_class();
                if (!base::equal_ignoring_case(type, "Form") && !base::equal_ignoring_case(type, "MDIForm"))
                    return error("expected 'Begin Form <name>' or 'Begin VB.Form <name>', found a block of class " + excerpt(form.class_name));
                return Status::success();
            }
            if (!is_object_line(line))
                return error("expected 'Begin Form <name>' or an 'Object = ...' line, found " + excerpt(line));
        }
        return error_at(m_lines.number(), "expected 'Begin Form <name>' or 'Begin VB.Form <name>', found the end of the file");
    }

    static bool is_object_line(std::string_view line)
    {
        if (line.size() < 6 || !base::equal_ignoring_case(line.substr(0, 6), "Object"))
            return false;
        std::string_view rest = trim(line.substr(6));
        return !rest.empty() && rest.front() == '=';
    }

    Status form_body(FormText& result)
    {
        using enum BodyLine::Kind;
        while (true) {
            // In a block not recorded only its word lines matter: the rest is kept unread,
            // passed over by the scanner once the form's spelling of references is known.
            // A recorded block's lines of the common shape are recorded in one step.
            const bool recorded = m_stack.back().recorded;
            if (recorded && !m_repeated.empty() && repeated_block(result))
                continue;
            const bool scanned = !recorded && m_reference_seen;
            const std::size_t indent = scanned ? m_lines.skip_to_word_line() : 0;
            BodyLine line;
            LineShape shape;
            if (recorded && m_lines.shape_next(shape)) {
                Open& open = m_stack.back();
                if (plain_property_line(block_of(open), !group_open(open) && !open.nested, shape))
                    continue;
                m_lines.take(shape);
                m_line = m_lines.line();
                word_body_line(shape.indent, shape.last, line);
            } else {
                if (!next_line())
                    break;
                if (!recorded && !scanned) {
                    const char first = base::lower_ascii(first_byte(m_line));
                    if (first != 'b' && first != 'e') {
                        if (first != '\'' && m_line.find(':') != std::string_view::npos)
                            note_spelling(read_body_line(m_line), result);
                        continue;
                    }
                }
                if (scanned) {
                    std::size_t last = m_line.size();
                    while (last > indent && is_blank(m_line[last - 1]))
                        --last;
                    word_body_line(indent, last, line);
                } else {
                    read_body_line(m_line.substr(indent), line);
                }
            }
            Open& open = m_stack.back();
            switch (line.kind) {
            case empty:
                break;
            case property:
                property_line(line, open, result);
                break;
            case malformed:
                if (!open.recorded)
                    break;
                return error("expected 'Name = value', 'Begin <class> <name>', 'BeginProperty <name>' or 'End', found " + excerpt(line.text));
            case no_value:
                if (!open.recorded)
                    break;
                return error(excerpt(line.name) + ": a property line without a value");
            case begin:
                if (Status status = begin_block(line, open, result); !status)
                    return status;
                break;
            case begin_group:
                if (Status status = begin_group_line(line.rest, open); !status)
                    return status;
                break;
            case end_group:
                if (Status status = end_group_line(open, result); !status)
                    return status;
                break;
            case end:
                if (group_open(open)) {
                    const FormGroup& group = m_groups_open.back().group;
                    return error("End inside 'BeginProperty " + excerpt(group.name) + "' (line " + std::to_string(group.line) + "), which has no EndProperty");
                }
                if (end_block(result))
                    return Status::success();
                break;
            }
        }
        const Open& open = m_stack.back();
        if (group_open(open)) {
            const FormGroup& group = m_groups_open.back().group;
            return error_at(group.line, "'BeginProperty " + excerpt(group.name) + "' has no EndProperty before the end of the file");
        }
        const FormBlock& block = block_of(open);
        return error_at(block.line, "'Begin " + std::string(block.class_name) + " " + std::string(block.name) + "' has no End before the end of the file");
    }

    Status begin_block(const BodyLine& line, Open& open, FormText& result)
    {
        if (group_open(open)) {
            const FormGroup& group = m_groups_open.back().group;
            return error("a Begin line inside 'BeginProperty " + excerpt(group.name) + "' (line " + std::to_string(group.line) + ")");
        }
        if (m_stack.size() >= max_depth)
            return error("blocks nested deeper than " + std::to_string(max_depth) + " levels");
        open.nested = true;
        // Made where it stays, in the list of its parent's blocks; a whole leaf block is
        // closed again at once, without being opened on the stack. (Made from a blank one:
        // the call differs from repeated_block's, so that each is made inline.)
        FormBlock& block = m_blocks.emplace_back(FormBlock {});
        if (Status status = begin_line(line.rest, block); !status)
            return status;
        block.recorded = m_begin_class ? m_begin_class->recorded : records(block.class_name);
        const Pending pending = pending_now();
        if (block.recorded && whole_leaf_block(block, pending.properties, result))
            return Status::success();
        Open& inner = m_stack.emplace_back(); // `open` is not used after this: the stack may move
        inner.at = m_blocks.size() - 1;
        inner.pending = pending;
        inner.groups = m_groups_open.size();
        inner.recorded = block.recorded;
        return Status::success();
    }

    // The rest of a recorded block just begun, where it holds only lines of the common shape
    // (plain_property_line) and then its End: read to its End in one go, as form_body would
    // read it, without opening it on the stack. Else false, the lines of the common shape
    // recorded and the first other line left to be read: the block is opened as it stands.
    bool whole_leaf_block(FormBlock& block, std::size_t first, FormText& result)
    {
        LineShape shape;
        while (m_lines.shape_next(shape)) {
            if (plain_property_line(block, true, shape))
                continue;
            if (shape.last - shape.indent != 3 || !begins_with_word(m_text.data() + m_lines.next_start() + shape.indent, "end"))
                return false;
            m_lines.take(shape);
            m_line = m_lines.line();
            block.end_line = m_lines.number();
            block.end_start = static_cast<std::uint32_t>(m_lines.start());
            block.end = static_cast<std::uint32_t>(m_lines.next_start());
            block.properties = take(m_properties, first, result.stored_properties);
            remember(block);
            return true;
        }
        return false;
    }

    // The lines of a block read by whole_leaf_block, for the blocks after it that repeat
    // them: each line's bytes up to where a block's own part starts.
    void remember(FormBlock& block)
    {
        m_repeated.clear();
        m_pattern.clear();
        if (block.properties.size() + 2 > max_repeated_lines || m_text[block.end - 1] != '\n')
            return;
        block.same_lines = ++m_same_lines;
        const char* begin = m_text.data() + block.start;
        m_repeated.push_back({ { begin, static_cast<std::size_t>(block.name.data() - begin) }, static_cast<std::uint32_t>(block.class_name.data() - begin), static_cast<std::uint32_t>(block.class_name.size()) });
        for (const FormProperty& property : block.properties) {
            const char* line = m_text.data() + property.start;
            m_repeated.push_back({ { line, static_cast<std::size_t>(property.value.data() - line) }, static_cast<std::uint32_t>(property.name.data() - line), static_cast<std::uint32_t>(property.name.size()) });
        }
        m_repeated.push_back({ m_text.substr(block.end_start, block.end - block.end_start), 0, 0 });
    }

    // Where `count` more properties of repeated blocks go, in one run: at the end of m_made,
    // whose buffer is handed to the text's store when it has no room for them, a larger one
    // started (the buffer never grows, so the runs in it stay where they are).
    FormProperty* room_for_properties(std::size_t count, FormText& result)
    {
        if (m_made.capacity() - m_made.size() < count) {
            const std::size_t room = std::max(count, std::clamp<std::size_t>(2 * m_made.capacity(), 64, 4096));
            result.stored_properties.add(std::move(m_made));
            m_made = {};
            m_made.reserve(room);
        }
        return m_made.data() + m_made.size();
    }

    // A block that repeats the one remembered but for its name and values: its Begin line
    // the same to its name, a name of name bytes; each property line the same to its value,
    // a value of bytes that are no blanks, quotes, comment marks or colons; each of them
    // ended right after that by "\n" or "\r\n"; its End line the same. Its lines read then
    // as whole_leaf_block reads them, they are recorded as it records them; a block that does
    // not is left to be read the general way (false), nothing taken.
    [[gnu::noinline]] bool repeated_block(FormText& result)
    {
        Open& open = m_stack.back();
        if (group_open(open) || m_stack.size() >= max_depth)
            return false;
        if (m_pattern.size() != 0 && repeats_of_the_last(open, result))
            return true;
        const char* text = m_text.data();
        const std::size_t lines = m_repeated.size();
        std::array<std::uint32_t, max_repeated_lines + 1> starts; // of each line from the block's start, then after the last
        std::array<std::uint32_t, max_repeated_lines> parts; // the size of each line's own part
        const std::size_t block_start = m_lines.next_start();
        std::size_t at = block_start;
        for (std::size_t i = 0; i < lines; ++i) {
            const RepeatedLine& line = m_repeated[i];
            // Room for the part's step of 16 and a line end after it.
            if (m_text.size() - at < line.same.size() + 18 || !base::same_bytes(text + at, line.same.data(), line.same.size()))
                return false;
            starts[i] = static_cast<std::uint32_t>(at - block_start);
            at += line.same.size();
            if (i + 1 == lines)
                break; // the End line, with its line end
            const std::size_t part = i == 0 ? name_part(text + at) : value_part(text + at);
            const std::size_t line_end = part + (text[at + part] == '\r' ? 1 : 0);
            if (part == 0 || part >= 16 || text[at + line_end] != '\n')
                return false;
            parts[i] = static_cast<std::uint32_t>(part);
            at += line_end + 1;
        }
        starts[lines] = static_cast<std::uint32_t>(at - block_start);
        Image& image = m_image;
        image.class_at = m_repeated[0].name_at;
        image.class_size = m_repeated[0].name_size;
        image.name_at = static_cast<std::uint32_t>(m_repeated[0].same.size());
        image.name_size = parts[0];
        image.end_start = starts[lines - 1];
        image.end = starts[lines];
        image.end_size = static_cast<std::uint32_t>(m_repeated[lines - 1].same.size() - (m_repeated[lines - 1].same.ends_with("\r\n") ? 2 : 1));
        image.lines = static_cast<int>(lines);
        image.properties = static_cast<std::uint32_t>(lines - 2);
        for (std::size_t i = 1; i + 1 < lines; ++i) {
            const RepeatedLine& line = m_repeated[i];
            image.property_lines[i - 1] = { starts[i] + line.name_at, line.name_size, starts[i] + static_cast<std::uint32_t>(line.same.size()), parts[i], starts[i], starts[i + 1] };
        }
        room_for_properties(image.properties, result);
        add_block(image, static_cast<std::uint32_t>(block_start), m_lines.number() + 1);
        open.nested = true;
        m_lines.pass(image.lines, block_start + image.end_start, image.end_size, at);
        m_line = m_lines.line();
        // For the blocks right after it that repeat it byte for byte but for digits in the
        // name (after its first byte) and in the values.
        m_pattern.reset(image.end);
        m_pattern.vary(image.name_at + 1, image.name_size - 1);
        for (std::size_t i = 0; i < image.properties; ++i)
            m_pattern.vary(image.property_lines[i].value_at, image.property_lines[i].value_size);
        m_pattern_start = block_start;
        return true;
    }

    // The blocks from the next line on that repeat the one read last by repeated_block, read
    // in one go. Each repeats it but for digits where it had name bytes (after the first) or
    // value bytes, before the same line ends: repeated_block would read it as it read that
    // one, its parts where that one has them, and records it so. False when the next block
    // does not, nothing taken.
    [[gnu::noinline]] bool repeats_of_the_last(Open& open, FormText& result)
    {
        const std::size_t size = m_pattern.size();
        if (m_lines.next_start() != m_pattern_start + size)
            return false;
        // With the room after each block that repeated_block asks for.
        const std::size_t count = m_pattern.repeats(m_text, m_pattern_start, 18);
        if (count == 0)
            return false;
        const Image image = m_image;
        // Room for all their properties at once.
        room_for_properties(count * image.properties, result);
        auto at = static_cast<std::uint32_t>(m_pattern_start);
        int line = m_lines.number() - image.lines + 1; // of the block at `at`
        for (std::size_t i = 0; i < count; ++i) {
            at += static_cast<std::uint32_t>(size);
            line += image.lines;
            add_block(image, at, line);
        }
        open.nested = true;
        m_pattern_start = at;
        m_lines.pass(static_cast<int>(count) * image.lines, at + image.end_start, image.end_size, at + image.end);
        m_line = m_lines.line();
        return true;
    }

    // A block of `image` at `start`, its Begin line the `line`th, recorded; its properties
    // where m_made has room for them.
    [[gnu::always_inline]] void add_block(const Image& image, std::uint32_t start, int line)
    {
        const char* begin = m_text.data() + start;
        const FormProperty* first = m_made.data() + m_made.size();
        for (std::size_t i = 0; i < image.properties; ++i) {
            const Image::Line& from = image.property_lines[i];
            m_made.push_back({ .name = { begin + from.name_at, from.name_size },
                .value = { begin + from.value_at, from.value_size },
                .line = line + 1 + static_cast<int>(i),
                .start = start + from.start,
                .end = start + from.end });
        }
        m_blocks.push_back({ .class_name = { begin + image.class_at, image.class_size },
            .name = { begin + image.name_at, image.name_size },
            .line = line,
            .end_line = line + image.lines - 1,
            .start = start,
            .end_start = start + image.end_start,
            .end = start + image.end,
            .insert_at = start + image.end_start,
            .recorded = true,
            .same_lines = m_same_lines,
            .properties = { first, image.properties },
            .groups = {},
            .blocks = {},
            .parent = nullptr });
    }

    // Whether a block of the class is recorded, asked once a class (as written).
    bool records(std::string_view class_name)
    {
        if (const KnownClass* known = known_class(class_name))
            return known->recorded;
        const bool recorded = !m_record || m_record(class_name);
        m_classes.push_back({ class_name, recorded });
        seen_class(m_classes.size() - 1);
        return recorded;
    }

    // The known class that `rest` starts with, followed by a blank. Blocks most often come
    // in the order of classes they came in before: the class that followed the last one
    // the time before is tried first.
    const KnownClass* class_known_at(std::string_view rest)
    {
        auto starts = [rest](const KnownClass& known) {
            const std::size_t size = known.name.size();
            return rest.size() > size && is_blank(rest[size]) && base::same_bytes(known.name.data(), rest.data(), size);
        };
        if (m_last_class != no_class) {
            const std::size_t guess = m_classes[m_last_class].next;
            if (guess != no_class && starts(m_classes[guess]))
                return seen_class(guess);
        }
        for (std::size_t at = 0; at < m_classes.size(); ++at) {
            if (starts(m_classes[at]))
                return seen_class(at);
        }
        return nullptr;
    }

    const KnownClass* seen_class(std::size_t at)
    {
        if (m_last_class != no_class)
            m_classes[m_last_class].next = at;
        m_last_class = at;
        return &m_classes[at];
    }

    const KnownClass* known_class(std::string_view class_name) const
    {
        for (const KnownClass& known : m_classes) {
            if (known.name.size() == class_name.size() && std::equal(class_name.begin(), class_name.end(), known.name.begin()))
                return &known;
        }
        return nullptr;
    }

    // True when the form's own block ended.
    bool end_block(FormText& result)
    {
        Open& open = m_stack.back();
        FormBlock& block = block_of(open);
        block.end_line = m_lines.number();
        block.end_start = static_cast<std::uint32_t>(m_lines.start());
        block.end = static_cast<std::uint32_t>(m_lines.next_start());
        block.properties = take(m_properties, open.pending.properties, result.stored_properties);
        block.groups = take(m_groups, open.pending.groups, result.stored_groups);
        if (m_stack.size() == 1) {
            // The form's blocks are all that is left after it: their list is kept as it stands.
            result.form = block;
            result.form.blocks = result.stored_blocks.add(std::move(m_blocks)).subspan(1);
            result.code_start = result.form.end;
            m_stack.clear();
            return true;
        }
        block.blocks = take(m_blocks, open.pending.blocks, result.stored_blocks);
        m_stack.pop_back();
        return false;
    }

    Status end_group_line(Open& open, FormText& result)
    {
        if (!group_open(open))
            return error("EndProperty without its BeginProperty");
        OpenGroup closing = m_groups_open.back();
        m_groups_open.pop_back();
        FormGroup& group = closing.group;
        group.end = static_cast<std::uint32_t>(m_lines.next_start());
        group.properties = take(m_properties, closing.pending.properties, result.stored_properties);
        group.groups = take(m_groups, closing.pending.groups, result.stored_groups);
        m_groups.push_back(group);
        if (!group_open(open) && !open.nested)
            block_of(open).insert_at = group.end;
        return Status::success();
    }

    Status begin_line(std::string_view rest, FormBlock& block)
    {
        // A class seen before was checked then.
        std::string_view class_name, name;
        m_begin_class = class_known_at(rest);
        if (m_begin_class) {
            const std::size_t end = m_begin_class->name.size();
            std::size_t from = end;
            while (is_blank(rest[from]))
                ++from; // `rest` does not end in blanks
            name = { rest.data() + from, rest.size() - from };
            class_name = is_name(name, m_text) ? std::string_view(rest.data(), end) : std::string_view();
        } else {
            std::tie(class_name, name) = class_and_name(rest);
        }
        if (class_name.empty())
            return error("expected 'Begin <class> <name>', found " + excerpt(trim(m_line)));
        block.class_name = class_name;
        block.name = name;
        block.line = m_lines.number();
        block.start = static_cast<std::uint32_t>(m_lines.start());
        block.insert_at = static_cast<std::uint32_t>(m_lines.next_start());
        return Status::success();
    }

    // BeginProperty <name> [{guid}]
    Status begin_group_line(std::string_view rest, const Open& open)
    {
        auto [name, guid] = split_word(rest);
        bool guid_ok = guid.empty() || (guid.size() > 2 && guid.front() == '{' && guid.back() == '}' && guid.find_first_of(" \t") == std::string_view::npos);
        if (!is_property_name(name) || !guid_ok)
            return error("expected 'BeginProperty <name>', found " + excerpt(trim(m_line)));
        if (m_stack.size() + m_groups_open.size() - open.groups >= max_depth)
            return error("blocks nested deeper than " + std::to_string(max_depth) + " levels");
        OpenGroup group;
        group.group.name = name;
        group.group.line = m_lines.number();
        group.group.start = static_cast<std::uint32_t>(m_lines.start());
        group.pending = pending_now();
        m_groups_open.push_back(group);
        return Status::success();
    }

    // A Name = value line: recorded when its block is, noted for the form's spelling of
    // references while it has none yet.
    void property_line(const BodyLine& line, Open& open, FormText& result)
    {
        if (!open.recorded) {
            note_spelling(line, result);
            return;
        }
        if (!group_open(open) && !open.nested)
            block_of(open).insert_at = static_cast<std::uint32_t>(m_lines.next_start());
        const FormProperty& property = m_properties.emplace_back(property_record(line, m_lines));
        if (!m_reference_seen)
            note_spelling(property.value, result);
    }

    // A recorded block's `Name = value` line with no quote, comment or colon (so no side-file
    // reference to note), one that read_body_line reads as that property: recorded from its
    // shape, the line taken. Else false, with the line left to be read.
    // `last_place`: the block's new lines go after this one (it is in no group, and no
    // nested block came before it).
    bool plain_property_line(FormBlock& block, bool last_place, const LineShape& shape)
    {
        if (shape.value_start == LineShape::none || shape.name_end == LineShape::none || shape.special)
            return false;
        const char* line = m_text.data() + m_lines.next_start();
        const std::string_view name(line + shape.indent, shape.name_end - shape.indent);
        // Most names are of name bytes only: checked for those in one step.
        if (!(is_name_start(name[0]) && only_name_bytes(name, m_text)) && !is_property_name(name))
            return false;
        // "Begin = 1" is a Begin line (a bad one), as is "BeginProperty = 1".
        if ((name.size() == 5 || name.size() == 13) && base::lower_ascii(name[0]) == 'b' && shape.name_end < shape.equals)
            return false;
        m_lines.take(shape);
        m_line = m_lines.line();
        if (last_place)
            block.insert_at = static_cast<std::uint32_t>(m_lines.next_start());
        FormProperty& property = m_properties.emplace_back();
        property.name = name;
        property.value = std::string_view(line + shape.value_start, shape.value_end - shape.value_start);
        property.line = m_lines.number();
        property.start = static_cast<std::uint32_t>(m_lines.start());
        property.end = static_cast<std::uint32_t>(m_lines.next_start());
        return true;
    }

    // The current line, read as read_body_line reads it, where its first and last bytes that
    // are no blanks are known: an End line and a Begin line at once, the rest the general way.
    [[gnu::always_inline]] void word_body_line(std::size_t indent, std::size_t last, BodyLine& out) const
    {
        const char* text = m_line.data() + indent;
        const std::size_t size = last - indent;
        if (size == 3 && begins_with_word(text, "end"))
            return word_alone(BodyLine::Kind::end, text, size, out);
        if (size > 6 && begins_with_word(text, "begin") && is_blank(text[5]))
            return word_and_rest(BodyLine::Kind::begin, text, size, 5, out);
        other_body_line(text, size, m_line.size() - indent, out);
    }

    // A structure line of its word alone (End, EndProperty), `size` bytes at `text`.
    [[gnu::always_inline]] static void word_alone(BodyLine::Kind kind, const char* text, std::size_t size, BodyLine& out)
    {
        out.kind = kind;
        out.text = { text, size };
    }

    // A structure line of a word of `word_size` bytes, a blank and then a rest (Begin,
    // BeginProperty): the rest from the first byte after the blanks (the line does not end
    // in blanks).
    [[gnu::always_inline]] static void word_and_rest(BodyLine::Kind kind, const char* text, std::size_t size, std::size_t word_size, BodyLine& out)
    {
        std::size_t from = word_size + 1;
        while (is_blank(text[from]))
            ++from;
        word_alone(kind, text, size, out);
        out.rest = { text + from, size - from };
    }

    // The rest of word_body_line (out of line, so that the common lines' code stays short):
    // the Font groups of other controls (EndProperty alone, BeginProperty and a blank) at
    // once, other lines the general way. `size`: to the last byte that is no blank, `whole`:
    // to the line's end.
    [[gnu::noinline]] static void other_body_line(const char* text, std::size_t size, std::size_t whole, BodyLine& out)
    {
        if (size == 11 && begins_with_word(text, "endproperty"))
            return word_alone(BodyLine::Kind::end_group, text, size, out);
        if (size > 14 && begins_with_word(text, "beginproperty") && is_blank(text[13]))
            return word_and_rest(BodyLine::Kind::begin_group, text, size, 13, out);
        read_body_line({ text, whole }, out);
    }

    void note_spelling(const BodyLine& line, FormText& result)
    {
        if (!m_reference_seen && line.kind == BodyLine::Kind::property)
            note_spelling(value_without_comment(line.rest), result);
    }

    // A form writes its new references as it wrote its first one.
    void note_spelling(std::string_view value, FormText& result)
    {
        if (value.empty() || value.back() < '0' || value.find(':') == std::string_view::npos)
            return;
        FormValue read = parse_form_value(value);
        if (read.kind == FormValue::Kind::blob) {
            result.spelling = read.spelling;
            result.reference_file = std::move(read.text);
            m_reference_seen = true;
        }
    }

    // The blocks are the text's own (made in its stores), so they may be written once read.
    static void set_parents(const FormBlock& block, const FormBlock* parent)
    {
        const_cast<FormBlock&>(block).parent = parent;
        for (const FormBlock& inner : block.blocks)
            set_parents(inner, &block);
    }

    std::string_view m_text;
    std::string_view m_file;
    const RecordBlock& m_record;
    LineReader m_lines;
    std::string_view m_line; // the current line, without its line end
    bool m_reference_seen = false;
    std::vector<Open> m_stack; // the form's block, then the blocks open inside it
    std::vector<OpenGroup> m_groups_open; // of all open blocks, innermost last
    std::vector<KnownClass> m_classes;
    std::size_t m_last_class = no_class; // the class of the last Begin line, when it was known
    const KnownClass* m_begin_class = nullptr; // of the last Begin line, when it was known
    std::vector<RepeatedLine> m_repeated;
    std::uint32_t m_same_lines = 0; // the FormBlock::same_lines of the block remembered last
    // The block read last by repeated_block, for the blocks that repeat it.
    RepeatPattern m_pattern;
    std::size_t m_pattern_start = 0;
    Image m_image; // of that block
    std::vector<FormProperty> m_made; // the properties of repeated blocks (room_for_properties)
    // What the open blocks and groups hold so far, innermost last: one set of lists for all
    // of them, so that a form's thousands of blocks make no lists of their own while read.
    std::vector<FormProperty> m_properties;
    std::vector<FormGroup> m_groups;
    std::vector<FormBlock> m_blocks;
};

} // namespace

std::string_view value_without_comment(std::string_view after_equals)
{
    // One pass: a quote opens and closes quoted text (a doubled quote closes and opens it
    // again); a ' outside it starts the comment.
    const char* begin = after_equals.data();
    const char* end = begin + after_equals.size();
    while (begin < end && is_blank(*begin))
        ++begin;
    const char* stop = begin;
    bool quoted = false;
    for (; stop < end; ++stop) {
        if (*stop == '"')
            quoted = !quoted;
        else if (*stop == '\'' && !quoted)
            break;
    }
    while (stop > begin && is_blank(stop[-1]))
        --stop;
    return { begin, static_cast<std::size_t>(stop - begin) };
}

FormValue parse_form_value(std::string_view value)
{
    FormValue result;
    std::string_view text = value;
    BlobSpelling spelling = BlobSpelling::quoted;
    if (text.starts_with("$\"")) {
        spelling = BlobSpelling::dollar;
        text.remove_prefix(1);
    }
    if (!text.empty() && text.front() == '"') {
        std::size_t end = quoted_end(text);
        if (end == std::string_view::npos)
            return result;
        if (end == text.size() && spelling == BlobSpelling::quoted) {
            result.kind = FormValue::Kind::text;
            result.text = unquoted(text);
        } else if (auto offset = offset_suffix(text.substr(end))) {
            result.kind = FormValue::Kind::blob;
            result.text = unquoted(text.substr(0, end));
            result.offset = *offset;
            result.spelling = spelling;
        }
        return result;
    }
    if (auto number = hex_number(text)) {
        result.kind = FormValue::Kind::number;
        result.number = *number;
        return result;
    }
    if (all_digits(text) || (text.size() > 1 && text[0] == '-' && all_digits(text.substr(1)))) {
        auto [stop, failure] = std::from_chars(text.data(), text.data() + text.size(), result.number);
        if (failure == std::errc() && stop == text.data() + text.size())
            result.kind = FormValue::Kind::number;
        return result;
    }
    if (is_decimal(text)) {
        result.kind = FormValue::Kind::decimal;
        return result;
    }
    // NAME.FRX:0000: a file name (no blanks, quotes or colons) with an extension, then the offset.
    std::size_t colon = text.rfind(':');
    if (colon != std::string_view::npos && colon > 0) {
        std::string_view file = text.substr(0, colon);
        bool plain = file.find_first_of(" \t\"':") == std::string_view::npos && file.find('.') != std::string_view::npos;
        if (auto offset = offset_suffix(text.substr(colon)); offset && plain) {
            result.kind = FormValue::Kind::blob;
            result.text = file;
            result.offset = *offset;
            result.spelling = BlobSpelling::bare;
        }
    }
    return result;
}

std::vector<FormProperty> FormText::property_lines(const FormBlock& block) const
{
    std::vector<FormProperty> lines;
    LineReader reader(text, block.start, block.line - 1);
    while (reader.next() && reader.start() < block.end) {
        const BodyLine line = read_body_line(reader.line());
        if (line.kind == BodyLine::Kind::property)
            lines.push_back(property_record(line, reader));
    }
    return lines;
}

std::string_view short_class_of(std::string_view class_name)
{
    std::size_t dot = class_name.rfind('.');
    return dot == std::string_view::npos ? class_name : class_name.substr(dot + 1);
}

std::string_view FormBlock::short_class() const { return short_class_of(class_name); }

const FormProperty* FormBlock::property(std::string_view wanted) const
{
    for (const FormProperty& p : properties) {
        if (base::equal_ignoring_case(p.name, wanted))
            return &p;
    }
    return nullptr;
}

std::optional<std::int32_t> FormBlock::index() const
{
    const FormProperty* found = property("Index");
    if (!found)
        return std::nullopt;
    FormValue value = found->read();
    if (value.kind != FormValue::Kind::number)
        return std::nullopt;
    return value.number;
}

Status parse_form_text(std::string_view text, std::string_view file_name, FormText& out, const RecordBlock& record)
{
    out = FormText();
    return Parser(text, file_name, record).parse(out);
}

std::string excerpt(std::string_view text, std::size_t limit)
{
    std::string out = "\"";
    const std::size_t shown = std::min(text.size(), limit);
    for (std::size_t i = 0; i < shown; ++i) {
        const auto c = static_cast<unsigned char>(text[i]);
        if (c < 0x20 || c > 0x7E) {
            char escaped[8];
            std::snprintf(escaped, sizeof escaped, "\\x%02X", c);
            out += escaped;
        } else {
            if (c == '"' || c == '\\')
                out += '\\';
            out += static_cast<char>(c);
        }
    }
    if (shown < text.size())
        out += "...";
    return out + "\"";
}

// Control characters, tab included, and 0x7F are refused; an empty text fits. The Saver uses the
// answer to choose between inline text and a blob.
bool fits_on_a_line(std::string_view text)
{
    for (char c : text) {
        // Without the cast, bytes from 0x80 up would be negative where char is signed, and
        // accented letters would count as control characters.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F)
            return false;
    }
    return true;
}

} // namespace host
