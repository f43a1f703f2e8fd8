// The subcommands of the tarvik command. Each declares its arguments and options on a CLI11
// subcommand and answers what runs it once the command line is parsed; it prints its results
// on `out` and its errors on `err` as "file:line: what was expected, what was found", and
// answers the exit code (0 done, 1 the work failed, 2 a usage error).
#pragma once

#include <functional>
#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace tarvik_tool {

// What a subcommand does once its command line is parsed.
using Runner = std::function<int(std::ostream& out, std::ostream& err)>;

struct Command {
    const char* name;
    const char* summary; // one line in the overview
    const char* description; // the help text's paragraph under the usage line
    Runner (*declare)(CLI::App& app);
};

// The table of subcommands, ended by an entry with a null name.
const Command* commands();

// The options several commands share.
CLI::Option* add_module_option(CLI::App& app, std::string& path);
CLI::Option* add_control_option(CLI::App& app, std::string& name);

Runner declare_info(CLI::App& app);
Runner declare_new(CLI::App& app);
Runner declare_menu(CLI::App& app);
Runner declare_show(CLI::App& app);
Runner declare_design(CLI::App& app);
Runner declare_run(CLI::App& app);
Runner declare_demo(CLI::App& app);

} // namespace tarvik_tool
