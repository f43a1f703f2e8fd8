// The working copy's list: LOADDATA and STOREDATA, run around every message with a row,
// are inline in tarvik.h.
#include "control/tarvik.h"

namespace tarvik {

void TARVIK::FREEMENULIST()
{
    if (data.menuList != 0)
        win16::GlobalFree(data.menuList);
    data.menuList = 0;
}

} // namespace tarvik
