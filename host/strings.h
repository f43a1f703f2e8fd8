// The text of a string handle, copied; nothing when the handle is invalid.
#pragma once

#include <optional>
#include <string>

#include "host/api/control_api.h"

namespace host {

std::optional<std::string> hsz_text(HSZ hsz);
std::optional<std::string> hlstr_bytes(HLSTR hlstr);

} // namespace host
