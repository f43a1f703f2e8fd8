// Parsing the scripted user's actions.
#include "tools/tarvik/user_action.h"

#include <array>

#include "base/key_stroke.h"
#include "platform/api/dialog.h"
#include "tools/tarvik/dialog_names.h"
#include "tools/tarvik/suggest.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/value_literal.h"

namespace tarvik_tool {

namespace {

// Turns script text into the sim::Action values a simulated user performs. parse_user_actions cuts
// the text at colons outside quotes and hands each piece to parse_user_action, which takes the
// first word, matches it ignoring case and lets that branch parse the rest. Errors come back as a
// Status, and the first one ends the whole list, so a caller gets all the actions or none. The
// answer table both maps a button name to its result code and supplies the names for the error
// message.
struct AnswerName {
    const char* name;
    int result;
};
constexpr std::array<AnswerName, 7> s_answers { { { "OK", win16::IDOK }, { "Cancel", win16::IDCANCEL }, { "Abort", win16::IDABORT },
    { "Retry", win16::IDRETRY }, { "Ignore", win16::IDIGNORE }, { "Yes", win16::IDYES }, { "No", win16::IDNO } } };

// A minute: a longer wait in a script is taken for a mistake.
constexpr int kLongestWait = 60000;

// A string argument: quoted, or a bare word; never empty.
base::Result<std::string> text_argument(std::string_view rest)
{
    if (rest.empty())
        return base::Status::error("expected an argument");
    return quoted_or_bare(rest);
}

// The key a misspelt name was probably meant to be, with the modifiers as written.
std::string key_suggestion(std::string_view name)
{
    // The search starts one character before the end, so a final plus counts as the key and not as
    // a separator: "Ctrl++" splits into "Ctrl+" and "+".
    auto plus = name.rfind('+', name.size() > 1 ? name.size() - 2 : 0);
    std::string modifiers(plus == std::string_view::npos ? std::string_view {} : name.substr(0, plus + 1));
    std::string key(plus == std::string_view::npos ? name : name.substr(plus + 1));
    std::vector<std::string> names { "Close" };
    for (auto& known : base::key_names)
        names.emplace_back(known.name);
    // Only the key part is compared, so long modifiers neither use up the allowed edits nor raise
    // their number.
    std::string nearest = nearest_word(key, names);
    return nearest.empty() ? std::string() : "; did you mean " + modifiers + nearest + "?";
}

} // namespace

base::Result<sim::Action> parse_user_action(std::string_view text)
{
    // Both halves are views into the caller's text, and rest is already trimmed, so a branch can
    // test it for emptiness directly.
    auto [verb, rest] = split_word(trim(text));
    if (equal_ignoring_case(verb, "pick")) {
        auto path = text_argument(rest);
        if (!path)
            return path.status();
        sim::PickPath pick;
        for (auto& step : split(*path, '/'))
            pick.path.push_back(step);
        // The decoded path is tested too, because text_argument looks at the text before
        // unquoting: pick "" still has two characters there.
        if (pick.path.empty() || path->empty())
            return base::Status::error("expected a path such as \"File/Open\" or #0/#2");
        return sim::Action { pick };
    }
    if (equal_ignoring_case(verb, "dismiss") && rest.empty())
        return sim::Action { sim::Dismiss {} };
    if (equal_ignoring_case(verb, "click")) {
        auto words = split_words(rest);
        // The count is checked before indexing, so too few words leave both numbers empty and end
        // in the same error as a bad number.
        std::optional<int> x = words.size() >= 2 ? parse_int(words[0]) : std::nullopt;
        std::optional<int> y = words.size() >= 2 ? parse_int(words[1]) : std::nullopt;
        bool right = words.size() == 3 && equal_ignoring_case(words[2], "right");
        // A third word must be "right"; "click 10 20 left" is refused, as left is what two numbers
        // alone mean.
        if (!x || !y || words.size() > 3 || (words.size() == 3 && !right))
            return base::Status::error("expected click X Y [right] with X and Y in screen pixels");
        return sim::Action { sim::ClickPoint { *x, *y, right ? sim::MouseButton::right : sim::MouseButton::left } };
    }
    if (equal_ignoring_case(verb, "move")) {
        auto words = split_words(rest);
        std::optional<int> x = words.size() == 2 ? parse_int(words[0]) : std::nullopt;
        std::optional<int> y = words.size() == 2 ? parse_int(words[1]) : std::nullopt;
        if (!x || !y)
            return base::Status::error("expected move X Y with X and Y in screen pixels");
        return sim::Action { sim::MovePointer { *x, *y } };
    }
    if (equal_ignoring_case(verb, "wait")) {
        std::optional<int> milliseconds = parse_int(trim(rest));
        // Both limits are allowed: 60000 passes, 60001 and -1 do not.
        if (!milliseconds || *milliseconds < 0 || *milliseconds > kLongestWait)
            return base::Status::error("expected wait MS with MS the milliseconds, 0 to " + std::to_string(kLongestWait));
        return sim::Action { sim::Wait { *milliseconds } };
    }
    if (equal_ignoring_case(verb, "key")) {
        auto stroke = base::parse_key_stroke(rest);
        if (!stroke)
            return base::Status::error("expected a key (" + base::key_name_list() + "), found \"" + std::string(rest) + "\"" + key_suggestion(rest));
        return sim::Action { sim::Key { *stroke } };
    }
    if (equal_ignoring_case(verb, "type")) {
        std::size_t consumed = 0;
        auto typed = parse_quoted(rest, &consumed);
        if (!typed)
            return typed.status();
        // consumed counts the quotes as well, so for type "a" b it is 3 and the leftover "b" is an
        // error.
        if (!trim(rest.substr(consumed)).empty())
            return base::Status::error("expected nothing after the quoted text");
        return sim::Action { sim::TypeText { *typed } };
    }
    if (equal_ignoring_case(verb, "press")) {
        auto target = text_argument(rest);
        if (!target)
            return target.status();
        return sim::Action { sim::ClickControl { press_target(*target) } };
    }
    if (equal_ignoring_case(verb, "answer")) {
        for (auto& answer : s_answers) {
            // The whole rest must match, so "ok" gives IDOK but "ok now" falls through to the
            // error.
            if (equal_ignoring_case(rest, answer.name))
                return sim::Action { sim::AnswerMessageBox { answer.result } };
        }
        std::vector<std::string> buttons;
        for (auto& answer : s_answers)
            buttons.emplace_back(answer.name);
        return base::Status::error("expected a message-box button (" + word_list(buttons) + "), found \"" + std::string(rest) + "\"" + did_you_mean(std::string(rest), buttons));
    }
    // The first words of the actions above, for the message and the suggestion.
    static const std::vector<std::string> verbs { "pick", "dismiss", "click", "move", "wait", "key", "type", "press", "answer" };
    // Reached by an unknown verb, by "dismiss" with an argument and by empty text, which is too
    // far from every verb to get a suggestion.
    return base::Status::error("expected a user action (" + word_list(verbs) + "), found \"" + std::string(verb) + "\"" + did_you_mean(std::string(verb), verbs));
}

// Split at the colons outside quotes. A quote inside a string is written twice, which turns
// the state off and on again, so the colons inside it stay inside; nothing else escapes.
base::Result<std::vector<sim::Action>> parse_user_actions(std::string_view text)
{
    std::vector<std::string_view> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '"')
            quoted = !quoted;
        else if (text[i] == ':' && !quoted) {
            parts.push_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    // The last piece has no colon after it. It is added even when empty, so empty text or a
    // trailing colon is reported as an error, not ignored.
    parts.push_back(text.substr(start));
    std::vector<sim::Action> actions;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        auto action = parse_user_action(parts[i]);
        // Counts from 1 and quotes the piece: "key Down : dance" starts its error with action 2
        // "dance".
        if (!action)
            return base::Status::error("action " + std::to_string(i + 1) + " \"" + std::string(trim(parts[i])) + "\": " + action.error());
        actions.push_back(std::move(*action));
    }
    return actions;
}

} // namespace tarvik_tool
