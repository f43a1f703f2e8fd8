// Parsing scenario files.
#include <cctype>

#include "tools/tarvik/scenario.h"
#include "tools/tarvik/suggest.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/user_action.h"
#include "tools/tarvik/value_literal.h"

namespace tarvik_tool {

namespace {

// Turns a scenario's text into statements grouped by line. Each line that is neither blank nor a
// comment is split at its separators, and each part is parsed by its first word; expectations and
// assignments have parsers of their own, and a part with no known first word may still be a
// property assignment. The parsers fill in the statement they are given and answer a status
// without a position. The top routine puts file and line in front of the first error and stops
// there. A menu expectation also takes in the indented lines that follow it.
std::size_t indentation(std::string_view line)
{
    std::size_t n = 0;
    while (n < line.size() && line[n] == ' ')
        ++n;
    return n;
}

// Splits a line at " : " outside double-quoted strings.
std::vector<std::string> split_statements(std::string_view line)
{
    std::vector<std::string> parts;
    bool quoted = false;
    std::size_t start = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        // A doubled quote inside a string flips this twice and so leaves it as it was.
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line.substr(i, 3) == " : ") {
            parts.emplace_back(line.substr(start, i - start));
            start = i + 3;
            // Together with the loop's own step this passes the whole separator. In "new : run"
            // the match is at 3, start becomes 6, and the scan goes on at 6.
            i += 2;
        }
    }
    // Added even when no separator was found, so the result has at least one part; parse_scenario
    // takes the last one unchecked. After an unclosed quote the rest of the line stays one part.
    parts.emplace_back(line.substr(start));
    return parts;
}

base::Result<PropertyReference> parse_reference(std::string_view text)
{
    text = trim(text);
    auto dot = text.find('.');
    auto is_name = [](std::string_view s) {
        // The cast is needed because std::isalpha is undefined for negative values, which a plain
        // char can have.
        if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
            return false;
        for (char c : s) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return false;
        }
        return true;
    };
    // The split is at the first dot, and a name may hold no dot, so "A.B.C" is refused.
    if (dot == std::string_view::npos || !is_name(text.substr(0, dot)) || !is_name(text.substr(dot + 1)))
        return base::Status::error("expected CONTROL.Property, found \"" + std::string(text) + "\"");
    return PropertyReference { std::string(text.substr(0, dot)), std::string(text.substr(dot + 1)) };
}

// "NAME.Prop = VALUE"
base::Status parse_assignment(std::string_view text, Statement& statement)
{
    // Only the first '=' divides the text, so a quoted value may contain more of them, as in
    // Box.Text = "a=b".
    auto equals = text.find('=');
    if (equals == std::string_view::npos)
        return base::Status::error("expected CONTROL.Property = VALUE, found \"" + std::string(text) + "\"");
    auto reference = parse_reference(text.substr(0, equals));
    if (!reference)
        return reference.status();
    auto value = parse_value(trim(text.substr(equals + 1)));
    if (!value)
        return value.status();
    // The kind is left to the caller, because setting a property and expecting one share this
    // parser. Nothing is written until both sides have parsed.
    statement.property = *reference;
    statement.value = *value;
    return base::Status::success();
}

// expect [NAME.]Click N "name"
base::Status parse_expect_click(std::string_view head, std::string_view rest, Statement& statement)
{
    // ".Click" has 6 characters: "Menu1.Click" has 11, so the first 5 are the control's name. A
    // bare "Click" has 5 and leaves click_control unset. The caller has already made sure that
    // head ends this way.
    if (head.size() > 6) {
        statement.click_control = std::string(head.substr(0, head.size() - 6));
    }
    auto [index_text, name_text] = split_word(rest);
    auto index = parse_int(index_text);
    std::size_t consumed = 0;
    auto name = parse_quoted(name_text, &consumed);
    // The order matters: consumed is looked at only after the quoted name was found. Anything but
    // blanks behind the closing quote is an error.
    if (!index || !name || !trim(name_text.substr(consumed)).empty())
        return base::Status::error("expected Click N \"name\", found \"" + std::string(rest) + "\"");
    statement.kind = StatementKind::expect_click;
    statement.number = *index;
    statement.name = *name;
    return base::Status::success();
}

// The fixed words are tried first, and whatever matches none of them is read as CONTROL.Property =
// VALUE.
base::Status parse_expect(std::string_view rest, Statement& statement)
{
    auto [head, tail] = split_word(rest);
    if (equal_ignoring_case(head, "error")) {
        auto number = parse_int(tail);
        if (!number)
            return base::Status::error("expected expect error N, found \"" + std::string(tail) + "\"");
        statement.kind = StatementKind::expect_error;
        statement.number = *number;
        return base::Status::success();
    }
    if (equal_ignoring_case(head, "no")) {
        if (!equal_ignoring_case(tail, "Click"))
            return base::Status::error("expected expect no Click, found \"" + std::string(tail) + "\"");
        statement.kind = StatementKind::expect_no_click;
        return base::Status::success();
    }
    if (equal_ignoring_case(head, "message")) {
        std::size_t consumed = 0;
        auto text = parse_quoted(tail, &consumed);
        if (!text || !trim(tail.substr(consumed)).empty())
            return base::Status::error(text ? "expected nothing after the message text" : text.error());
        statement.kind = StatementKind::expect_message;
        statement.message = *text;
        return base::Status::success();
    }
    // With text after it, "menu" falls through to the assignment, so "expect menu x" is refused
    // there for want of an '='. The rendering is not available here; parse_scenario fills in
    // menu_lines.
    if (equal_ignoring_case(head, "menu") && tail.empty()) {
        statement.kind = StatementKind::expect_menu;
        return base::Status::success();
    }
    // The length test keeps head.size() - 6 from wrapping on short words, and also rejects
    // ".Click" with no control before it.
    if (equal_ignoring_case(head, "Click") || (head.size() > 6 && equal_ignoring_case(head.substr(head.size() - 6), ".Click")))
        return parse_expect_click(head, tail, statement);
    statement.kind = StatementKind::expect_property;
    return parse_assignment(rest, statement);
}

base::Status parse_statement(std::string_view text, Statement& statement)
{
    statement.source = std::string(trim(text));
    auto [verb, rest] = split_word(text);
    struct Simple {
        const char* word;
        StatementKind kind;
    };
    // Statements made of one word; anything after the word is refused, as in "run now".
    static constexpr Simple simple[] = { { "new", StatementKind::new_form }, { "design", StatementKind::design }, { "run", StatementKind::run } };
    for (auto& entry : simple) {
        if (equal_ignoring_case(verb, entry.word)) {
            if (!rest.empty())
                return base::Status::error(std::string("expected nothing after ") + entry.word + ", found \"" + std::string(rest) + "\"");
            statement.kind = entry.kind;
            return base::Status::success();
        }
    }
    if (equal_ignoring_case(verb, "load") || equal_ignoring_case(verb, "save")) {
        statement.kind = equal_ignoring_case(verb, "load") ? StatementKind::load : StatementKind::save;
        // Only load insists on a file: for save an empty path stands for the form's own.
        if (statement.kind == StatementKind::load && rest.empty())
            return base::Status::error("expected load FILE.frm");
        auto path = quoted_or_bare(rest);
        if (!path)
            return path.status();
        statement.path = *path;
        return base::Status::success();
    }
    if (equal_ignoring_case(verb, "png")) {
        if (rest.empty())
            return base::Status::error("expected png FILE.png");
        auto path = quoted_or_bare(rest);
        if (!path)
            return path.status();
        statement.kind = StatementKind::png;
        statement.path = *path;
        return base::Status::success();
    }
    if (equal_ignoring_case(verb, "add")) {
        auto words = split_words(rest);
        if (words.size() != 2)
            return base::Status::error("expected add CLASS NAME, found \"" + std::string(rest) + "\"");
        statement.kind = StatementKind::add;
        statement.class_name = words[0];
        statement.name = words[1];
        return base::Status::success();
    }
    if (equal_ignoring_case(verb, "print") || equal_ignoring_case(verb, "edit")) {
        auto reference = parse_reference(rest);
        if (!reference)
            return reference.status();
        statement.kind = equal_ignoring_case(verb, "print") ? StatementKind::print : StatementKind::edit;
        statement.property = *reference;
        return base::Status::success();
    }
    if (equal_ignoring_case(verb, "expect"))
        return parse_expect(rest, statement);
    if (equal_ignoring_case(verb, "user")) {
        auto action = parse_user_action(rest);
        if (!action)
            return action.status();
        statement.kind = StatementKind::user;
        statement.action = std::move(*action);
        return base::Status::success();
    }
    // A first word with no dot is no CONTROL.Property: a misspelt statement word, when it is
    // close to one.
    static const std::vector<std::string> statements { "new", "load", "save", "add", "design", "run", "print", "expect", "user", "edit", "png" };
    std::string suggestion = verb.find('.') == std::string_view::npos ? did_you_mean(std::string(verb), statements) : std::string();
    // The dot may be anywhere in the text, so "Width = 1.5" gets past this test when no suggestion
    // was made, and parse_reference then refuses "Width". A suggestion takes precedence over
    // reading the text as an assignment.
    if (suggestion.empty() && text.find('=') != std::string_view::npos && text.find('.') != std::string_view::npos) {
        statement.kind = StatementKind::set_property;
        return parse_assignment(text, statement);
    }
    // With a suggestion the message quotes only the doubtful first word, otherwise the whole
    // statement.
    return base::Status::error("expected a statement (" + word_list(statements) + " or CONTROL.Property = VALUE), found \""
        + std::string(suggestion.empty() ? trim(text) : verb) + "\"" + suggestion);
}

} // namespace

base::Result<Scenario> parse_scenario(std::string_view text, const std::string& file)
{
    Scenario scenario { file, {} };
    auto lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        int number = static_cast<int>(i) + 1;
        // Only content is trimmed; line keeps its leading blanks, which the rendering's
        // indentation is measured against. A comment is dropped before splitting, so " : " inside
        // one means nothing.
        auto content = trim(line);
        if (content.empty() || content[0] == '\'')
            continue;
        ScenarioLine parsed { number, {} };
        for (auto& part : split_statements(content)) {
            Statement statement;
            if (base::Status parsed_statement = parse_statement(part, statement); !parsed_statement)
                return base::Status::error(file + ":" + std::to_string(number) + ": " + parsed_statement.message);
            parsed.statements.push_back(std::move(statement));
        }
        // expect menu takes the following lines as its rendering, so it stands alone on its
        // line wherever among the statements it was written.
        for (const Statement& statement : parsed.statements) {
            if (statement.kind == StatementKind::expect_menu && parsed.statements.size() > 1)
                return base::Status::error(file + ":" + std::to_string(number) + ": expected expect menu alone on its line");
        }
        auto& last = parsed.statements.back();
        if (last.kind == StatementKind::expect_menu) {
            // Counted in spaces only. If expect menu is indented by 4, its rendering needs at
            // least 6; those 6 are cut off and further spaces stay as part of the picture. A blank
            // line or a shallower one ends it.
            std::size_t block = indentation(line) + 2;
            while (i + 1 < lines.size() && !trim(lines[i + 1]).empty() && indentation(lines[i + 1]) >= block) {
                last.menu_lines.push_back(trim_right(std::string_view(lines[i + 1]).substr(block)));
                // Moves the outer loop along too, so these lines are not parsed as statements.
                // number was taken before, so an error still names the expect menu line.
                ++i;
            }
            if (last.menu_lines.empty())
                return base::Status::error(file + ":" + std::to_string(number) + ": expected the menu's rendering on the following lines, each indented two spaces deeper than expect menu");
        }
        // last refers into parsed, so the move has to come after its final use.
        scenario.lines.push_back(std::move(parsed));
    }
    return scenario;
}

} // namespace tarvik_tool
