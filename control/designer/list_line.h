// The list line: one menu entry as the text of one line of the design dialog's list box.
//
// What the user sees is the 90-column display text (the indent prefix and the caption), and
// behind it, out of sight, " ," and the name and the three flags:
//     "%-90.90s ,%s,%d,%d,%d"  display text, name, checked, enabled, visible
// Behind the last flag every line the editor writes carries a tail that makes the line read
// back as exactly the entry it was made from:
//     ",<level>,<caption>,<caption length>"
// The level cannot then be confused with dashes that begin the caption, a level below 0 or
// beyond what the display text shows stays as it was, a caption longer than the display text
// keeps its end, trailing blanks of a caption stay, and commas in the caption or the name
// move nothing:
// the tail is read from the end by its length, the flags are the three fields before it and
// the name is everything between column 93 and them.
//
// A line without a valid tail is read by its visible layout: the level from its leading
// dashes, the caption from columns 1-90, the flags from its last three fields. The rule that
// decides when a tail is valid is written out in docs/DESIGN.md ("The design dialog's list
// line").
#pragma once

#include <cstdint>

#include "control/menu/menu_item.h"

namespace tarvik {

constexpr int DISPLAY_WIDTH = 90; // columns of the display text
constexpr int MAX_LINE_LEVEL = MAX_MENU_LEVEL; // deepest level the display text can show (90 dashes)
constexpr int LINE_BUFFER_SIZE = 256; // every line the editor writes is shorter than this
constexpr int CAPTION_FIELD_SIZE = MENU_CAPTION_SIZE; // 49 characters and the terminator
constexpr int NAME_FIELD_SIZE = MENU_NAME_SIZE; // 39 characters and the terminator

// One entry as a line carries it.
struct LineEntry {
    std::int16_t level = 0;
    char caption[CAPTION_FIELD_SIZE] = {};
    char name[NAME_FIELD_SIZE] = {};
    std::int16_t checked = 0;
    std::int16_t enabled = 0;
    std::int16_t visible = 0;
};

// "---" repeated level times, cut at the display width; empty for a level below 1.
// `prefix` holds DISPLAY_WIDTH + 1 bytes.
void indent_prefix(int level, char* prefix);

// An entry's fields where they are stored, so that a line can be written without copying
// them first. `caption` and `name` are read up to their terminator, at most 49 and 39
// characters; their whole fields are readable, so that they can be copied in one piece. The
// level and the flags hold int16 values.
struct LineFields {
    int level;
    const char (&caption)[CAPTION_FIELD_SIZE];
    const char (&name)[NAME_FIELD_SIZE];
    int checked;
    int enabled;
    int visible;
};

// Writes the line of an entry into `line` (LINE_BUFFER_SIZE bytes). The caption is taken up
// to 49 characters and the name up to 39; a level below 0 shows no prefix and keeps its value
// in the tail.
void format_line(const LineFields& fields, char* line);
void format_line(const LineEntry& entry, char* line);

// The line of a blank entry at a level: empty caption, a name of one space, flags 0, 1, 1.
void format_blank_line(int level, char* line);

// Reads a line back into an entry. A line with its tail gives the caption as the tail holds
// it; a line without one gives the display text's caption, trimmed.
LineEntry parse_line(const char* line);

// Removes trailing spaces, never going before the first character.
void trim_caption(char* caption);

// Copies at most `size` - 1 characters of `source` and terminates `dest` (`size` bytes).
// Reads no further than that many bytes of `source`.
void copy_bounded(char* dest, const char* source, int size);

} // namespace tarvik
