// How the scripted user's actions are written in messages.
#include "base/user_action.h"

namespace base {

// Writes a scripted action as a fixed verb followed by its values, with one overload for each
// action type so that the argument's type picks the wording.
std::string describe(const PickPath& action)
{
    std::string text = "pick ";
    // The separator goes before each step but the first; an empty path leaves just the verb.
    for (std::size_t i = 0; i < action.path.size(); ++i)
        text += (i ? "/" : "") + action.path[i];
    return text;
}

std::string describe(const Dismiss&) { return "dismiss"; }

std::string describe(const ClickPoint& action)
{
    return std::string(action.button == MouseButton::right ? "right-click " : "click ") + std::to_string(action.x) + " " + std::to_string(action.y);
}

std::string describe(const MovePointer& action) { return "move " + std::to_string(action.x) + " " + std::to_string(action.y); }
std::string describe(const Wait& action) { return "wait " + std::to_string(action.milliseconds); }
std::string describe(const TypeText& action) { return "type \"" + action.text + "\""; }
// A stroke does not keep the word it was parsed from, so "Return" and "Enter" give the same text.
std::string describe(const Key& action) { return "key " + key_name(action.stroke); }
std::string describe(const ClickControl& action) { return "press " + action.text_or_id; }
std::string describe(const AnswerMessageBox& action) { return "answer " + std::to_string(action.result); }

} // namespace base
