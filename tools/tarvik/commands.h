// The subcommands of the tarvik command. Each prints its results on `out` and its errors on
// `err` as "file:line: what was expected, what was found", and answers the exit code.
#pragma once

#include <iosfwd>
#include <string>
#include <vector>

namespace tarvik_tool {

using Arguments = std::vector<std::string>;

struct Command {
    const char* name;
    const char* summary;
    const char* usage;  // the help text
    int (*run)(const Arguments& args, std::ostream& out, std::ostream& err);
};

// The table of subcommands, ended by an entry with a null name.
const Command* commands();

int command_info(const Arguments& args, std::ostream& out, std::ostream& err);
int command_new(const Arguments& args, std::ostream& out, std::ostream& err);
int command_menu(const Arguments& args, std::ostream& out, std::ostream& err);
int command_show(const Arguments& args, std::ostream& out, std::ostream& err);
int command_design(const Arguments& args, std::ostream& out, std::ostream& err);
int command_run(const Arguments& args, std::ostream& out, std::ostream& err);
int command_demo(const Arguments& args, std::ostream& out, std::ostream& err);

} // namespace tarvik_tool
