// The design dialog's shared pieces: the library-wide designer control, the hold on commits
// while the fields are being loaded, and typed access to the dialog's list box and fields.
#pragma once

#include <cstdint>

#include "control/tarvik.h"
#include "control/designer/list_line.h"

namespace tarvik {

// The control whose Menu the design dialog edits: set by every request for the Menu editor,
// read when the dialog opens and when OK stores the list, never cleared.
HCTL designer_control();
void set_designer_control(HCTL hctl);

// While the fields are being loaded from a line, their change notifications are not edits:
// commits are held back so that a load never rewrites a line.
bool fields_loading();
class FieldLoadHold {
public:
    FieldLoadHold();
    ~FieldLoadHold();
    FieldLoadHold(const FieldLoadHold&) = delete;
    FieldLoadHold& operator=(const FieldLoadHold&) = delete;

private:
    bool m_was_loading; // holds nest: the outer one releases
};

// The list box of lines.
int line_count(win16::HWND dialog);
int selected_line(win16::HWND dialog); // LB_ERR (-1) with no selection
// Reads line `index` into `line` (LINE_BUFFER_SIZE bytes); false when there is no such line
// or it is too long for the buffer.
bool read_line(win16::HWND dialog, int index, char* line);
void delete_line(win16::HWND dialog, int index);
int insert_line(win16::HWND dialog, int index, const char* line); // -1 appends; answers the index
void select_line(win16::HWND dialog, int index);

// Puts a rewritten line where line s stood, after the caller has taken line s out of the n
// lines there were: inserted at s, or appended when s was the last line; then selects it.
// With no selection (s = -1) appends the line and selects it.
void put_back_line(win16::HWND dialog, int s, int n, const char* line);

// The fields.
void read_field(win16::HWND dialog, int id, char* text, int size);
void set_field(win16::HWND dialog, int id, const char* text);
std::int16_t check_state(win16::HWND dialog, int id); // 1 when checked
void set_check(win16::HWND dialog, int id, std::int16_t checked);

// Whether line `index` makes an entry: it can be read and its caption is not empty.
bool line_makes_entry(win16::HWND dialog, int index);

// The lines read once, as OK needs them: the lines that make entries are those before the
// first line with an empty caption (or one that cannot be read), which ends the menu for
// every reader of the list.
struct LineScan {
    win16::HGLOBAL block = 0; // their records and the all-zero one; 0 with more entries than a
                              // block holds or no memory for it
    int entries = 0; // lines that make entries
    int lines = 0; // lines in the list box
};
// Reads every line up to the first that makes no entry, once, building the block as it goes.
// The caller owns the block.
LineScan scan_lines(win16::HWND dialog);

// Whether only blank lines follow the first blank one. When an entry follows it, says so in
// a message box naming that blank line, and selects it: OK would lose the entries behind it.
// Reads only the lines behind the blank one.
bool menu_has_no_gap(win16::HWND dialog, const LineScan& scan);

// Whether the entries fit in a list block (MAX_MENU_ITEMS). When they do not, says so in a
// message box and selects the first entry past the limit.
bool menu_fits(win16::HWND dialog, const LineScan& scan);

// The entry the fields show, at a level.
LineEntry entry_from_fields(win16::HWND dialog, std::int16_t level);

} // namespace tarvik
