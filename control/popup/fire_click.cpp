// Raises Click for the entry chosen in the pop-up, checked against the list as it stands now.
#include <cstring>

#include "control/tarvik.h"
#include "control/popup/popup.h"

namespace tarvik {

using namespace win16;

void TARVIK::FIRECLICK(std::uint16_t index)
{
    const MenuItem* list = menu_list(data.menuList);
    const int count = list ? COUNTITEMS(list) : 0;
    if (index >= count)
        return;

    // The event code may change or remove the list and reload the working copy: the name,
    // the index and the handle are copied out before the event fires.
    const HCTL control = hctl;
    const char* name = list[index].name;
    const auto length = static_cast<std::uint16_t>(strnlen(name, MENU_NAME_SIZE));
    const HLSTR command = VBCreateHlstr(name, length);
    if (!command)
        return; // no string, no event: the program never sees a half-made Click
    std::int16_t menu_index = static_cast<std::int16_t>(index);

    EVENTSLOT params[CLICK_SLOT_COUNT] {};
    params[CLICK_MENUCOMMAND] = command;
    params[CLICK_MENUINDEX] = reinterpret_cast<EVENTSLOT>(&menu_index);
    VBFireEvent(control, EVENT_CLICK, params);
    VBDestroyHlstr(command);
}

} // namespace tarvik
