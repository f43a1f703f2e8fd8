// Text helpers for the names of controls, properties and classes.
#pragma once

#include <string>
#include <string_view>

namespace host {

bool is_identifier(std::string_view text);

} // namespace host
