// Typed access to the design dialog's list box and fields.
#include "control/designer/designer.h"

namespace tarvik {

using namespace win16;

int line_count(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_GETCOUNT, 0, 0));
}

int selected_line(HWND dialog)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_GETCURSEL, 0, 0));
}

bool read_line(HWND dialog, int index, char* line)
{
    // With no selection, selected_line gives -1, and callers pass that straight in; it must not
    // reach the list box as a huge unsigned index.
    if (index < 0)
        return false;
    const auto wanted = static_cast<WPARAM>(index);
    const LRESULT length = SendDlgItemMessage(dialog, IDC_LIST, LB_GETTEXTLEN, wanted, 0);
    // The length leaves out the terminator, so a line of exactly LINE_BUFFER_SIZE characters is
    // refused too; a missing line gives a negative length.
    if (length < 0 || length >= LINE_BUFFER_SIZE)
        return false;
    return SendDlgItemMessage(dialog, IDC_LIST, LB_GETTEXT, wanted, reinterpret_cast<LPARAM>(line)) != LB_ERR;
}

void delete_line(HWND dialog, int index)
{
    SendDlgItemMessage(dialog, IDC_LIST, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
}

int insert_line(HWND dialog, int index, const char* line)
{
    return static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_INSERTSTRING, static_cast<WPARAM>(index),
        reinterpret_cast<LPARAM>(line)));
}

void select_line(HWND dialog, int index)
{
    // LB_SETCURSEL sends no LBN_SELCHANGE, so a caller that wants the fields to follow must call
    // LOADFIELDS itself.
    SendDlgItemMessage(dialog, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0);
}

void put_back_line(HWND dialog, int s, int n, const char* line)
{
    if (s < 0) {
        select_line(dialog, insert_line(dialog, -1, line));
        return;
    }
    insert_line(dialog, s == n - 1 ? -1 : s, line);
    select_line(dialog, s);
}

void read_field(HWND dialog, int id, char* text, int size)
{
    // Keeps the text a valid empty string if the message copies nothing; size must be at least 1.
    text[0] = '\0';
    SendDlgItemMessage(dialog, id, WM_GETTEXT, static_cast<WPARAM>(size), reinterpret_cast<LPARAM>(text));
    text[size - 1] = '\0';
}

void set_field(HWND dialog, int id, const char* text)
{
    // In an edit field this raises EN_CHANGE, which commits the fields unless a FieldLoadHold is
    // alive.
    SendDlgItemMessage(dialog, id, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

std::int16_t check_state(HWND dialog, int id)
{
    return SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0) != 0 ? 1 : 0;
}

void set_check(HWND dialog, int id, std::int16_t checked)
{
    // Unlike a click, BM_SETCHECK sends no BN_CLICKED, so it commits nothing.
    SendDlgItemMessage(dialog, id, BM_SETCHECK, static_cast<WPARAM>(checked), 0);
}

LineEntry entry_from_fields(HWND dialog, std::int16_t level)
{
    LineEntry entry;
    // No field shows the level, so the caller supplies it.
    entry.level = level;
    read_field(dialog, IDC_CAPTION, entry.caption, CAPTION_FIELD_SIZE);
    read_field(dialog, IDC_NAME, entry.name, NAME_FIELD_SIZE);
    entry.checked = check_state(dialog, IDC_CHECKED);
    entry.enabled = check_state(dialog, IDC_ENABLED);
    entry.visible = check_state(dialog, IDC_VISIBLE);
    return entry;
}

} // namespace tarvik
