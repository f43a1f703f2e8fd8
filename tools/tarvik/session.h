// What every subcommand starts from: a fresh window system, a host with the control module
// loaded, and the form it works on.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "base/result.h"
#include "host/program.h"

namespace tarvik_tool {

struct Session {
    std::unique_ptr<host::Host> host;
    std::string module_path;
};

// Resets the sim, makes a host and loads the module: the --module option when given, else
// $TARVIK_MODULE, else libtarvik.so beside this program, else the build's own module.
base::Result<Session> open_session(const std::string& module_option);

// The Tarvik control of a form: the one named, wherever it sits in the form's containers
// ("Popup(2)" for an element of a control array; a plain name of an array of several is an
// error that lists them), or the first Tarvik control.
base::Result<host::Control> find_control(const host::Form& form, const std::string& name);
// The form's Tarvik controls, in the order of its file.
std::vector<host::Control> tarvik_controls(const host::Form& form);
// A control as the form names it: "Popup(2)" for an element of an array, else "Tarvik1".
std::string control_label(host::Control control);
// Where it sits: the form and the containers around it ("Main/SSTab1/Frame1"); the form's
// name for a control made since the load.
std::string control_place(const host::Form& form, host::Control control);

// The stored properties of the form that did not load, as "Tarvik1.Menu, Tarvik2.Menu"
// (empty when all loaded): a save would replace what the files hold for them.
std::string unloaded_properties(const host::Form& form);

// The most a scenario or key file may hold, as for a form file.
constexpr std::size_t max_input_bytes = 16u * 1024 * 1024;

// Reads a whole text file, a UTF-8 byte-order mark at its start left out; an error when it
// cannot be read, is not a regular file (a directory, FIFO or device) or holds
// more than max_input_bytes.
base::Result<std::string> read_file(const std::string& path);
// The same for standard input.
base::Result<std::string> read_standard_input();

} // namespace tarvik_tool
