// Which line of a key file or scenario each of the scripted user's failures came from, and
// the failures in the user's words ("the design window", "the menu") instead of the window
// system's internal names.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"

namespace tarvik_tool {

struct ActionFailure {
    int line = 0; // the line of the user action that failed, 0 when none was taken yet
    std::string text; // the action as the user wrote it, then what went wrong
};

class ActionLines {
public:
    ActionLines();
    // Queues `action` for the window system's scripted user, marked with the line it came
    // from and its text as written.
    void queue(sim::Action action, int line, std::string source);
    // The failures the scripted user reported since the first queue() and not yet returned.
    std::vector<ActionFailure> new_failures();
    // The first queued action never taken.
    std::optional<ActionFailure> first_untaken() const;

private:
    struct Mark {
        int line;
        std::string source;
        bool taken = false;
        std::size_t failures_before = 0; // how many failures there were when it was taken
    };
    std::shared_ptr<std::vector<Mark>> m_marks;
    std::size_t m_failures_start; // the failures reported before this tracking began
    std::size_t m_failures_seen;
};

// A failure of the window system's scripted user in the words of the user's guide.
std::string in_user_words(std::string message);

// How a menu ended, in the same words: "picked", "dismissed", ...
const char* in_user_words(sim::TrackOutcome outcome);

// The scripted user's failures since `first` in the same words, without those that only
// follow from an earlier one (the script running out after a failed action).
std::vector<std::string> failures_in_user_words(std::size_t first = 0);

} // namespace tarvik_tool
