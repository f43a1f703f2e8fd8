// Property indices: the positions of the control's properties in its property list. The
// model's table lists the properties in this order; the handlers switch on these.
#pragma once

#include <cstdint>

namespace tarvik {

enum PropertyIndex : std::uint16_t {
    PROP_MENU = 9,
    PROP_ACTION = 10,
    PROP_MENUX = 11,
    PROP_MENUY = 12,
    PROP_MENUHWND = 13,
    PROP_MENUALIGNMENT = 14,
    PROP_MOUSEBUTTON = 15,
    PROP_USECLICKREGION = 16,
    PROP_CLICKLEFT = 17,
    PROP_CLICKTOP = 18,
    PROP_CLICKRIGHT = 19,
    PROP_CLICKBOTTOM = 20,
    PROP_MENUITEMS = 21,
    PROP_MENUINDEX = 22,
    PROP_CURRENTMENU = 23,
    PROP_MENUCAPTION = 24,
    PROP_MENUNAME = 25,
    PROP_MENUENABLED = 26,
    PROP_MENUVISIBLE = 27,
    PROP_MENUCHECKED = 28,
    PROP_MENUINDENTION = 29,
};

} // namespace tarvik
