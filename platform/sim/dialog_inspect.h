// Test and tool access to the sim's dialogs: the open dialog, a text rendering of it, the
// message boxes shown so far, and how the scripted user acts in a dialog.
//
// Scripted actions while a dialog runs (see input.h):
//   - TypeText: each character goes to the focused control as a key press; '\t' is Tab and
//     '\r' or '\n' is Enter. A letter typed at a control that takes no characters (a button)
//     works as its mnemonic.
//   - Key: "Enter", "Esc", "Tab", "Shift+Tab", "Up", "Down", "Left", "Right", "Home",
//     "End", "Shift+Home", "Shift+End", "Shift+Left", "Shift+Right", "Backspace", "Delete",
//     "Space", "Alt+<letter>", and "Close" or "Alt+F4" for the system menu's Close.
//   - ClickControl: a control named by its id ("1008", "-1") or its text with or without the
//     '&' markers ("&Next", "Next"; buttons and statics only). "<control>#<n>" clicks line n
//     (from 0) of a list box, scrolling it into view first: "1010#3". A click on an edit field
//     lands just after its last character. A click on a hidden or disabled control does
//     nothing.
//   - ClickPoint: a left or right click at a screen point, on whatever control is there.
//   - MovePointer changes nothing a dialog or a message box shows; Wait lets the posted
//     messages run.
//   - AnswerMessageBox, PickPath and Dismiss do not apply: they are reported as failures.
// With the script empty the dialog gets IDCANCEL, as from Escape, and ends (with IDCANCEL
// if its procedure does not end it); the failure is recorded.
//
// Rendering of a dialog, one line per control in tab order, the focused one marked '*':
//     dialog "Tarvik Design Window"
//       static -1 "Ca&ption:"
//     * edit 101 "Open" selected 0-4 caret 4        (or: caret 4, when nothing is selected)
//       check 1004 [x] "&Checked"                    ([ ] when clear)
//       owner-drawn 1000 "Button"
//       default-button 1008 "&Next"                  (a push button with the default style)
//       button 1007 "&Insert"
//       list 1010 lines 2 selected 0 top 0 rows 6
//         > &Open                                    ('>' marks the selected line)
//           Save
//     focus 101
// A control's line ends with " disabled" or " hidden" when it is. A list line shows only
// the characters that fit in the list box's client width after a 1-pixel margin, each as
// wide as the dialog font's average character (the horizontal base unit); a character cut
// by the edge is not shown, nor are blanks at the end of what is shown.
#pragma once

#include <string>
#include <vector>

#include "platform/api/types.h"

namespace sim {

// The innermost modal dialog that is running, or null.
win16::HWND open_dialog();
// The rendering above; empty for a window that is not a dialog of DialogBoxParam.
std::string render_dialog(win16::HWND dialog);
// How many characters of a line the list box shows.
int listbox_visible_characters(win16::HWND listbox);
// The dialog base units of a dialog (pixels per 4 horizontal and per 8 vertical units).
struct DialogBaseUnits {
    int x = 0;
    int y = 0;
};
DialogBaseUnits dialog_base_units(win16::HWND dialog);

struct MessageBoxRecord {
    win16::HWND owner = nullptr;
    std::string text;
    std::string caption;
    win16::UINT type = 0;
    int answer = 0; // what MessageBox returned
    bool answered_by_script = false; // false: the script was empty and the box gave its cancel answer
};
// Every message box since the last reset, oldest first.
const std::vector<MessageBoxRecord>& message_boxes();
void clear_message_boxes();
// The message box shown now (while its modal loop runs, as in an Observe step), or null.
const MessageBoxRecord* open_message_box();

} // namespace sim
