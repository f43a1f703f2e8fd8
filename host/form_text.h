// The text form file (.frm): a VERSION line, then a `Begin Form <name>` block holding the
// form's properties and one `Begin <class> <name>` ... `End` block per control, each
// property on a line of its own as `Name = value`:
//
//     VERSION 1.00
//     Begin Form Form1
//        Caption         =   "Form1"
//        ClientWidth     =   4800
//        Begin Tarvik Tarvik1
//           MenuAlignment   =   2  'Centered
//           Menu            =   "Form1.frx":0000
//        End
//     End
//
// A value is a decimal int32, a quoted text (a quote inside doubled), or a reference to
// bytes in the binary side file: "<file>.frx":<hex offset>. A `'` after the value starts a
// comment (the host writes the name of an enum value there); lines starting with `'` are
// comments too.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "host/program.h"

namespace host {

struct FormValue {
    enum class Kind { number,
        text,
        blob };
    Kind kind = Kind::number;
    std::int32_t number = 0;
    std::string text; // a text; for a blob, the side file's name
    std::uint32_t offset = 0; // a blob's offset in the side file
};

struct FormProperty {
    std::string name;
    FormValue value;
    std::string comment; // written after the value; ignored when read
    int line = 0;
};

struct FormBlock {
    std::string class_name; // "Form" for the form itself
    std::string name;
    int line = 0; // of the Begin line
    std::vector<FormProperty> properties;
    std::vector<FormBlock> controls; // the form's controls; empty in a control's block
};

struct FormText {
    std::string version = "1.00";
    FormBlock form;
};

// Errors read "<file_name>:<line>: <what was expected, what was found>".
Result<FormText> parse_form_text(std::string_view text, std::string_view file_name);
std::string write_form_text(const FormText& form);
// Whether a text can stand on one line of the file (no control characters).
bool fits_on_a_line(std::string_view text);

} // namespace host
