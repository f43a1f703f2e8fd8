// Finding the next line of a text that starts with one of the words a form's structure is
// made of (Begin, BeginProperty, End, EndProperty): a line whose first byte that is not a
// blank (space or tab) is B, b, E or e. A large form's other controls are scanned this way,
// so the thousands of lines in between are passed over in wide steps, not read one by one.
#pragma once

#include <cstddef>
#include <string_view>

namespace host {

struct LineFound {
    std::size_t start; // of the line found; the text's size when there is none
    int lines_passed; // line ends between the line `from` started and the one found
};

// From `from`, the start of a line, the first line (that one included) whose first byte
// that is not a blank is one of B, b, E, e.
LineFound next_word_line(std::string_view text, std::size_t from);

// The same, a byte at a time: what the wide one must answer; the rest of a text too short
// for a wide step.
LineFound next_word_line_bytewise(std::string_view text, std::size_t from);

} // namespace host
