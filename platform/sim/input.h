// The scripted user: an ordered queue of actions consumed by modal loops (menus, dialogs,
// message boxes). A modal loop that finds the queue empty records a failure and ends as if
// dismissed or cancelled: it never hangs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/user_action.h"
#include "platform/api/types.h"

namespace sim {

using base::AnswerMessageBox;
using base::ClickControl;
using base::ClickPoint;
using base::Dismiss;
using base::Key;
using base::MouseButton;
using base::MovePointer;
using base::PickPath;
using base::TypeText;
using base::Wait;

// Not a user action: a look at the screen at this point of the script (a tool prints a
// rendering of the open dialog, say). run_modal_loop runs it itself; modal loops never see it.
struct Observe {
    std::string label;
    std::function<void()> callback;
};

using Action = base::UserActionOf<Observe>;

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
