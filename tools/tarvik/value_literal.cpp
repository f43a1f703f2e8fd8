// Literal values of scripts and scenario files.
#include "tools/tarvik/value_literal.h"

#include <cctype>
#include <cstdint>
#include <limits>

#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

namespace {

// Reads and writes the literals of scripts. parse_value tells the kinds apart by a leading quote
// or the words True and False, sending quoted text to parse_quoted and the rest to this integer
// reader, which answers nullopt unless the whole text is a number in the 32-bit range.
// quoted_or_bare is the looser reader for arguments, where the quotes may be left out. literal
// goes the other way and writes a value so that parse_value can read it back.
std::optional<std::int32_t> parse_integer(std::string_view text)
{
    bool negative = false;
    if (!text.empty() && text[0] == '-') {
        negative = true;
        text.remove_prefix(1);
    }
    int base = 10;
    // At least one character must follow the prefix; a bare &H goes on as decimal, where the & is
    // refused.
    if (text.size() > 2 && text[0] == '&' && (text[1] == 'H' || text[1] == 'h')) {
        base = 16;
        text.remove_prefix(2);
    }
    // Ten digits at most keep the 64-bit sum from overflowing: even in hex they stay below 2 to
    // the power of 40.
    if (text.empty() || text.size() > 10)
        return std::nullopt;
    std::int64_t value = 0;
    for (char c : text) {
        int digit;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (base == 16 && std::isxdigit(static_cast<unsigned char>(c)))
            digit = std::tolower(static_cast<unsigned char>(c)) - 'a' + 10;
        else
            return std::nullopt;
        value = value * base + digit;
    }
    // &HFFFF is the 16-bit -1, as the host's language reads a short hex literal.
    if (base == 16 && text.size() <= 4 && value > 0x7FFF)
        value -= 0x10000;
    // The sign is applied after the 16-bit reading, so -&HFFFF is 1, and before the range check,
    // so -2147483648 still passes.
    if (negative)
        value = -value;
    if (value < std::numeric_limits<std::int32_t>::min() || value > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    return static_cast<std::int32_t>(value);
}

} // namespace

base::Result<std::string> parse_quoted(std::string_view text, std::size_t* consumed)
{
    if (text.empty() || text[0] != '"')
        return base::Status::error("expected a double-quoted string");
    std::string result;
    for (std::size_t i = 1; i < text.size(); ++i) {
        if (text[i] != '"') {
            result += text[i];
            continue;
        }
        // Two quotes in a row stand for one, and the second is skipped so that it cannot close the
        // string: "a""b" gives a"b with consumed at 6.
        if (i + 1 < text.size() && text[i + 1] == '"') {
            result += '"';
            ++i;
            continue;
        }
        *consumed = i + 1;
        return result;
    }
    return base::Status::error("expected the closing quote of the string");
}

base::Result<host::Value> parse_value(std::string_view text)
{
    if (text.empty())
        return base::Status::error("expected a value");
    if (text[0] == '"') {
        std::size_t consumed = 0;
        auto quoted = parse_quoted(text, &consumed);
        if (!quoted)
            return quoted.status();
        // Even a trailing blank is refused here, unlike in quoted_or_bare, so the text must come
        // trimmed.
        if (consumed != text.size())
            return base::Status::error("expected nothing after the string, found \"" + std::string(text.substr(consumed)) + "\"");
        return host::Value { *quoted };
    }
    if (equal_ignoring_case(text, "True"))
        return host::Value { std::int32_t { -1 } };
    if (equal_ignoring_case(text, "False"))
        return host::Value { std::int32_t { 0 } };
    if (auto number = parse_integer(text))
        return host::Value { *number };
    return base::Status::error("expected an integer, True, False or a quoted string, found \"" + std::string(text) + "\"");
}

base::Result<std::string> quoted_or_bare(std::string_view rest)
{
    // Empty text gives an empty string and no error, so a caller that needs an argument has to
    // test for it first.
    if (rest.empty() || rest[0] != '"')
        return std::string(rest);
    std::size_t consumed = 0;
    auto text = parse_quoted(rest, &consumed);
    if (text && !trim(rest.substr(consumed)).empty())
        return base::Status::error("expected nothing after the quoted text");
    return text;
}

std::string literal(const host::Value& value)
{
    if (auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    std::string text = "\"";
    for (char c : std::get<std::string>(value))
        text += c == '"' ? std::string("\"\"") : std::string(1, c);
    return text + "\"";
}

// The kinds must match as well: the number 5 and the string "5" differ.
bool same_value(const host::Value& a, const host::Value& b) { return a == b; }

} // namespace tarvik_tool
