// What the run-time pop-up shares between its files: the slots of the Click event's
// parameter block.
#pragma once

#include "host/api/control_api.h"
#include "platform/api/window.h"

namespace tarvik {

// The Click event's parameters, in reverse order of "MenuIndex As Integer, MenuCommand As
// String", then the reserved slot.
enum ClickParamSlot : int {
    CLICK_MENUCOMMAND = 0, // HLSTR of the chosen entry's name
    CLICK_MENUINDEX = 1, // pointer to the handler's own int16 copy of the index
    CLICK_RESERVED = 2, // not set by the control
    CLICK_SLOT_COUNT = 3,
};

constexpr std::uint16_t EVENT_CLICK = 0;

} // namespace tarvik
