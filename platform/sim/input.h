// The scripted user: an ordered queue of actions consumed by modal loops (menus, dialogs,
// message boxes). A modal loop that finds the queue empty records a failure and ends as if
// dismissed or cancelled: it never hangs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/api/types.h"

namespace sim {

// Pick the menu entry at a path. Each step is a caption (matched with or without its '&'
// markers) or "#n", the n-th shown item of that level counted from 0.
struct PickPath {
    std::vector<std::string> path;
};
// Close the open menu (all levels) without a choice.
struct Dismiss {};
enum class MouseButton { left, right };
// A mouse click at a screen point.
struct ClickPoint {
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::left;
};
// Characters typed at the focused control.
struct TypeText {
    std::string text;
};
// A key: Enter, Esc, Tab, Shift+Tab, Up, Down, Left, Right, Home, End, Shift+Home,
// Shift+End, Backspace, Delete, Space, or Alt+letter.
struct Key {
    std::string name;
};
// A click on the dialog control whose text (with or without '&') or id matches.
struct ClickControl {
    std::string text_or_id;
};
// Answer the next message box with that button (IDOK, IDCANCEL, ...).
struct AnswerMessageBox {
    int result = 1;
};

// Not a user action: a look at the screen at this point of the script (a tool prints a
// rendering of the open dialog, say). run_modal_loop runs it itself; modal loops never see it.
struct Observe {
    std::string label;
    std::function<void()> callback;
};

using Action = std::variant<PickPath, Dismiss, ClickPoint, TypeText, Key, ClickControl, AnswerMessageBox, Observe>;

void queue_action(Action action);
std::optional<Action> next_action();
const Action* peek_action();
std::size_t pending_actions();
void clear_actions();
std::string describe(const Action& action);

// Failures of the run (an input queue found empty, an action that does not apply).
void report_failure(std::string message);
const std::vector<std::string>& failures();
void clear_failures();

// Runs a nested modal loop: delivers posted messages; whenever the queue is idle and `done`
// is false, hands the next scripted action to `on_action`. With no action left it reports
// "<what>: the input script is empty" and answers false; answers true when `done` became true.
bool run_modal_loop(const char* what, const std::function<bool()>& done,
    const std::function<void(const Action&)>& on_action);

} // namespace sim
