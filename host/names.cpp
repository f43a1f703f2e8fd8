// Names as the host's language treats them: case-insensitive identifiers.
#include <cctype>
#include <string>

#include "host/names.h"
#include "host/program.h"

namespace host {

// A letter, then letters, digits and underscores; at most 40 characters.
bool is_identifier(std::string_view text)
{
    if (text.empty() || text.size() > 40 || !std::isalpha(static_cast<unsigned char>(text[0])))
        return false;
    for (char c : text) {
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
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
