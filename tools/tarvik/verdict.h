// The design dialog's verdict on a control's menu: what pressing OK would say, found by
// opening the real design window, pressing OK and cancelling.
#pragma once

#include <optional>
#include <string>

#include "host/program.h"

namespace tarvik_tool {

struct Verdict {
    bool passes = false;
    std::string message;  // the message box's text when it does not pass
    int failing_line = -1;  // the line the dialog selected with the message
};

std::optional<Verdict> design_verdict(host::Control control, std::string* error);

} // namespace tarvik_tool
