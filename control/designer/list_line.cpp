// The list line: the indent prefix, the line formats, reading a line back, its level and the
// extraction of one separated field.
#include "control/designer/list_line.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cstdint>
#include <cstring>

#include "control/tarvik.h"
#include "platform/api/text.h"

namespace tarvik {

namespace {

constexpr int FIELD_BUFFER_SIZE = 2048; // LINEFIELD's one buffer: at most 2047 characters
constexpr int NAME_COLUMN = DISPLAY_WIDTH + 2; // offset of the name: after " ,"
constexpr int MAX_TAIL_LEVEL = 32767;
constexpr int MIN_TAIL_LEVEL = -32768;

char s_field[FIELD_BUFFER_SIZE]; // LINEFIELD's result, overwritten by the next call

// The display width of dashes, then of spaces: any indent prefix with its padding behind it
// is one window of it.
constexpr std::array<char, 2 * DISPLAY_WIDTH> s_dashes_then_spaces = [] {
    std::array<char, 2 * DISPLAY_WIDTH> text {};
    for (int i = 0; i < 2 * DISPLAY_WIDTH; ++i)
        text[static_cast<std::size_t>(i)] = i < DISPLAY_WIDTH ? '-' : ' ';
    return text;
}();

int leading_dashes(const char* text)
{
    int count = 0;
    while (text[count] == '-')
        ++count;
    return count;
}

// The last `ch` in [from, to), or -1.
int find_last(const char* text, int from, int to, char ch)
{
    for (int i = to - 1; i >= from; --i) {
        if (text[i] == ch)
            return i;
    }
    return -1;
}

bool all_digits(const char* text, int from, int to, int max_digits)
{
    if (to <= from || to - from > max_digits)
        return false;
    for (int i = from; i < to; ++i) {
        if (text[i] < '0' || text[i] > '9')
            return false;
    }
    return true;
}

int decimal_value(const char* text, int from, int to)
{
    int value = 0;
    for (int i = from; i < to; ++i)
        value = value * 10 + (text[i] - '0');
    return value;
}

// A flag as a line carries it: set exactly when its text begins with the digit 1.
std::int16_t flag_of(const char* field) { return field[0] == '1' ? 1 : 0; }

// Whether the first DISPLAY_WIDTH characters of `line` are the display text of a level and
// a caption of `caption_length` characters (below CAPTION_FIELD_SIZE, no terminator among
// them): the prefix's dashes, the caption cut at the display width, then spaces.
bool shows_display_text(const char* line, int level, const char* caption, int caption_length)
{
    const int dashes = std::clamp(level, 0, MAX_LINE_LEVEL) * 3;
    const int shown = std::min(caption_length, DISPLAY_WIDTH - dashes);
    const int padding = DISPLAY_WIDTH - dashes - shown;
    return std::memcmp(line, s_dashes_then_spaces.data(), static_cast<std::size_t>(dashes)) == 0
        && std::memcmp(line + dashes, caption, static_cast<std::size_t>(shown)) == 0
        && std::memcmp(line + dashes + shown, s_dashes_then_spaces.data() + DISPLAY_WIDTH, static_cast<std::size_t>(padding)) == 0;
}

// The positions a valid tail fixes in a line.
struct TailLayout {
    int level = 0;
    int caption_start = 0;
    int caption_length = 0;
    int name_end = 0; // the comma before checked
    int flag_start[3] = {}; // checked, enabled, visible
    int flags_end = 0; // the comma before the level
};

// Reads the tail from the end of the line and checks that the whole line agrees with it:
// the three flags before it, a name that fits its field, and the display text that the
// level and the caption give. A line that does not agree has no tail.
bool read_tail(const char* line, TailLayout& tail)
{
    const int length = static_cast<int>(std::strlen(line));
    if (length <= NAME_COLUMN || line[DISPLAY_WIDTH] != ' ' || line[DISPLAY_WIDTH + 1] != ',')
        return false;

    const int length_comma = find_last(line, NAME_COLUMN, length, ',');
    if (length_comma < 0 || !all_digits(line, length_comma + 1, length, 2))
        return false;
    tail.caption_length = decimal_value(line, length_comma + 1, length);
    if (tail.caption_length >= CAPTION_FIELD_SIZE)
        return false;
    tail.caption_start = length_comma - tail.caption_length;
    const int caption_comma = tail.caption_start - 1;
    if (caption_comma < NAME_COLUMN || line[caption_comma] != ',')
        return false;

    tail.flags_end = find_last(line, NAME_COLUMN, caption_comma, ',');
    if (tail.flags_end < 0)
        return false;
    const bool negative = line[tail.flags_end + 1] == '-';
    const int level_digits = tail.flags_end + 1 + (negative ? 1 : 0);
    if (!all_digits(line, level_digits, caption_comma, 5))
        return false;
    tail.level = decimal_value(line, level_digits, caption_comma) * (negative ? -1 : 1);
    if (tail.level > MAX_TAIL_LEVEL || tail.level < MIN_TAIL_LEVEL)
        return false;

    int field_end = tail.flags_end;
    for (int flag = 2; flag >= 0; --flag) {
        const int comma = find_last(line, DISPLAY_WIDTH + 1, field_end, ',');
        if (comma < 0)
            return false;
        const int digits_from = comma + 1 + (line[comma + 1] == '-' ? 1 : 0);
        if (!all_digits(line, digits_from, field_end, 5))
            return false;
        tail.flag_start[flag] = comma + 1;
        field_end = comma;
    }
    // The name begins at NAME_COLUMN, so the comma that ends it lies at or after that column.
    tail.name_end = field_end;
    if (tail.name_end < NAME_COLUMN || tail.name_end - NAME_COLUMN >= NAME_FIELD_SIZE)
        return false;

    return shows_display_text(line, tail.level, line + tail.caption_start, tail.caption_length);
}

void copy_span(char* dest, int size, const char* line, int from, int to)
{
    const int count = std::min(to - from, size - 1);
    std::memcpy(dest, line + from, static_cast<std::size_t>(count));
    dest[count] = '\0';
}

LineEntry parse_tailed(const char* line, const TailLayout& tail)
{
    LineEntry entry;
    entry.level = static_cast<std::int16_t>(tail.level);
    copy_span(entry.caption, CAPTION_FIELD_SIZE, line, tail.caption_start, tail.caption_start + tail.caption_length);
    copy_span(entry.name, NAME_FIELD_SIZE, line, NAME_COLUMN, tail.name_end);
    entry.checked = flag_of(line + tail.flag_start[0]);
    entry.enabled = flag_of(line + tail.flag_start[1]);
    entry.visible = flag_of(line + tail.flag_start[2]);
    return entry;
}

// A line in the visible layout without a tail: the caption is columns 1-90 after the
// prefix, whatever they hold; the flags are the last three fields and the name is what lies
// between column 93 and them.
LineEntry parse_visible_layout(const char* line)
{
    LineEntry entry;
    const int length = static_cast<int>(std::strlen(line));
    entry.level = static_cast<std::int16_t>(std::min(leading_dashes(line), DISPLAY_WIDTH) / 3);
    copy_span(entry.caption, CAPTION_FIELD_SIZE, line, entry.level * 3, DISPLAY_WIDTH);
    trim_caption(entry.caption);

    int commas[4];
    int found = 0;
    for (int i = length - 1; i > DISPLAY_WIDTH && found < 4; --i) {
        if (line[i] == ',')
            commas[found++] = i;
    }
    if (found == 4) {
        // commas[2], [1] and [0] begin checked, enabled and visible; the name ends at commas[2].
        copy_span(entry.name, NAME_FIELD_SIZE, line, NAME_COLUMN, commas[2]);
        entry.checked = flag_of(line + commas[2] + 1);
        entry.enabled = flag_of(line + commas[1] + 1);
        entry.visible = flag_of(line + commas[0] + 1);
        return entry;
    }
    const char* rest = line + DISPLAY_WIDTH + 1; // ",name,checked,enabled,visible"
    copy_bounded(entry.name, TARVIK::LINEFIELD(rest, ',', 1), NAME_FIELD_SIZE);
    entry.checked = flag_of(TARVIK::LINEFIELD(rest, ',', 2));
    entry.enabled = flag_of(TARVIK::LINEFIELD(rest, ',', 3));
    entry.visible = flag_of(TARVIK::LINEFIELD(rest, ',', 4));
    return entry;
}

// Any other text: split at every comma after the first 3 x level characters.
LineEntry parse_fields(const char* line)
{
    LineEntry entry;
    const int length = static_cast<int>(std::strlen(line));
    entry.level = TARVIK::LINELEVEL(line);
    const char* rest = line + std::min(entry.level * 3, length);
    copy_bounded(entry.caption, TARVIK::LINEFIELD(rest, ',', 0), CAPTION_FIELD_SIZE);
    trim_caption(entry.caption);
    copy_bounded(entry.name, TARVIK::LINEFIELD(rest, ',', 1), NAME_FIELD_SIZE);
    entry.checked = flag_of(TARVIK::LINEFIELD(rest, ',', 2));
    entry.enabled = flag_of(TARVIK::LINEFIELD(rest, ',', 3));
    entry.visible = flag_of(TARVIK::LINEFIELD(rest, ',', 4));
    return entry;
}

// The length of `text` up to its terminator, at most `limit`; reads no further.
int bounded_length(const char* text, int limit) { return static_cast<int>(strnlen(text, static_cast<std::size_t>(limit))); }

// The offset of the first zero byte of the eight at `text`, or 8. The lowest byte whose high
// bit survives (word - 0x01..01) & ~word is the first zero byte (little-endian).
int first_zero_byte(const char* text)
{
    std::uint64_t word = 0;
    std::memcpy(&word, text, sizeof word);
    const std::uint64_t zeros = (word - 0x0101010101010101u) & ~word & 0x8080808080808080u;
    return zeros == 0 ? 8 : std::countr_zero(zeros) / 8;
}

// The length of the text in a field of N bytes: up to its terminator, at most N - 1. The
// field is read eight bytes at a time, the last word overlapping the one before it, so no
// byte past the field is read.
template <std::size_t N>
int field_length(const char (&field)[N])
{
    static_assert(N > 8);
    constexpr int size = static_cast<int>(N);
    if constexpr (std::endian::native != std::endian::little) {
        return bounded_length(field, size - 1);
    } else {
        int from = 0;
        for (; from + 8 < size; from += 8) {
            if (const int zero = first_zero_byte(field + from); zero < 8)
                return from + zero;
        }
        return std::min(size - 8 + first_zero_byte(field + size - 8), size - 1);
    }
}

// Appends ',' and `value` in decimal; answers the end.
char* append_number(char* out, int value)
{
    *out++ = ',';
    if (value < 0)
        *out++ = '-';
    unsigned magnitude = value < 0 ? 0u - static_cast<unsigned>(value) : static_cast<unsigned>(value);
    char digits[10];
    int count = 0;
    do {
        digits[count++] = static_cast<char>('0' + magnitude % 10);
        magnitude /= 10;
    } while (magnitude != 0);
    while (count > 0)
        *out++ = digits[--count];
    return out;
}

// ",<n>" for n below 100 in four bytes, zeros behind the digits, and its length.
constexpr int SMALL_NUMBERS = 100;
struct NumberText {
    char text[4];
    int length;
};
constexpr std::array<NumberText, SMALL_NUMBERS> s_small_numbers = [] {
    std::array<NumberText, SMALL_NUMBERS> numbers {};
    for (int n = 0; n < SMALL_NUMBERS; ++n) {
        NumberText& number = numbers[static_cast<std::size_t>(n)];
        number.text[0] = ',';
        if (n < 10) {
            number.text[1] = static_cast<char>('0' + n);
            number.length = 2;
        } else {
            number.text[1] = static_cast<char>('0' + n / 10);
            number.text[2] = static_cast<char>('0' + n % 10);
            number.length = 3;
        }
    }
    return numbers;
}();

// Appends ',' and `value` (0 to 99) as the four bytes of its table entry, the zeros behind
// the digits among them; answers the end of the digits.
char* append_small_number(char* out, int value)
{
    const NumberText& number = s_small_numbers[static_cast<std::size_t>(value)];
    std::memcpy(out, number.text, sizeof number.text);
    return out + number.length;
}

// Appends the three flags and the level: ",checked,enabled,visible,level". A list the
// editor fills has flags of 0 or 1 and levels below 100; they are written from the table.
char* append_flags_and_level(char* out, const LineFields& fields)
{
    const bool small = ((fields.checked | fields.enabled | fields.visible) & ~1) == 0 && static_cast<unsigned>(fields.level) < SMALL_NUMBERS;
    if (!small) {
        out = append_number(out, fields.checked);
        out = append_number(out, fields.enabled);
        out = append_number(out, fields.visible);
        return append_number(out, fields.level);
    }
    out = append_small_number(out, fields.checked);
    out = append_small_number(out, fields.enabled);
    out = append_small_number(out, fields.visible);
    return append_small_number(out, fields.level);
}

// The longest line: the display text, " ,", a name of 39, four numbers of an int16 (flags
// and level), the caption of 49 and its length. The whole-field copies of format_line reach
// past the line's end: the spaces behind a caption cut at the display width, and behind the
// level the caption field and the four bytes of its length.
constexpr int LONGEST_LINE = DISPLAY_WIDTH + 2 + (NAME_FIELD_SIZE - 1) + 4 * 7 + 1 + (CAPTION_FIELD_SIZE - 1) + 3;
constexpr int FURTHEST_COPY = std::max({ 3 * MAX_LINE_LEVEL + (CAPTION_FIELD_SIZE - 1) + CAPTION_FIELD_SIZE,
    LONGEST_LINE - 3 - (CAPTION_FIELD_SIZE - 1) + CAPTION_FIELD_SIZE, LONGEST_LINE - 3 + 4 });
static_assert(LONGEST_LINE < LINE_BUFFER_SIZE && FURTHEST_COPY <= LINE_BUFFER_SIZE);
static_assert(DISPLAY_WIDTH >= CAPTION_FIELD_SIZE, "a caption field's width of spaces behind the dashes");

} // namespace

void copy_bounded(char* dest, const char* source, int size)
{
    const int count = bounded_length(source, size - 1);
    std::memcpy(dest, source, static_cast<std::size_t>(count));
    dest[count] = '\0';
}

void trim_caption(char* caption)
{
    int length = static_cast<int>(std::strlen(caption));
    while (length > 0 && caption[length - 1] == ' ')
        caption[--length] = '\0';
}

void indent_prefix(int level, char* prefix)
{
    const int dashes = std::clamp(level, 0, MAX_LINE_LEVEL) * 3;
    std::memset(prefix, '-', static_cast<std::size_t>(dashes));
    prefix[dashes] = '\0';
}

// Writes the line as "%-90.90s ,%s,%d,%d,%d" and the tail ",%d,%s,%d" would. It is made
// once per entry when the list is filled, so it formats nothing: the lengths are found a
// word at a time, the caption and the name are copied as whole fields, each at its place,
// numbers below 100 are copied from a table, and what a copy put behind the text is written
// over by what follows it (spaces behind the caption, then the fields, the terminator last).
// Bytes past the terminator are left as they are.
void format_line(const LineFields& fields, char* line)
{
    const int level = fields.level; // the tail keeps it; a level below 0 shows no prefix
    const int caption_length = field_length(fields.caption);
    const int name_length = field_length(fields.name);
    const int dashes = std::clamp(level, 0, MAX_LINE_LEVEL) * 3;
    const char* spaces = s_dashes_then_spaces.data() + DISPLAY_WIDTH;
    std::memcpy(line, spaces - dashes, DISPLAY_WIDTH);
    std::memcpy(line + dashes, fields.caption, CAPTION_FIELD_SIZE);
    std::memcpy(line + dashes + caption_length, spaces, CAPTION_FIELD_SIZE);
    line[DISPLAY_WIDTH] = ' ';
    line[DISPLAY_WIDTH + 1] = ',';
    std::memcpy(line + NAME_COLUMN, fields.name, NAME_FIELD_SIZE);
    char* out = append_flags_and_level(line + NAME_COLUMN + name_length, fields);
    *out++ = ',';
    std::memcpy(out, fields.caption, CAPTION_FIELD_SIZE);
    append_small_number(out + caption_length, caption_length); // its zeros end the line
}

void format_line(const LineEntry& entry, char* line)
{
    format_line(LineFields { entry.level, entry.caption, entry.name, entry.checked, entry.enabled, entry.visible }, line);
}

void format_blank_line(int level, char* line)
{
    level = std::max(level, 0);
    char prefix[DISPLAY_WIDTH + 1];
    indent_prefix(level, prefix);
    const int written = win16::wsprintf(line, "%-90.90s , ,0,1,1", prefix);
    win16::wsprintf(line + written, ",%d,,0", level);
}

LineEntry parse_line(const char* line)
{
    TailLayout tail;
    if (read_tail(line, tail))
        return parse_tailed(line, tail);
    const int length = static_cast<int>(std::strlen(line));
    if (length > DISPLAY_WIDTH + 1 && line[DISPLAY_WIDTH] == ' ' && line[DISPLAY_WIDTH + 1] == ',')
        return parse_visible_layout(line);
    return parse_fields(line);
}

std::int16_t TARVIK::LINELEVEL(const char* text)
{
    if (text == nullptr)
        return 0;
    TailLayout tail;
    if (read_tail(text, tail))
        return static_cast<std::int16_t>(tail.level);
    return static_cast<std::int16_t>(std::min(leading_dashes(text), 3 * MAX_TAIL_LEVEL) / 3);
}

const char* TARVIK::LINEFIELD(const char* text, char separator, std::int16_t n)
{
    const char* position = text;
    if (position == nullptr) {
        s_field[0] = '\0';
        return s_field;
    }
    for (int i = 0; i < n; ++i) {
        const char* next = std::strchr(position, separator);
        if (next == nullptr || separator == '\0') {
            s_field[0] = '\0';
            return s_field;
        }
        position = next + 1;
    }
    // At most the buffer's size, the rest zero-filled.
    std::size_t length = strnlen(position, FIELD_BUFFER_SIZE);
    std::memcpy(s_field, position, length);
    std::memset(s_field + length, 0, FIELD_BUFFER_SIZE - length);
    if (char* cut = static_cast<char*>(std::memchr(s_field, separator, FIELD_BUFFER_SIZE)))
        *cut = '\0';
    else
        s_field[FIELD_BUFFER_SIZE - 1] = '\0';
    return s_field;
}

} // namespace tarvik
