// Property lines and values as the host writes them; see form_lines.h.
#include "host/form_lines.h"

#include <cstdio>

namespace host {

std::string quoted_text(std::string_view text)
{
    std::string out = "\"";
    out.reserve(text.size() + 2);
    for (char c : text) {
        out += c;
        // An inner quote is doubled, so a"b becomes "a""b" and can't be taken for the closing
        // quote.
        if (c == '"')
            out += '"';
    }
    return out + "\"";
}

std::string blob_reference(std::string_view file, std::uint32_t offset, BlobSpelling spelling)
{
    char digits[16];
    // Four digits are a minimum: 0x12345 gives :12345, and the longest, :FFFFFFFF, still fits the
    // buffer.
    std::snprintf(digits, sizeof digits, ":%04X", offset);
    // A bare name also needs a dot; one that fails any test is quoted below, without the dollar
    // sign.
    if (spelling == BlobSpelling::bare && !file.empty() && file.find_first_of(" \t\"':") == std::string_view::npos && file.find('.') != std::string_view::npos)
        return std::string(file) + digits;
    return (spelling == BlobSpelling::dollar ? "$" : "") + quoted_text(file) + digits;
}

std::string property_line(std::string_view indent, std::string_view name, std::string_view value, std::string_view comment, std::string_view line_end)
{
    std::string line(indent);
    line += name;
    // The test keeps the unsigned subtraction from wrapping. Caption gets 9 blanks; a name of 16
    // or more characters gets none.
    if (name.size() < property_name_column)
        line.append(property_name_column - name.size(), ' ');
    line += "=   ";
    line += value;
    if (!comment.empty()) {
        line += "  '";
        line += comment;
    }
    line += line_end;
    return line;
}

} // namespace host
