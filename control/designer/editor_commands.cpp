// The editing commands of the design dialog. Each works on the list box's lines and the
// fields; none checks the nesting of neighbouring lines (OK validates the whole menu).
#include <algorithm>

#include "control/designer/designer.h"

namespace tarvik {

using namespace win16;

namespace {

// The level of the selected line s, 0 with no selection or an unreadable line.
std::int16_t level_of_line(HWND dialog, int s)
{
    char line[LINE_BUFFER_SIZE];
    if (!read_line(dialog, s, line))
        return 0;
    return TARVIK::LINELEVEL(line);
}

// The level a new line beside line s takes: the one the list shows for line s. A stored
// menu can hold levels deeper than the display text shows, and the list shows them at its
// deepest level.
std::int16_t shown_level_of_line(HWND dialog, int s)
{
    return std::min<std::int16_t>(level_of_line(dialog, s), MAX_LINE_LEVEL);
}

// Rewrites line s at another level, keeping its caption, name and flags; the fields stay.
void relevel_line(HWND dialog, int s, int n, const char* line, int level)
{
    LineEntry entry = parse_line(line);
    entry.level = static_cast<std::int16_t>(level);
    char rewritten[LINE_BUFFER_SIZE];
    format_line(entry, rewritten);
    delete_line(dialog, s);
    put_back_line(dialog, s, n, rewritten);
}

} // namespace

// Every change of a field rewrites the selected line from the fields; the line keeps only
// its level. With no selection the fields become a new line at the end, at level 0.
void TARVIK::COMMITFIELDS(HWND dialog)
{
    if (fields_loading())
        return;
    const int n = line_count(dialog);
    const int s = selected_line(dialog);
    std::int16_t level = 0;
    if (s >= 0) {
        level = level_of_line(dialog, s);
        delete_line(dialog, s);
    }
    char line[LINE_BUFFER_SIZE];
    format_line(entry_from_fields(dialog, level), line);
    put_back_line(dialog, s, n, line);
}

// Next goes on only from an entry with a caption and a name, neither beginning with a space.
std::int16_t TARVIK::CANADVANCE(HWND dialog)
{
    char caption[CAPTION_FIELD_SIZE];
    char name[NAME_FIELD_SIZE];
    read_field(dialog, IDC_CAPTION, caption, CAPTION_FIELD_SIZE);
    read_field(dialog, IDC_NAME, name, NAME_FIELD_SIZE);
    const auto starts_entry = [](const char* text) { return text[0] != '\0' && text[0] != ' '; };
    return starts_entry(caption) && starts_entry(name) ? 1 : 0;
}

// To the following line; from the last line, to a new blank line at its level. The text
// fields then still show the entry just committed; the check boxes show the blank line's.
void TARVIK::NEXTLINE(HWND dialog)
{
    const int s = selected_line(dialog);
    const int n = line_count(dialog);
    if (s + 1 < n) {
        select_line(dialog, s + 1);
        LOADFIELDS(dialog);
        return;
    }
    char blank[LINE_BUFFER_SIZE];
    format_blank_line(shown_level_of_line(dialog, s), blank);
    select_line(dialog, insert_line(dialog, -1, blank));
    set_check(dialog, IDC_CHECKED, 0);
    set_check(dialog, IDC_ENABLED, 1);
    set_check(dialog, IDC_VISIBLE, 1);
}

// A blank line before the selected one, at its level (at the end, level 0, with none).
void TARVIK::INSERTLINE(HWND dialog)
{
    const int s = selected_line(dialog);
    char blank[LINE_BUFFER_SIZE];
    format_blank_line(shown_level_of_line(dialog, s), blank);
    if (s >= 0) {
        insert_line(dialog, s, blank);
        select_line(dialog, s);
    } else {
        select_line(dialog, insert_line(dialog, -1, blank));
    }
    LOADFIELDS(dialog);
}

// Removes the selected line; the line that followed it, else the new last line, is loaded.
// Removing the only line leaves the fields as they were.
void TARVIK::DELETELINE(HWND dialog)
{
    const int s = selected_line(dialog);
    const int n = line_count(dialog);
    if (s < 0)
        return;
    delete_line(dialog, s);
    if (s + 1 < n) {
        select_line(dialog, s);
        LOADFIELDS(dialog);
    } else if (s > 0) {
        select_line(dialog, s - 1);
        LOADFIELDS(dialog);
    }
}

// A line deeper than the list can show (it shows at level 30) goes to level 30 first, and a
// line below level 0 (it shows at level 0) goes to level 0: what the list shows and what is
// stored agree again, and the next outdent moves it visibly.
void TARVIK::OUTDENTLINE(HWND dialog)
{
    const int s = selected_line(dialog);
    const int n = line_count(dialog);
    char line[LINE_BUFFER_SIZE];
    if (s < 0 || !read_line(dialog, s, line))
        return;
    const int level = LINELEVEL(line);
    if (level == 0)
        return;
    relevel_line(dialog, s, n, line, std::clamp(level - 1, 0, MAX_LINE_LEVEL));
}

// At the deepest level the display text can show, the line comes back unchanged. A line
// below level 0 shows at level 0, and goes to level 1.
void TARVIK::INDENTLINE(HWND dialog)
{
    const int s = selected_line(dialog);
    const int n = line_count(dialog);
    char line[LINE_BUFFER_SIZE];
    if (s < 0 || !read_line(dialog, s, line))
        return;
    const int level = LINELEVEL(line);
    if (level >= MAX_LINE_LEVEL) {
        delete_line(dialog, s);
        put_back_line(dialog, s, n, line);
        return;
    }
    relevel_line(dialog, s, n, line, std::max(level, 0) + 1);
}

void TARVIK::MOVELINE(HWND dialog, std::int16_t up)
{
    const int s = selected_line(dialog);
    const int n = line_count(dialog);
    char line[LINE_BUFFER_SIZE];
    if (s < 0 || !read_line(dialog, s, line))
        return;
    if ((up != 0 && s == 0) || (up == 0 && s == n - 1))
        return;
    const int target = up != 0 ? s - 1 : s + 1;
    delete_line(dialog, s);
    insert_line(dialog, target, line);
    select_line(dialog, target);
}

} // namespace tarvik
