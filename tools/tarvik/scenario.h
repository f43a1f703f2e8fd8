// Scenario files of `tarvik run`: program statements and user actions, one line each.
//
//   ' a comment (a line whose first non-blank character is ')
//   new | load FILE.frm | save [FILE.frm] | add CLASS NAME | design | run
//   NAME.Prop = VALUE | print NAME.Prop | expect NAME.Prop = VALUE | expect error N
//   user <action> (see user_action.h) | edit NAME.Prop
//   png FILE.png (a picture of the screen at that point of the user's actions: with the menu
//   or the design window open that the next statements show)
//   expect [NAME.]Click N "name" | expect no Click | expect message "text"
//   expect menu, then the rendering, each line two spaces deeper than the expect line (the
//   blank rows above the menu are left out)
// Statements on one line separated by " : " run with no message delivery between them.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "host/program.h"
#include "platform/sim/input.h"

namespace tarvik_tool {

enum class StatementKind {
    new_form,
    load,
    save,
    add,
    design,
    run,
    set_property,
    print,
    expect_property,
    expect_error,
    user,
    edit,
    expect_click,
    expect_no_click,
    expect_message,
    expect_menu,
    png,
};

struct PropertyReference {
    std::string control;
    std::string property;
};

struct Statement {
    StatementKind kind = StatementKind::new_form;
    std::string source; // the statement's text
    std::string path; // load, save (empty: the form's own path), png
    std::string class_name; // add
    std::string name; // add: the control's name; expect_click: the entry's name
    PropertyReference property; // set_property, print, expect_property, edit
    host::Value value; // set_property, expect_property
    int number = 0; // expect_error: the error; expect_click: MenuIndex
    std::optional<std::string> click_control; // expect_click: the control, when named
    std::optional<sim::Action> action; // user
    std::string message; // expect_message
    std::vector<std::string> menu_lines; // expect_menu: the rendering
};

struct ScenarioLine {
    int number = 0; // 1-based line in the file
    std::vector<Statement> statements;
};

struct Scenario {
    std::string file;
    std::vector<ScenarioLine> lines;
};

// Parses a scenario; on the first error answers the error
// "file:line: what was expected, what was found".
base::Result<Scenario> parse_scenario(std::string_view text, const std::string& file);

} // namespace tarvik_tool
