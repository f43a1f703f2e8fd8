// The standard window classes of the sim (dialog, static, edit, button, list box): their
// descriptors, and what the dialog manager and the controls share privately.
//
// Every control keeps its state in one record of its own module, kept in a table keyed by
// the window handle and forgotten by a window-destroy hook, so the classes need no extra
// bytes. The classes are system classes: registered once when the library loads, they
// survive sim::reset() and are not counted by sim::accounting().
#pragma once

#include <string>
#include <unordered_map>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using win16::HWND;
using win16::LPARAM;
using win16::LRESULT;
using win16::UINT;
using win16::WPARAM;

LRESULT dialog_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT static_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT edit_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT button_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT listbox_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);

// The state records of one control class, one per window: made on first use, forgotten when
// the window is destroyed and on reset. A module declares one Registration to hook it up.
template <typename State>
struct StateTable {
    static std::unordered_map<win16::WORD, State>& records()
    {
        static std::unordered_map<win16::WORD, State> table;
        return table;
    }
    static State& of(HWND hwnd) { return records()[win16::window_handle_to_word(hwnd)]; }
    static void forget(HWND hwnd) { records().erase(win16::window_handle_to_word(hwnd)); }
    static void clear() { records().clear(); }
    struct Registration {
        Registration()
        {
            add_window_destroy_hook(forget);
            add_reset_hook(clear);
        }
    };
};

struct ClassDescriptor {
    const char* name;
    win16::WNDPROC procedure;
    int extra_bytes;
};

// "#32770" is the platform's name of the dialog class.
inline constexpr char s_dialog_class[] = "#32770";

inline constexpr ClassDescriptor s_standard_classes[] = {
    { s_dialog_class, dialog_procedure, 0 },
    { "STATIC", static_procedure, 0 },
    { "EDIT", edit_procedure, 0 },
    { "BUTTON", button_procedure, 0 },
    { "LISTBOX", listbox_procedure, 0 },
};

// Virtual keys the dialog manager and the controls understand (the platform's values).
constexpr WPARAM VK_BACK = 0x08;
constexpr WPARAM VK_TAB = 0x09;
constexpr WPARAM VK_RETURN = 0x0D;
constexpr WPARAM VK_ESCAPE = 0x1B;
constexpr WPARAM VK_SPACE = 0x20;
constexpr WPARAM VK_END = 0x23;
constexpr WPARAM VK_HOME = 0x24;
constexpr WPARAM VK_LEFT = 0x25;
constexpr WPARAM VK_UP = 0x26;
constexpr WPARAM VK_RIGHT = 0x27;
constexpr WPARAM VK_DOWN = 0x28;
constexpr WPARAM VK_DELETE = 0x2E;
constexpr WPARAM VK_F4 = 0x73;

// WM_GETDLGCODE answers (the platform's values).
constexpr LRESULT DLGC_WANTARROWS = 0x0001;
constexpr LRESULT DLGC_WANTTAB = 0x0002;
constexpr LRESULT DLGC_WANTALLKEYS = 0x0004;
constexpr LRESULT DLGC_HASSETSEL = 0x0008;
constexpr LRESULT DLGC_DEFPUSHBUTTON = 0x0010;
constexpr LRESULT DLGC_UNDEFPUSHBUTTON = 0x0020;
constexpr LRESULT DLGC_WANTCHARS = 0x0080;
constexpr LRESULT DLGC_STATIC = 0x0100;
constexpr LRESULT DLGC_BUTTON = 0x2000;

// Button states of BM_GETSTATE beyond the check (the platform's values).
constexpr UINT BST_PUSHED = 0x0004;
constexpr UINT BST_FOCUS = 0x0008;

// Owner-draw state of a disabled item.
constexpr UINT ODS_DISABLED = 0x0004;

// Sends WM_COMMAND with a notification code to the control's parent, packed the 16-bit
// way: wParam = control id, lParam = MAKELONG(control handle, code).
void notify_parent(HWND control, win16::WORD code);

// The shift key while the dialog manager delivers a scripted key (Shift+Home, Shift+Tab).
bool shift_key_down();

// The average character width in pixels of the font a control shows its text in: the
// horizontal dialog base unit of its dialog, or the system font's 8 pixels elsewhere.
int character_width(HWND control);
// The height in pixels of one text line of that font (the vertical base unit).
int line_height(HWND control);

// Pixels between an edit field's client edge and its first character.
constexpr int s_edit_text_margin = 1;
inline int edit_text_margin() { return s_edit_text_margin; }

// Scrolls line `line` of a list box into view and clicks it with the mouse; false, and no
// click, when the list box has no such line.
bool click_list_line(HWND listbox, int line);

// What an inspection of the open dialog shows of a control.
struct EditView {
    std::string text;
    int selection_start = 0; // first selected character
    int selection_end = 0; // one past the last selected character
    int caret = 0; // where the caret stands: one of the two ends
};
EditView edit_view(HWND edit);
struct ListBoxView {
    std::vector<std::string> lines;
    int selected = -1; // the selected line, -1 for none
    int top = 0; // the first line in view
    int rows = 0; // how many lines fit in view
};
ListBoxView listbox_view(HWND listbox);

// The low 4 bits of a button style choose its kind.
constexpr win16::DWORD button_kind(win16::DWORD style) { return style & 0x000F; }
// True for push buttons, default or not.
bool is_push_button(HWND hwnd);

} // namespace sim::controls
