// The text rendering of an open dialog (described in dialog_inspect.h).
#include <cstdint>
#include <string>

#include "base/text.h"
#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/dialog_inspect.h"

#include "platform/sim/dialog_internal.h"
#include "platform/sim/window_internal.h"

namespace sim {

namespace {

using namespace win16;
using namespace sim::controls;

// Texts of controls are the user's or a form's: escaped, so that each control stays one line.
std::string quoted(const std::string& text) { return "\"" + base::escaped(text) + "\""; }

std::string window_text(HWND hwnd)
{
    int length = GetWindowTextLength(hwnd);
    // The extra byte is for the terminating null, which GetWindowText counts in its buffer size;
    // the resize below drops it again.
    std::string text(static_cast<std::size_t>(length) + 1, '\0');
    int copied = GetWindowText(hwnd, text.data(), length + 1);
    text.resize(static_cast<std::size_t>(copied));
    return text;
}

std::string describe_edit(HWND hwnd, const std::string& id)
{
    EditView view = edit_view(hwnd);
    std::string line = "edit " + id + " " + quoted(view.text);
    // Equal ends mean that nothing is selected. The end is one past the last character, so
    // characters 2 to 4 print as "selected 2-5".
    if (view.selection_start != view.selection_end)
        line += " selected " + std::to_string(view.selection_start) + "-" + std::to_string(view.selection_end);
    return line + " caret " + std::to_string(view.caret);
}

std::string describe_button(HWND hwnd, const std::string& id)
{
    auto kind = button_kind(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)));
    std::string text = quoted(window_text(hwnd));
    switch (kind) {
    case BS_DEFPUSHBUTTON: return "default-button " + id + " " + text;
    case BS_CHECKBOX:
    case BS_AUTOCHECKBOX: {
        bool checked = SendMessage(hwnd, BM_GETCHECK, 0, 0) != 0;
        return "check " + id + (checked ? " [x] " : " [ ] ") + text;
    }
    case BS_OWNERDRAW: return "owner-drawn " + id + " " + text;
    // Plain push buttons come here, and so does any kind without a case above.
    default: return "button " + id + " " + text;
    }
}

std::string shown_part(HWND listbox, const std::string& line)
{
    std::string shown = line.substr(0, static_cast<std::size_t>(listbox_visible_characters(listbox)));
    auto end = shown.find_last_not_of(' ');
    return end == std::string::npos ? std::string {} : base::escaped(shown.substr(0, end + 1));
}

std::string describe_list(HWND hwnd, const std::string& id)
{
    ListBoxView view = listbox_view(hwnd);
    std::string text = "list " + id + " lines " + std::to_string(view.lines.size()) + " selected " + std::to_string(view.selected)
        + " top " + std::to_string(view.top) + " rows " + std::to_string(view.rows);
    // Lines outside the view are listed too; top and rows in the header tell which ones show. A
    // selection of -1 matches no index, so no line is marked.
    for (std::size_t i = 0; i < view.lines.size(); ++i) {
        bool selected = static_cast<int>(i) == view.selected;
        text += std::string("\n    ") + (selected ? "> " : "  ") + shown_part(hwnd, view.lines[i]);
    }
    return text;
}

std::string describe_control(HWND hwnd)
{
    // Read as a signed 16-bit number, so an id of 0xFFFF prints as -1.
    std::string id = std::to_string(static_cast<std::int16_t>(GetDlgCtrlID(hwnd)));
    if (is_window_of_class(hwnd, "EDIT"))
        return describe_edit(hwnd, id);
    if (is_window_of_class(hwnd, "BUTTON"))
        return describe_button(hwnd, id);
    if (is_window_of_class(hwnd, "LISTBOX"))
        return describe_list(hwnd, id);
    if (is_window_of_class(hwnd, "STATIC"))
        return "static " + id + " " + quoted(window_text(hwnd));
    return window_class_name(hwnd) + " " + id + " " + quoted(window_text(hwnd));
}

std::string state_suffix(HWND hwnd)
{
    auto style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    std::string suffix;
    if (style & WS_DISABLED)
        suffix += " disabled";
    // Tests the control's own style bit, so the children of a hidden dialog are not marked hidden
    // for that reason.
    if (!(style & WS_VISIBLE))
        suffix += " hidden";
    return suffix;
}

} // namespace

HWND open_dialog() { return innermost_dialog(); }

int listbox_visible_characters(HWND listbox)
{
    RECT client {};
    GetClientRect(listbox, &client);
    // One pixel of the width is left out: at 8 pixels a character, a client width of 81 holds 10
    // characters but 80 only 9.
    int usable = static_cast<int>(client.right - client.left) - 1;
    return usable > 0 ? usable / character_width(listbox) : 0;
}

DialogBaseUnits dialog_base_units(HWND dialog)
{
    auto* state = find_dialog(dialog);
    return state ? DialogBaseUnits { state->base_x, state->base_y } : DialogBaseUnits {};
}

std::string render_dialog(HWND dialog)
{
    // A window that is not a dialog, or is already destroyed, gives an empty string.
    if (!find_dialog(dialog))
        return {};
    std::string text = "dialog " + quoted(window_text(dialog)) + "\n";
    HWND focus = GetFocus();
    // Remains "none" when the focus is on the dialog window itself or outside it.
    std::string focus_id = "none";
    for (HWND child : child_windows(dialog)) {
        // The first line of a control carries the focus mark; a list's lines follow it.
        std::string line = describe_control(child);
        auto first_break = line.find('\n');
        // The suffix goes before the first line break, so a disabled list shows it on its header
        // and not after its last line. Without a break, substr takes the whole text.
        std::string head = line.substr(0, first_break) + state_suffix(child);
        std::string rest = first_break == std::string::npos ? std::string {} : line.substr(first_break);
        text += (child == focus ? "* " : "  ") + head + rest + "\n";
        if (child == focus)
            focus_id = std::to_string(static_cast<std::int16_t>(GetDlgCtrlID(child)));
    }
    return text + "focus " + focus_id + "\n";
}

} // namespace sim
