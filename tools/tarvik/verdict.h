// The design dialog's verdict on a control's menu: what pressing OK would say, found by
// opening the real design window, pressing OK and cancelling.
#pragma once

#include <optional>
#include <string>

#include "base/result.h"
#include "host/program.h"

namespace tarvik_tool {

struct Verdict {
    bool passes = false;
    std::string message; // the message box's text when it does not pass
    int failing_line = -1; // the line the dialog selected with the message
};

base::Result<Verdict> design_verdict(host::Control control);

} // namespace tarvik_tool
