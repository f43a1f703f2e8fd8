// Literal values as scripts write them: integers (decimal, &H hex, negative), True/False,
// and double-quoted strings with "" for a quote.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "host/program.h"

namespace tarvik_tool {

// Parses a whole literal; an error says what was expected.
base::Result<host::Value> parse_value(std::string_view text);
// Parses a double-quoted string at the start of `text`; `consumed` gets its length.
base::Result<std::string> parse_quoted(std::string_view text, std::size_t* consumed);
// An argument that is a quoted string (alone) or the bare rest of the line.
base::Result<std::string> quoted_or_bare(std::string_view rest);
// The literal form of a value: 5, -1, "a ""b""".
std::string literal(const host::Value& value);
bool same_value(const host::Value& a, const host::Value& b);

} // namespace tarvik_tool
