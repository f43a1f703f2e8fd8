// Text helpers for the names of controls, properties and classes.
#pragma once

#include <string>
#include <string_view>

namespace host {

std::string lower(std::string_view text);
bool same_name(std::string_view a, std::string_view b);  // case-insensitive
bool is_identifier(std::string_view text);

} // namespace host
