// Runs the built tarvik command and captures what it printed.
#pragma once

#include <string>

namespace tool_test {

struct ToolRun {
    int exit_code = -1;
    std::string output; // standard output and standard error, interleaved
    std::string errors; // standard error alone, when run_tool_split ran it
};

// Runs `tarvik <arguments>` in `directory` (a shell word list; callers quote what needs it),
// after the shell command `before` when one is given (such as "ulimit -f 0").
ToolRun run_tool(const std::string& arguments, const std::string& directory = ".", const std::string& before = "");
// The same with standard output alone in `output` and standard error in `errors`.
ToolRun run_tool_split(const std::string& arguments, const std::string& directory = ".");
// A fresh empty folder for one test's files.
std::string scratch_directory(const std::string& name);
void write_text(const std::string& path, const std::string& text);
std::string read_text(const std::string& path);

} // namespace tool_test
