// Names as the host's language treats them: case-insensitive identifiers.
#include <string>

#include "host/names.h"
#include "host/program.h"

namespace host {

namespace {

// ASCII only, whatever the C locale says: names are compared by their ASCII case alone.
constexpr bool is_ascii_letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
constexpr bool is_name_character(char c) { return is_ascii_letter(c) || (c >= '0' && c <= '9') || c == '_'; }

} // namespace

// A letter, then letters, digits and underscores; at most 40 characters.
bool is_identifier(std::string_view text)
{
    if (text.empty() || text.size() > 40 || !is_ascii_letter(text[0]))
        return false;
    for (char c : text) {
        if (!is_name_character(c))
            return false;
    }
    return true;
}

std::string describe(const Value& value)
{
    if (auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    return "\"" + std::get<std::string>(value) + "\"";
}

} // namespace host
