// The working copy: the record of the instance being served, loaded at the start of every
// message and written back at its end when a handler changed it.
#include <cstring>

#include "control/tarvik.h"

namespace tarvik {

// Without a record for the instance the copy is cleared, so that nothing can act on the
// values of the instance served before.
void TARVIK::LOADDATA(HCTL instance)
{
    hctl = instance;
    const void* record = VBDerefControl(instance);
    loaded = record != nullptr;
    if (loaded)
        std::memcpy(&data, record, sizeof(ControlData));
    else
        data = ControlData {};
    dirty = 0;
}

void TARVIK::STOREDATA()
{
    if (!dirty)
        return;
    dirty = 0;
    void* record = VBDerefControl(hctl);
    if (record != nullptr)
        std::memcpy(record, &data, sizeof(ControlData));
}

void TARVIK::FREEMENULIST()
{
    if (data.menuList != 0)
        win16::GlobalFree(data.menuList);
    data.menuList = 0;
}

} // namespace tarvik
