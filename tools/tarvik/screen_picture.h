// The `--png FILE` option, the design action and the scenario statement `png FILE`: the
// sim's screen written as a PNG picture.
#pragma once

#include <ostream>
#include <string>

#include "platform/sim/menu_inspect.h"

namespace tarvik_tool {

// The screen as it is now (the open dialog, open menus); false with a message on `err`.
bool save_screen(const std::string& path, std::ostream& err);
// The screen with the menus a finished TrackPopupMenu had open just before it closed.
bool save_screen(const sim::TrackRecord& track, const std::string& path, std::ostream& err);

} // namespace tarvik_tool
