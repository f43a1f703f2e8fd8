// The lines the host writes into a form's text: property lines in the designer's layout
// (the name padded to column 16, "=   ", the value, an optional `'` comment) and values in
// the spelling the form uses for side-file references.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "host/form_text.h"

namespace host {

constexpr std::size_t property_name_column = 16;
constexpr std::string_view indent_step = "   ";

// "say ""hi""" for say "hi".
std::string quoted_text(std::string_view text);
// A reference to offset `offset` of side file `file`: "Form1.frx":0000, $"Form1.frx":0000 or
// FORM1.FRX:0000. A bare spelling needs a name without blanks, quotes or colons; another
// name is quoted.
std::string blob_reference(std::string_view file, std::uint32_t offset, BlobSpelling spelling);
// indent, the name padded, "=   ", the value, "  'comment" when there is one, the line end.
std::string property_line(std::string_view indent, std::string_view name, std::string_view value, std::string_view comment, std::string_view line_end);

} // namespace host
