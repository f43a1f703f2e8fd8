// The list box control: single selection, lines kept in order (or sorted with LBS_SORT),
// the selection moved by the program without notification (LB_SETCURSEL) and by the user
// with LBN_SELCHANGE (a click on a line, Up, Down, Home, End, a typed first letter).
//
// LB_SETCURSEL -1 clears the selection and answers LB_ERR; deleting the selected line leaves
// no selection; inserting or deleting a line before the selection moves the selection with
// its line (WindowRulesTest.ListBoxSelectionFollowsItsLine). LBN_SETFOCUS and LBN_KILLFOCUS go out whatever the
// style, LBN_SELCHANGE only with LBS_NOTIFY, and a click sends it on release even when the
// clicked line was already selected. One line is as high as the dialog font's character
// height; the first line in view follows the selection.
#include <algorithm>
#include <cctype>
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

struct ListBoxState {
    std::vector<std::string> lines; // the lines, in display order
    int selected = -1; // the selected line, -1 for none
    int caret = 0; // the line keyboard moves start from (where the focus rectangle is)
    int top = 0; // the first line in view
    bool focused = false; // has the keyboard focus
    bool tracking = false; // a mouse press on a line waits for its release
};

using States = StateTable<ListBoxState>;
const States::Registration s_registration;

ListBoxState& state_of(HWND hwnd) { return States::of(hwnd); }

int count(const ListBoxState& s) { return static_cast<int>(s.lines.size()); }
bool valid_line(const ListBoxState& s, int index) { return index >= 0 && index < count(s); }
bool notifies(HWND hwnd) { return (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY) != 0; }
int index_argument(WPARAM wparam) { return static_cast<std::int16_t>(wparam); }

int visible_rows(HWND hwnd)
{
    RECT client {};
    GetClientRect(hwnd, &client);
    return std::max(1, static_cast<int>(client.bottom - client.top) / line_height(hwnd));
}

void scroll_into_view(HWND hwnd, int line)
{
    auto& s = state_of(hwnd);
    int rows = visible_rows(hwnd);
    if (line < s.top)
        s.top = line;
    else if (line >= s.top + rows)
        s.top = line - rows + 1;
    s.top = std::clamp(s.top, 0, std::max(0, count(s) - 1));
}

void select_line(HWND hwnd, int line)
{
    auto& s = state_of(hwnd);
    s.selected = line;
    if (line >= 0) {
        s.caret = line;
        scroll_into_view(hwnd, line);
    }
}

const char* text_argument(LPARAM lparam)
{
    auto* text = reinterpret_cast<const char*>(lparam);
    return text ? text : "";
}

// The platform sorts without regard to case.
int sorted_position(const ListBoxState& s, const std::string& line)
{
    std::string key = base::lower(line);
    int index = 0;
    while (index < count(s) && base::lower(s.lines[static_cast<std::size_t>(index)]) <= key)
        ++index;
    return index;
}

LRESULT insert_line(HWND hwnd, int index, const char* text)
{
    auto& s = state_of(hwnd);
    s.lines.insert(s.lines.begin() + index, text);
    // The selection moves with its line; the caret stays at its index.
    if (s.selected >= index)
        ++s.selected;
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT on_create(HWND hwnd)
{
    state_of(hwnd) = ListBoxState {};
    return 0;
}

LRESULT on_add_string(HWND hwnd, LPARAM lparam)
{
    const auto& s = state_of(hwnd);
    const char* text = text_argument(lparam);
    bool sorted = (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) != 0;
    return insert_line(hwnd, sorted ? sorted_position(s, text) : count(s), text);
}

LRESULT on_insert_string(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    const auto& s = state_of(hwnd);
    int index = index_argument(wparam);
    if (index == -1)
        index = count(s);
    if (index < 0 || index > count(s))
        return LB_ERR;
    return insert_line(hwnd, index, text_argument(lparam));
}

LRESULT on_delete_string(HWND hwnd, WPARAM wparam)
{
    auto& s = state_of(hwnd);
    int index = index_argument(wparam);
    if (!valid_line(s, index))
        return LB_ERR;
    s.lines.erase(s.lines.begin() + index);
    if (s.selected == index)
        s.selected = -1;
    else if (s.selected > index)
        --s.selected;
    if (s.caret > index || s.caret >= count(s))
        s.caret = std::max(0, s.caret - 1);
    s.top = std::clamp(s.top, 0, std::max(0, count(s) - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
    return count(s);
}

LRESULT on_reset_content(HWND hwnd)
{
    auto& s = state_of(hwnd);
    s.lines.clear();
    s.selected = -1;
    s.caret = 0;
    s.top = 0;
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT on_set_selection(HWND hwnd, WPARAM wparam)
{
    auto& s = state_of(hwnd);
    int index = index_argument(wparam);
    if (index == -1) {
        select_line(hwnd, -1);
        return LB_ERR; // although nothing failed (WindowRulesTest.ListBoxSelectionFollowsItsLine)
    }
    if (!valid_line(s, index))
        return LB_ERR;
    select_line(hwnd, index);
    InvalidateRect(hwnd, nullptr, TRUE);
    return index;
}

LRESULT on_get_text(HWND hwnd, WPARAM wparam, LPARAM lparam)
{
    const auto& s = state_of(hwnd);
    int index = index_argument(wparam);
    auto* buffer = reinterpret_cast<char*>(lparam);
    if (!valid_line(s, index) || !buffer)
        return LB_ERR;
    const auto& line = s.lines[static_cast<std::size_t>(index)];
    std::memcpy(buffer, line.c_str(), line.size() + 1);
    return static_cast<LRESULT>(line.size());
}

LRESULT on_get_text_length(HWND hwnd, WPARAM wparam)
{
    const auto& s = state_of(hwnd);
    int index = index_argument(wparam);
    return valid_line(s, index) ? static_cast<LRESULT>(s.lines[static_cast<std::size_t>(index)].size()) : LB_ERR;
}

// A user's move of the selection: selected, shown, and reported.
void user_select(HWND hwnd, int line)
{
    auto& s = state_of(hwnd);
    if (count(s) == 0)
        return;
    select_line(hwnd, std::clamp(line, 0, count(s) - 1));
    InvalidateRect(hwnd, nullptr, TRUE);
    if (notifies(hwnd))
        notify_parent(hwnd, LBN_SELCHANGE);
}

LRESULT on_key_down(HWND hwnd, WPARAM key)
{
    const auto& s = state_of(hwnd);
    switch (key) {
    // With nothing selected, the first arrow selects the caret's own line
    // (WindowRulesTest.TheFirstArrowInAListBoxSelectsTheCaretsLine).
    case VK_UP: user_select(hwnd, s.selected < 0 ? s.caret : s.caret - 1); break;
    case VK_DOWN: user_select(hwnd, s.selected < 0 ? s.caret : s.caret + 1); break;
    case VK_HOME: user_select(hwnd, 0); break;
    case VK_END: user_select(hwnd, count(s) - 1); break;
    default: break;
    }
    return 0;
}

// A typed character selects the next line after the caret that begins with it.
LRESULT on_char(HWND hwnd, WPARAM character)
{
    const auto& s = state_of(hwnd);
    int n = count(s);
    auto wanted = std::tolower(static_cast<unsigned char>(character));
    for (int k = 1; k <= n; ++k) {
        int line = (s.caret + k) % n;
        const auto& text = s.lines[static_cast<std::size_t>(line)];
        if (!text.empty() && std::tolower(static_cast<unsigned char>(text[0])) == wanted) {
            user_select(hwnd, line);
            break;
        }
    }
    return 0;
}

int line_at(HWND hwnd, LPARAM where)
{
    int y = static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(where)));
    if (y < 0)
        return -1;
    int line = state_of(hwnd).top + y / line_height(hwnd);
    return valid_line(state_of(hwnd), line) ? line : -1;
}

LRESULT on_button_down(HWND hwnd, LPARAM where)
{
    SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return 0;
    int line = line_at(hwnd, where);
    if (line < 0)
        return 0;
    select_line(hwnd, line);
    InvalidateRect(hwnd, nullptr, TRUE);
    state_of(hwnd).tracking = true;
    return 0;
}

LRESULT on_button_up(HWND hwnd)
{
    auto& s = state_of(hwnd);
    if (!std::exchange(s.tracking, false))
        return 0;
    if (notifies(hwnd))
        notify_parent(hwnd, LBN_SELCHANGE);
    return 0;
}

LRESULT on_focus(HWND hwnd, bool gained)
{
    state_of(hwnd).focused = gained;
    notify_parent(hwnd, gained ? LBN_SETFOCUS : LBN_KILLFOCUS);
    return 0;
}

LRESULT on_paint(HWND hwnd)
{
    sim::validate_window(hwnd);
    return 0;
}

} // namespace

LRESULT listbox_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: return on_create(hwnd);
    case LB_ADDSTRING: return on_add_string(hwnd, lparam);
    case LB_INSERTSTRING: return on_insert_string(hwnd, wparam, lparam);
    case LB_DELETESTRING: return on_delete_string(hwnd, wparam);
    case LB_RESETCONTENT: return on_reset_content(hwnd);
    case LB_GETCOUNT: return count(state_of(hwnd));
    case LB_GETCURSEL: return state_of(hwnd).selected;
    case LB_SETCURSEL: return on_set_selection(hwnd, wparam);
    case LB_GETTEXT: return on_get_text(hwnd, wparam, lparam);
    case LB_GETTEXTLEN: return on_get_text_length(hwnd, wparam);
    case LB_GETTOPINDEX: return state_of(hwnd).top;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_KEYDOWN: return on_key_down(hwnd, wparam);
    case WM_CHAR: return on_char(hwnd, wparam);
    case WM_LBUTTONDOWN: return on_button_down(hwnd, lparam);
    case WM_LBUTTONUP: return on_button_up(hwnd);
    case WM_SETFOCUS: return on_focus(hwnd, true);
    case WM_KILLFOCUS: return on_focus(hwnd, false);
    case WM_PAINT: return on_paint(hwnd);
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

bool click_list_line(HWND listbox, int line)
{
    if (!is_window_of_class(listbox, "LISTBOX") || !valid_line(state_of(listbox), line))
        return false;
    scroll_into_view(listbox, line);
    int height = line_height(listbox);
    auto where = MAKELPARAM(1, static_cast<WORD>((line - state_of(listbox).top) * height + height / 2));
    SendMessage(listbox, WM_LBUTTONDOWN, 1, where);
    if (IsWindow(listbox))
        SendMessage(listbox, WM_LBUTTONUP, 0, where);
    return true;
}

ListBoxView listbox_view(HWND hwnd)
{
    if (!is_window_of_class(hwnd, "LISTBOX"))
        return {};
    const auto& s = state_of(hwnd);
    return ListBoxView { s.lines, s.selected, s.top, visible_rows(hwnd) };
}

} // namespace sim::controls
