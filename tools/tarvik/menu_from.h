// tarvik menu FORM --from MENU: a Tarvik control's menu made from one of the form's own
// menus, stored as the design window's OK stores a menu, and the form saved.
#pragma once

#include <iosfwd>
#include <string>

#include "host/program.h"

namespace tarvik_tool {

// Makes `control`'s menu of the menu named `menu` ("mnuFile", "mnuRecent(1)") of `form`, a form
// loaded in design mode from `path`, and saves the form there. Answers the exit code: 0 when
// the form was saved with the new menu; 1, writing nothing, when the menu does not fit the
// list or anything else fails.
int menu_from_form(host::Form& form, host::Control control, const std::string& path, const std::string& menu, std::ostream& out, std::ostream& err);

} // namespace tarvik_tool
