// The Menu property: its record in the form file (an int16 count, then that many 98-byte
// entries), its text in the property window, and the offer of its editor.
#include <cstring>

#include "control/tarvik.h"
#include "control/menu/menu_list.h"

namespace tarvik {

namespace {

// The count, then the entries of the list before the first empty caption.
[[gnu::noinline]] win16::LONG save_menu(win16::HGLOBAL list, HFORMFILE file)
{
    const MenuBlock block = menu_block(list);
    const std::int16_t count = count_in_block(block);
    if (ERR error = VBWriteFormFile(file, &count, sizeof count))
        return error;
    if (count > 0) {
        const auto bytes = static_cast<std::uint16_t>(count * sizeof(MenuItem));
        if (ERR error = VBWriteFormFile(file, block.items, bytes))
            return error;
    }
    return 0;
}

} // namespace

// Writes the count, then the entries before the first empty caption. A failed write is
// answered with the host's error, so that the host does not take a cut record for a whole one.
win16::LONG TARVIK::SAVEPROPERTY(std::uint16_t index, HFORMFILE file)
{
    if (index != PROP_MENU)
        return NOT_HANDLED;
    if (data.menuList == 0) { // most have none: the count alone
        static constexpr std::int16_t none = 0;
        return VBWriteFormFile(file, &none, sizeof none);
    }
    return save_menu(data.menuList, file);
}

// Reads the record back into a new block. A count the block cannot hold, or a record that
// ends early, is refused with an error and the instance keeps the list it had.
win16::LONG TARVIK::LOADPROPERTY(std::uint16_t index, HFORMFILE file)
{
    if (index != PROP_MENU)
        return NOT_HANDLED;
    std::int16_t count = 0;
    if (VBReadFormFile(file, &count, sizeof count) != 0)
        return ERR_INVALID_PROPERTY_VALUE;
    if (count == 0)
        return 0;
    if (count < 0 || count > MAX_MENU_ITEMS)
        return ERR_INVALID_PROPERTY_VALUE;
    // The read below writes every entry; only the terminating record is zeroed here.
    win16::HGLOBAL block = allocate_menu_list(count, ListFill::terminator_only);
    if (block == 0)
        return 0;
    const auto bytes = static_cast<std::uint16_t>(count * sizeof(MenuItem));
    if (VBReadFormFile(file, menu_list(block), bytes) != 0) {
        win16::GlobalFree(block);
        return ERR_INVALID_PROPERTY_VALUE;
    }
    FREEMENULIST();
    data.menuList = block;
    dirty = 1;
    return 0;
}

// The test is on the list reference alone: an allocated list of no entries is "Defined".
win16::LONG TARVIK::GETPROPERTYHSZ(std::uint16_t index, win16::LPARAM slot)
{
    if (index != PROP_MENU)
        return NOT_HANDLED;
    const HSZ text = VBCreateHsz(win16::HIWORD(hctl), data.menuList != 0 ? "Defined" : "Undefined");
    std::memcpy(reinterpret_cast<void*>(slot), &text, sizeof text);
    return 0;
}

// Only the Menu property has an editor (the design dialog).
win16::LONG TARVIK::QUERYPROPEDITOR(std::uint16_t index) { return index == PROP_MENU ? 0 : NOT_HANDLED; }

} // namespace tarvik
