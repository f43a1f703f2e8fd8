// Parsing scenario files.
#include <cctype>

#include "tools/tarvik/scenario.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/user_action.h"
#include "tools/tarvik/value_literal.h"

namespace tarvik_tool {

namespace {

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
        if (line[i] == '"')
            quoted = !quoted;
        else if (!quoted && line.substr(i, 3) == " : ") {
            parts.emplace_back(line.substr(start, i - start));
            start = i + 3;
            i += 2;
        }
    }
    parts.emplace_back(line.substr(start));
    return parts;
}

std::optional<PropertyReference> parse_reference(std::string_view text, std::string* error)
{
    text = trim(text);
    auto dot = text.find('.');
    auto is_name = [](std::string_view s) {
        if (s.empty() || !std::isalpha(static_cast<unsigned char>(s[0])))
            return false;
        for (char c : s) {
            if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_')
                return false;
        }
        return true;
    };
    if (dot == std::string_view::npos || !is_name(text.substr(0, dot)) || !is_name(text.substr(dot + 1))) {
        *error = "expected CONTROL.Property, found \"" + std::string(text) + "\"";
        return std::nullopt;
    }
    return PropertyReference { std::string(text.substr(0, dot)), std::string(text.substr(dot + 1)) };
}

// "NAME.Prop = VALUE"
bool parse_assignment(std::string_view text, Statement& statement, std::string* error)
{
    auto equals = text.find('=');
    if (equals == std::string_view::npos) {
        *error = "expected CONTROL.Property = VALUE, found \"" + std::string(text) + "\"";
        return false;
    }
    auto reference = parse_reference(text.substr(0, equals), error);
    if (!reference)
        return false;
    auto value = parse_value(trim(text.substr(equals + 1)));
    if (!value) {
        *error = value.error();
        return false;
    }
    statement.property = *reference;
    statement.value = *value;
    return true;
}

// expect [NAME.]Click N "name"
bool parse_expect_click(std::string_view head, std::string_view rest, Statement& statement, std::string* error)
{
    if (head.size() > 6) {
        statement.click_control = std::string(head.substr(0, head.size() - 6));
    }
    auto [index_text, name_text] = split_word(rest);
    auto index = parse_int(index_text);
    std::size_t consumed = 0;
    auto name = parse_quoted(name_text, &consumed);
    if (!index || !name || !trim(name_text.substr(consumed)).empty()) {
        *error = "expected Click N \"name\", found \"" + std::string(rest) + "\"";
        return false;
    }
    statement.kind = StatementKind::expect_click;
    statement.number = *index;
    statement.name = *name;
    return true;
}

bool parse_expect(std::string_view rest, Statement& statement, std::string* error)
{
    auto [head, tail] = split_word(rest);
    if (equal_ignoring_case(head, "error")) {
        auto number = parse_int(tail);
        if (!number) {
            *error = "expected expect error N, found \"" + std::string(tail) + "\"";
            return false;
        }
        statement.kind = StatementKind::expect_error;
        statement.number = *number;
        return true;
    }
    if (equal_ignoring_case(head, "no")) {
        if (!equal_ignoring_case(tail, "Click")) {
            *error = "expected expect no Click, found \"" + std::string(tail) + "\"";
            return false;
        }
        statement.kind = StatementKind::expect_no_click;
        return true;
    }
    if (equal_ignoring_case(head, "message")) {
        std::size_t consumed = 0;
        auto text = parse_quoted(tail, &consumed);
        if (!text || !trim(tail.substr(consumed)).empty()) {
            *error = text ? "expected nothing after the message text" : text.error();
            return false;
        }
        statement.kind = StatementKind::expect_message;
        statement.message = *text;
        return true;
    }
    if (equal_ignoring_case(head, "menu") && tail.empty()) {
        statement.kind = StatementKind::expect_menu;
        return true;
    }
    if (equal_ignoring_case(head, "Click") || (head.size() > 6 && equal_ignoring_case(head.substr(head.size() - 6), ".Click")))
        return parse_expect_click(head, tail, statement, error);
    statement.kind = StatementKind::expect_property;
    return parse_assignment(rest, statement, error);
}

bool parse_statement(std::string_view text, Statement& statement, std::string* error)
{
    statement.source = std::string(trim(text));
    auto [verb, rest] = split_word(text);
    struct Simple {
        const char* word;
        StatementKind kind;
    };
    static constexpr Simple simple[] = { { "new", StatementKind::new_form }, { "design", StatementKind::design }, { "run", StatementKind::run } };
    for (auto& entry : simple) {
        if (equal_ignoring_case(verb, entry.word)) {
            if (!rest.empty()) {
                *error = std::string("expected nothing after ") + entry.word + ", found \"" + std::string(rest) + "\"";
                return false;
            }
            statement.kind = entry.kind;
            return true;
        }
    }
    if (equal_ignoring_case(verb, "load") || equal_ignoring_case(verb, "save")) {
        statement.kind = equal_ignoring_case(verb, "load") ? StatementKind::load : StatementKind::save;
        if (statement.kind == StatementKind::load && rest.empty()) {
            *error = "expected load FILE.frm";
            return false;
        }
        auto path = quoted_or_bare(rest);
        if (!path) {
            *error = path.error();
            return false;
        }
        statement.path = *path;
        return true;
    }
    if (equal_ignoring_case(verb, "png")) {
        if (rest.empty()) {
            *error = "expected png FILE.png";
            return false;
        }
        auto path = quoted_or_bare(rest);
        if (!path) {
            *error = path.error();
            return false;
        }
        statement.kind = StatementKind::png;
        statement.path = *path;
        return true;
    }
    if (equal_ignoring_case(verb, "add")) {
        auto words = split_words(rest);
        if (words.size() != 2) {
            *error = "expected add CLASS NAME, found \"" + std::string(rest) + "\"";
            return false;
        }
        statement.kind = StatementKind::add;
        statement.class_name = words[0];
        statement.name = words[1];
        return true;
    }
    if (equal_ignoring_case(verb, "print") || equal_ignoring_case(verb, "edit")) {
        auto reference = parse_reference(rest, error);
        if (!reference)
            return false;
        statement.kind = equal_ignoring_case(verb, "print") ? StatementKind::print : StatementKind::edit;
        statement.property = *reference;
        return true;
    }
    if (equal_ignoring_case(verb, "expect"))
        return parse_expect(rest, statement, error);
    if (equal_ignoring_case(verb, "user")) {
        auto action = parse_user_action(rest);
        if (!action) {
            *error = action.error();
            return false;
        }
        statement.kind = StatementKind::user;
        statement.action = std::move(*action);
        return true;
    }
    if (text.find('=') != std::string_view::npos && text.find('.') != std::string_view::npos) {
        statement.kind = StatementKind::set_property;
        return parse_assignment(text, statement, error);
    }
    *error = "expected a statement (new, load, save, add, design, run, print, expect, user, edit, png or CONTROL.Property = VALUE), found \"" + std::string(trim(text)) + "\"";
    return false;
}

} // namespace

std::optional<Scenario> parse_scenario(std::string_view text, const std::string& file, std::string* error)
{
    Scenario scenario { file, {} };
    auto lines = lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        std::string_view line = lines[i];
        int number = static_cast<int>(i) + 1;
        auto content = trim(line);
        if (content.empty() || content[0] == '\'')
            continue;
        ScenarioLine parsed { number, {} };
        for (auto& part : split_statements(content)) {
            Statement statement;
            std::string message;
            if (!parse_statement(part, statement, &message)) {
                *error = file + ":" + std::to_string(number) + ": " + message;
                return std::nullopt;
            }
            parsed.statements.push_back(std::move(statement));
        }
        // expect menu takes the following lines as its rendering, so it stands alone on its
        // line wherever among the statements it was written.
        for (const Statement& statement : parsed.statements) {
            if (statement.kind == StatementKind::expect_menu && parsed.statements.size() > 1) {
                *error = file + ":" + std::to_string(number) + ": expected expect menu alone on its line";
                return std::nullopt;
            }
        }
        auto& last = parsed.statements.back();
        if (last.kind == StatementKind::expect_menu) {
            std::size_t block = indentation(line) + 2;
            while (i + 1 < lines.size() && !trim(lines[i + 1]).empty() && indentation(lines[i + 1]) >= block) {
                last.menu_lines.push_back(trim_right(std::string_view(lines[i + 1]).substr(block)));
                ++i;
            }
            if (last.menu_lines.empty()) {
                *error = file + ":" + std::to_string(number) + ": expected the menu's rendering on the following lines, each indented two spaces deeper than expect menu";
                return std::nullopt;
            }
        }
        scenario.lines.push_back(std::move(parsed));
    }
    return scenario;
}

} // namespace tarvik_tool
