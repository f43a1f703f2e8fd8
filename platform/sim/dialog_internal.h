// What dialog.cpp, dialog_manager.cpp and dialog_inspect.cpp share about open dialogs.
#pragma once

#include <string>

#include "platform/api/dialog.h"
#include "platform/sim/input.h"

namespace sim::controls {

// One dialog made by DialogBoxParam, from creation until its window is destroyed.
struct DialogState {
    win16::DLGPROC procedure = nullptr; // the application's dialog procedure
    std::string template_name; // for failure messages
    int base_x = 6; // horizontal dialog base unit: average character width in pixels
    int base_y = 12; // vertical dialog base unit: character height in pixels
    int default_id = 0; // the dialog's own default push button (0: none)
    win16::HWND saved_focus = nullptr; // the control to give the focus back to on activation
    win16::HWND owner = nullptr; // the window given to DialogBoxParam
    bool owner_disabled = false; // DialogBoxParam disabled the owner and must enable it again
    bool ended = false; // EndDialog was called
    int result = 0; // the value given to EndDialog
};

// Null for a window that is not a dialog of DialogBoxParam.
DialogState* find_dialog(win16::HWND hwnd);
// The innermost modal dialog that is running, or null.
win16::HWND innermost_dialog();

// The dialog manager (dialog_manager.cpp).
// Carries out one scripted action in the dialog.
void handle_dialog_action(win16::HWND dialog, const Action& action);
// Moves the focus the way the dialog manager does: an edit field gets its whole text
// selected first, then SetFocus.
void set_dialog_focus(win16::HWND control);
// The next (or previous) control with WS_TABSTOP after `from` in tab order, wrapping;
// visible and enabled ones only. `from` null starts before the first control.
enum class Direction { forward,
    backward };
win16::HWND next_tab_stop(win16::HWND dialog, win16::HWND from, Direction direction);

} // namespace sim::controls
