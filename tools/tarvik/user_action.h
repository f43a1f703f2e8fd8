// The scripted user's actions as scripts write them (after the word "user" in a scenario,
// or one a line in a key file of `tarvik design`):
//   pick "File/Save As" | pick #2/#0 | dismiss | click X Y [right] | move X Y | wait MS | key NAME |
//   type "text" | press "&Next" | press 1008 | answer OK|Cancel|Yes|No|Abort|Retry|Ignore
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/result.h"
#include "platform/sim/input.h"

namespace tarvik_tool {

base::Result<sim::Action> parse_user_action(std::string_view text);
// Several actions separated by ':' (outside quoted text): "key Down : type \"a:b\" : dismiss".
// The error names the action that is wrong, counted from 1.
base::Result<std::vector<sim::Action>> parse_user_actions(std::string_view text);

} // namespace tarvik_tool
