// The design window's controls by the names a key file or a scenario uses for them
// (press Indent, press List#3), and the names shown in a rendering of the window.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace tarvik_tool {

struct DialogControlName {
    int id;
    const char* name;
};

// Every named control, in the window's order.
const std::vector<DialogControlName>& design_control_names();

// The id text the window system's scripted user takes for a press target: a control's name
// (any case), optionally with "#n" for a list line, becomes "1001" or "1010#3"; anything else
// (a caption, an id, a message-box button) comes back unchanged.
std::string press_target(std::string_view word);

// The name of the control with that id, or nothing.
std::optional<std::string> design_control_name(int id);

// A rendering of the design window with each named control's name after its id:
// "  owner-drawn 1001 \"Button\"" becomes "  owner-drawn 1001 Indent \"Button\"".
std::string with_control_names(const std::string& rendering);

} // namespace tarvik_tool
