// From a MenuItemList to the list box's lines and back, and loading the selected line into
// the fields.
#include <algorithm>
#include <cstring>

#include "control/designer/designer.h"
#include "platform/api/heap.h"

namespace tarvik {

using namespace win16;

namespace {

bool s_loading = false; // LOADFIELDS is setting the fields

// A stored flag counts as set when it is non-zero, as the run-time menu reads it; the line
// carries it as 0 or 1, so that the dialog shows what the entry does and OK stores 1.
std::int16_t stored_flag(std::int16_t flag) { return flag != 0 ? 1 : 0; }

LineFields fields_of(const MenuItem& item)
{
    return LineFields { item.indention, item.caption, item.name, stored_flag(item.checked), stored_flag(item.enabled), stored_flag(item.visible) };
}

void store_entry(const LineEntry& entry, MenuItem& item)
{
    item.indention = entry.level;
    copy_bounded(item.caption, entry.caption, MENU_CAPTION_SIZE);
    copy_bounded(item.name, entry.name, MENU_NAME_SIZE);
    item.checked = entry.checked;
    item.enabled = entry.enabled;
    item.visible = entry.visible;
}

// A block of n + 1 zeroed records, or 0 when there is no memory for it.
HGLOBAL zeroed_list_block(int n)
{
    const auto bytes = static_cast<DWORD>(n + 1) * sizeof(MenuItem);
    const HGLOBAL block = GlobalAlloc(GMEM_FIXED, bytes);
    if (block == 0)
        return 0;
    void* items = GlobalLock(block);
    if (items == nullptr) {
        GlobalFree(block);
        return 0;
    }
    std::memset(items, 0, bytes);
    return block;
}

} // namespace

bool fields_loading() { return s_loading; }

FieldLoadHold::FieldLoadHold()
    : m_was_loading(s_loading)
{
    s_loading = true;
}

FieldLoadHold::~FieldLoadHold() { s_loading = m_was_loading; }

void TARVIK::FILLLIST(HWND dialog, const MenuItem* list)
{
    if (list == nullptr)
        return;
    const HWND list_box = GetDlgItem(dialog, IDC_LIST);
    int added = 0;
    char line[LINE_BUFFER_SIZE];
    for (const MenuItem* item = list; item->caption[0] != '\0'; ++item) {
        format_line(fields_of(*item), line);
        SendMessage(list_box, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line));
        ++added;
    }
    if (added > 0) {
        select_line(dialog, 0);
        LOADFIELDS(dialog);
    }
}

void TARVIK::LOADFIELDS(HWND dialog)
{
    char line[LINE_BUFFER_SIZE];
    if (!read_line(dialog, selected_line(dialog), line))
        return;
    const LineEntry entry = parse_line(line);
    FieldLoadHold hold;
    set_field(dialog, IDC_CAPTION, entry.caption);
    set_field(dialog, IDC_NAME, entry.name);
    set_check(dialog, IDC_CHECKED, entry.checked);
    set_check(dialog, IDC_ENABLED, entry.enabled);
    set_check(dialog, IDC_VISIBLE, entry.visible);
}

bool line_makes_entry(HWND dialog, int index)
{
    char line[LINE_BUFFER_SIZE];
    return read_line(dialog, index, line) && parse_line(line).caption[0] != '\0';
}

// The block is made for as many entries as there are lines, at most a block's worth, and
// filled while the lines are read; lines past a block's worth are only counted. When blank
// lines at the end leave records over, the entries move to a block of their size: every
// block holds its entries and the closing record, nothing more.
LineScan scan_lines(HWND dialog)
{
    LineScan scan;
    scan.lines = line_count(dialog);
    const int room = std::clamp(scan.lines, 0, MAX_MENU_ITEMS);
    HGLOBAL block = zeroed_list_block(room);
    auto* items = block != 0 ? static_cast<MenuItem*>(GlobalLock(block)) : nullptr;
    char line[LINE_BUFFER_SIZE];
    int n = 0;
    for (; n < scan.lines; ++n) {
        if (!read_line(dialog, n, line))
            break;
        const LineEntry entry = parse_line(line);
        if (entry.caption[0] == '\0')
            break;
        if (items != nullptr && n < room)
            store_entry(entry, items[n]);
    }
    scan.entries = n;
    if (block != 0 && n > MAX_MENU_ITEMS) {
        GlobalFree(block);
        block = 0;
    } else if (block != 0 && n < room) {
        const HGLOBAL exact = zeroed_list_block(n);
        if (exact != 0)
            std::memcpy(GlobalLock(exact), items, static_cast<std::size_t>(n) * sizeof(MenuItem));
        GlobalFree(block);
        block = exact;
    }
    scan.block = block;
    return scan;
}

// OK refuses a list with an entry behind a blank line, so what is left out is blank lines at
// the end: they make no entry and take no record. More entries than a block of 65,535 bytes
// holds build nothing (OK has said so).
HGLOBAL TARVIK::BUILDLIST(HWND dialog) { return scan_lines(dialog).block; }

} // namespace tarvik
