// What every subcommand starts from: a fresh window system, a host with the control module
// loaded, and the form it works on.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "host/program.h"

namespace tarvik_tool {

struct Session {
    std::unique_ptr<host::Host> host;
    std::string module_path;
};

// Resets the sim, makes a host and loads the module: the --module option when given, else
// $TARVIK_MODULE, else libtarvik.so beside this program, else the build's own module.
std::optional<Session> open_session(const std::string& module_option, std::string* error);

// The Tarvik control of a form: the one named, or the first Tarvik control.
std::optional<host::Control> find_control(const host::Form& form, const std::string& name, std::string* error);

// The most a scenario or key file may hold, as for a form file.
constexpr std::size_t max_input_bytes = 16u * 1024 * 1024;

// Reads a whole text file, a UTF-8 byte-order mark at its start left out; nothing with `error`
// set when it cannot be read, is not a regular file (a directory, FIFO or device) or holds
// more than max_input_bytes.
std::optional<std::string> read_file(const std::string& path, std::string* error);
// The same for standard input.
std::optional<std::string> read_standard_input(std::string* error);

} // namespace tarvik_tool
