// Fuzz target: the list-line readers (LINELEVEL, LINEFIELD, the read-back of a line) on
// arbitrary text, and the promise of the line format that every line the editor writes
// reads back as exactly the entry it was made from.
//
// Input: the first bytes choose a separator and a field number for LINEFIELD and an entry
// for the round trip; the whole input is also read as one line.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "control/tarvik.h"
#include "control/designer/list_line.h"
#include "tests/fuzz/fuzz_check.h"

namespace {

using tarvik::LineEntry;

// Field n of text split at every separator, cut to the 2047 characters LINEFIELD keeps.
std::string expected_field(const std::string& text, char separator, int n)
{
    std::size_t start = 0;
    for (int i = 0; i < n; ++i) {
        const std::size_t next = separator == '\0' ? std::string::npos : text.find(separator, start);
        if (next == std::string::npos)
            return {};
        start = next + 1;
    }
    std::string field = text.substr(start, separator == '\0' ? std::string::npos : text.find(separator, start) - start);
    if (field.size() > 2047)
        field.resize(2047);
    return field;
}

bool terminated_within(const char* field, std::size_t size) { return std::memchr(field, '\0', size) != nullptr; }

void check_entry_fields(const LineEntry& entry, const char* what)
{
    FUZZ_CHECK(terminated_within(entry.caption, sizeof entry.caption), "%s: a caption that ends inside its field", what);
    FUZZ_CHECK(terminated_within(entry.name, sizeof entry.name), "%s: a name that ends inside its field", what);
    for (std::int16_t flag : { entry.checked, entry.enabled, entry.visible })
        FUZZ_CHECK(flag == 0 || flag == 1, "%s: flags read as 0 or 1, found %d", what, flag);
}

// An entry made of input bytes: what the editor can hold (captions of up to 49 characters,
// trailing blanks included, names of up to 39, flags 0 or 1, any level a stored entry can
// have, below 0 too), any characters but the terminator.
LineEntry entry_from(const std::uint8_t* data, std::size_t size)
{
    LineEntry entry;
    if (size < 5)
        return entry;
    entry.level = static_cast<std::int16_t>(data[0] | data[1] << 8);
    entry.checked = data[2] & 1;
    entry.enabled = (data[2] >> 1) & 1;
    entry.visible = (data[2] >> 2) & 1;
    const std::size_t caption_length = std::min<std::size_t>(data[3] % tarvik::CAPTION_FIELD_SIZE, size - 5);
    const std::size_t name_length = std::min<std::size_t>(data[4] % tarvik::NAME_FIELD_SIZE, size - 5 - caption_length);
    const std::uint8_t* text = data + 5;
    for (std::size_t i = 0; i < caption_length; ++i)
        entry.caption[i] = static_cast<char>(text[i] ? text[i] : ' ');
    for (std::size_t i = 0; i < name_length; ++i)
        entry.name[i] = static_cast<char>(text[caption_length + i] ? text[caption_length + i] : ' ');
    return entry;
}

void check_round_trip(const LineEntry& entry)
{
    char line[tarvik::LINE_BUFFER_SIZE + 64];
    std::memset(line, 'X', sizeof line);
    tarvik::format_line(entry, line);
    const std::size_t length = std::strlen(line);
    FUZZ_CHECK(length < tarvik::LINE_BUFFER_SIZE, "a written line shorter than %d characters, found %zu", tarvik::LINE_BUFFER_SIZE, length);
    const LineEntry back = tarvik::parse_line(line);
    FUZZ_CHECK(back.level == entry.level, "level %d, found %d in '%s'", entry.level, back.level, line);
    FUZZ_CHECK(std::strcmp(back.caption, entry.caption) == 0, "caption '%s', found '%s' in '%s'", entry.caption, back.caption, line);
    FUZZ_CHECK(std::strcmp(back.name, entry.name) == 0, "name '%s', found '%s' in '%s'", entry.name, back.name, line);
    FUZZ_CHECK(back.checked == entry.checked && back.enabled == entry.enabled && back.visible == entry.visible,
        "flags %d,%d,%d, found %d,%d,%d in '%s'", entry.checked, entry.enabled, entry.visible, back.checked, back.enabled, back.visible, line);
    FUZZ_CHECK(tarvik::TARVIK::LINELEVEL(line) == entry.level, "LINELEVEL %d, found %d", entry.level, tarvik::TARVIK::LINELEVEL(line));

    char blank[tarvik::LINE_BUFFER_SIZE];
    // A blank line takes no level below 0: it stands where the user can outdent no further.
    const int blank_level = std::max<int>(entry.level, 0);
    tarvik::format_blank_line(entry.level, blank);
    const LineEntry empty = tarvik::parse_line(blank);
    FUZZ_CHECK(empty.level == blank_level && empty.caption[0] == '\0' && std::strcmp(empty.name, " ") == 0,
        "a blank line at level %d reads back blank, found level %d, '%s', '%s'", blank_level, empty.level, empty.caption, empty.name);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // The readers take zero-terminated text: the input up to its first NUL, in a block of
    // exactly that many bytes and the terminator.
    const std::size_t length = std::find(data, data + size, 0) - data;
    std::unique_ptr<char[]> text(new char[length + 1]);
    std::memcpy(text.get(), data, length);
    text[length] = '\0';
    const std::string copy(text.get(), length);

    const LineEntry read = tarvik::parse_line(text.get());
    const std::int16_t level = tarvik::TARVIK::LINELEVEL(text.get());
    FUZZ_CHECK(level == read.level, "LINELEVEL %d and the read line's level %d agree", level, read.level);

    const char separator = size > 0 ? static_cast<char>(data[0]) : ',';
    for (int n : { 0, 1, 2, 4, size > 1 ? data[1] % 16 : 3 }) {
        const std::string field = tarvik::TARVIK::LINEFIELD(text.get(), separator, static_cast<std::int16_t>(n));
        const std::string expected = expected_field(copy, separator, n);
        FUZZ_CHECK(field == expected, "field %d at '%c': expected '%s', found '%s'", n, separator, expected.c_str(), field.c_str());
    }
    FUZZ_CHECK(tarvik::TARVIK::LINEFIELD(nullptr, ',', 1)[0] == '\0', "LINEFIELD of no text is empty");

    check_entry_fields(read, "an arbitrary line");

    check_round_trip(entry_from(data, size));
    return 0;
}
