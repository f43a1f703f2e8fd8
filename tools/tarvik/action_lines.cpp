// Tracking the lines of queued user actions.
#include "tools/tarvik/action_lines.h"

#include <regex>

#include "tools/tarvik/dialog_names.h"
#include "tools/tarvik/suggest.h"

namespace tarvik_tool {

namespace {

// After a failed action the window waits for the next one; that none was left then is the
// failure's consequence, not news.
bool follows_earlier_failure(const std::string& failure) { return failure.ends_with(": the input script is empty"); }

} // namespace

ActionLines::ActionLines()
    : m_marks(std::make_shared<std::vector<Mark>>())
    , m_failures_start(sim::failures().size())
    , m_failures_seen(m_failures_start)
{
}

void ActionLines::queue(sim::Action action, int line, std::string source)
{
    // The observer keeps an index, since a later push_back may move the marks, and a share of the
    // vector, so it can still run after this object is gone.
    std::size_t index = m_marks->size();
    m_marks->push_back(Mark { line, std::move(source) });
    // The window system runs the observer just before it takes the action itself.
    sim::queue_action(sim::Observe { "line " + std::to_string(line), [marks = m_marks, index] {
                                        (*marks)[index].taken = true;
                                        (*marks)[index].failures_before = sim::failures().size();
                                    } });
    sim::queue_action(std::move(action));
}

std::vector<ActionFailure> ActionLines::new_failures()
{
    std::vector<ActionFailure> found;
    auto& failures = sim::failures();
    for (; m_failures_seen < failures.size(); ++m_failures_seen) {
        // After a failed action the window waits for the next one; that none was left then
        // is the failure's consequence, not news.
        if (m_failures_seen > m_failures_start && follows_earlier_failure(failures[m_failures_seen]))
            continue;
        // The failure belongs to the last action taken before it was reported.
        const Mark* owner = nullptr;
        for (auto& mark : *m_marks) {
            if (mark.taken && mark.failures_before <= m_failures_seen)
                owner = &mark;
        }
        std::string what = in_user_words(failures[m_failures_seen]);
        if (owner)
            found.push_back({ owner->line, owner->source + ": " + what });
        else
            found.push_back({ 0, what });
    }
    return found;
}

std::optional<ActionFailure> ActionLines::first_untaken() const
{
    for (auto& mark : *m_marks) {
        if (!mark.taken)
            return ActionFailure { mark.line, mark.source };
    }
    return std::nullopt;
}

std::string in_user_words(std::string message)
{
    struct Words {
        const char* internal;
        const char* user;
    };
    static constexpr Words words[] = {
        { "dialog DESIGN", "the design window" },
        { "TrackPopupMenu", "the menu" },
        { "list box 1010", "the list" },
        { "the input script is empty", "no user action was left for it" },
        { "GetMessage: no message and no input", "the program waited for input when the user actions had run out" },
    };
    // A press of a design-window control that is not there: the name it was probably meant to be.
    static const std::regex unknown_control("^dialog DESIGN: no control \"([^\"]*)\" to click$");
    std::smatch match;
    std::string suggestion;
    if (std::regex_match(message, match, unknown_control)) {
        std::vector<std::string> names;
        for (auto& control : design_control_names())
            names.emplace_back(control.name);
        suggestion = did_you_mean(match[1].str(), names);
    }
    for (auto& word : words) {
        for (auto at = message.find(word.internal); at != std::string::npos; at = message.find(word.internal, at + 1))
            message.replace(at, std::string(word.internal).size(), word.user);
    }
    return message + suggestion;
}

const char* in_user_words(sim::TrackOutcome outcome)
{
    return outcome == sim::TrackOutcome::script_empty ? "closed without a pick: the user actions had run out" : sim::describe(outcome);
}

std::vector<std::string> failures_in_user_words(std::size_t first)
{
    std::vector<std::string> found;
    auto& failures = sim::failures();
    for (std::size_t i = first; i < failures.size(); ++i) {
        if (i == first || !follows_earlier_failure(failures[i]))
            found.push_back(in_user_words(failures[i]));
    }
    return found;
}

} // namespace tarvik_tool
