// Usage errors of the tarvik command: one line saying what is wrong, then where to read the
// options, on standard error with exit code 2.
#pragma once

#include <iosfwd>
#include <string>

#include <CLI/CLI.hpp>

namespace tarvik_tool {

// "tarvik" for the top level, "tarvik show" for a command.
std::string command_path(const CLI::App& app);

// Prints "COMMAND: MESSAGE" and the help hint of `command` ("tarvik" or "tarvik show");
// answers 2, the exit code of a usage error.
int usage_error(std::ostream& err, const std::string& command, const std::string& message);

// A parse error of CLI11 in the guide's words ("--pick needs a value (PATH)").
std::string parse_error_words(const CLI::App& app, const CLI::ParseError& error);

} // namespace tarvik_tool
