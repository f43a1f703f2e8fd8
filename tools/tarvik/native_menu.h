// A form's own menu, its `Begin Menu` blocks, as the entries of a Tarvik control's menu.
//
// The menu named is the root, as a menu bar title is: its items are the entries at level 0,
// their items at level 1, and so on. Each block gives one entry: its Caption, its name (an
// element of a control array gets "name(index)", so that every entry has a name of its own)
// and the flags Checked, Enabled and Visible (-1 or 0, True or False; when left out, the
// designer's defaults: not checked, enabled, visible).
#pragma once

#include <string_view>
#include <vector>

#include "base/result.h"
#include "control/menu/menu_item.h"
#include "host/form_text.h"

namespace tarvik_tool {

struct NativeEntry {
    tarvik::MenuItem item {};
    int line = 0; // of its Begin line
};

// The entries of the menu named `menu` in `form`: "mnuFile", or "mnuRecent(1)" for an element
// of a control array. What the list cannot hold (more than MAX_MENU_ITEMS entries, a caption
// or name too long, an empty caption, a level deeper than MAX_MENU_LEVEL) is refused as
// "<file_name>:<line>: ..." naming the line that does not fit. `form` may be a load's parse,
// which kept the lines of its live controls only: the menu blocks are read again.
base::Result<std::vector<NativeEntry>> native_menu_entries(const host::FormText& form, std::string_view file_name, std::string_view menu);

} // namespace tarvik_tool
