// The design dialog's verdict.
#include "tools/tarvik/verdict.h"

#include "platform/api/dialog.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"

namespace tarvik_tool {

// Finds out what the design window says about a control by scripting a user and opening the
// editor. The script is queued before open_editor, since it is played while the window is open.
// The verdict is then read from the actions left over and from the message boxes added since the
// start.
base::Result<Verdict> design_verdict(host::Control control)
{
    Verdict verdict;
    std::size_t boxes_before = sim::message_boxes().size();
    std::size_t failures_before = sim::failures().size();
    sim::clear_actions();
    // OK; if it refuses, answer its message, look at the selected line, and cancel.
    sim::queue_action(sim::ClickControl { "&OK" });
    sim::queue_action(sim::AnswerMessageBox { win16::IDOK });
    sim::queue_action(sim::Observe { "selection", [&verdict] {
                                        verdict.failing_line = static_cast<int>(win16::SendDlgItemMessage(sim::open_dialog(), 1010, win16::LB_GETCURSEL, 0, 0));
                                    } });
    sim::queue_action(sim::ClickControl { "&Cancel" });
    auto status = host::open_editor(control, "Menu");
    std::size_t left = sim::pending_actions();
    // This also drops an unused Observe, whose lambda refers to the local verdict.
    sim::clear_actions();
    if (!status)
        return base::Status::error(status.message);
    if (sim::failures().size() != failures_before)
        return base::Status::error("the design window did not take the script: " + sim::failures().back());
    auto& boxes = sim::message_boxes();
    // An accepted OK uses one of the four actions and leaves 3; a refusal shows a message box and
    // goes on to use the others.
    verdict.passes = boxes.size() == boxes_before && left == 3;
    if (boxes.size() > boxes_before)
        verdict.message = boxes[boxes_before].text;
    return verdict;
}

} // namespace tarvik_tool
