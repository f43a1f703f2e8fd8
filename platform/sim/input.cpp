// The scripted user's action queue, recorded failures, and the shared modal loop.
#include <deque>

#include "platform/api/window.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"

namespace sim {

namespace {

// Holds what a scripted run shares: callers queue actions ahead of time, run_modal_loop takes them
// from the front, and failures collect until they are cleared or the sim is reset.
struct InputState {
    std::deque<Action> actions; // queued user actions, oldest first
    std::vector<std::string> failures; // messages of failed runs, in order
};

InputState& state()
{
    static InputState s;
    return s;
}

struct Registration {
    Registration()
    {
        add_reset_hook([] { state() = InputState {}; });
    }
};
const Registration s_registration;

} // namespace

void queue_action(Action action) { state().actions.push_back(std::move(action)); }

std::optional<Action> next_action()
{
    auto& actions = state().actions;
    if (actions.empty())
        return std::nullopt;
    // Moved out before the pop, which destroys the queue's element.
    Action action = std::move(actions.front());
    actions.pop_front();
    return action;
}

// Leaves the action queued. The pointer holds only until that action is taken or the queue is
// cleared or reset.
const Action* peek_action()
{
    auto& actions = state().actions;
    return actions.empty() ? nullptr : &actions.front();
}

std::size_t pending_actions() { return state().actions.size(); }
void clear_actions() { state().actions.clear(); }

std::string describe(const Action& action)
{
    return std::visit(
        [](const auto& a) -> std::string {
            // Observe is the sim's own addition to the base actions, so it is worded here and the
            // rest go to base::describe.
            if constexpr (std::is_same_v<std::decay_t<decltype(a)>, Observe>)
                return "observe " + a.label;
            else
                return base::describe(a);
        },
        action);
}

void report_failure(std::string message) { state().failures.push_back(std::move(message)); }
const std::vector<std::string>& failures() { return state().failures; }
void clear_failures() { state().failures.clear(); }

bool run_modal_loop(const char* what, const std::function<bool()>& done,
    const std::function<void(const Action&)>& on_action)
{
    using namespace win16;
    for (;;) {
        MSG msg;
        while (!done() && PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
        if (done())
            return true;
        auto action = next_action();
        if (!action) {
            report_failure(std::string(what) + ": the input script is empty");
            return false;
        }
        // The sim keeps no clock: while the user waits, the posted messages run, and
        // nothing the platform does after a delay is left pending (a move opens a submenu
        // at once).
        if (std::holds_alternative<Wait>(*action))
            continue;
        if (auto* observe = std::get_if<Observe>(&*action)) {
            if (observe->callback)
                observe->callback();
            continue;
        }
        on_action(*action);
    }
}

} // namespace sim
