// MenuItemList blocks: access, the count rule and resizing.
#include "control/menu/menu_list.h"

#include <algorithm>
#include <cstring>

#include "platform/api/heap.h"

namespace tarvik {

// Heap blocks of menu entries are allocated, measured and counted here, with one zeroed record
// closing each new list. Capacity is derived from the block's heap size, and the bounded count
// relies on it. Resizing combines these steps: a fresh zeroed block, then a copy of the old
// leading entries.
MenuItem* menu_list(win16::HGLOBAL block)
{
    if (block == 0)
        return nullptr;
    return static_cast<MenuItem*>(win16::GlobalLock(block));
}

MenuBlock menu_block(win16::HGLOBAL block)
{
    MenuItem* items = menu_list(block);
    if (items == nullptr)
        return {};
    // Division drops bytes that do not fill a record: 294 bytes give 3 records, so capacity 2.
    int records = static_cast<int>(win16::GlobalSize(block) / sizeof(MenuItem));
    return { items, std::max(records - 1, 0) };
}

std::int16_t count_in_block(const MenuBlock& block)
{
    int count = 0;
    // Capacity is tested first, so a block without records is never dereferenced.
    while (count < block.capacity && block.items[count].caption[0] != '\0')
        ++count;
    return static_cast<std::int16_t>(count);
}

// Reads up to the first empty caption: every list ends with its terminating record.
std::int16_t count_items(const MenuItem* list)
{
    if (list == nullptr)
        return 0;
    std::int16_t count = 0;
    while (list[count].caption[0] != '\0')
        ++count;
    return count;
}

win16::HGLOBAL allocate_menu_list(int n, ListFill fill)
{
    if (n < 1 || n > MAX_MENU_ITEMS)
        return 0;
    const win16::DWORD bytes = static_cast<win16::DWORD>(n + 1) * sizeof(MenuItem);
    win16::HGLOBAL block = win16::GlobalAlloc(win16::GMEM_FIXED, bytes);
    if (block == 0)
        return 0;
    void* memory = win16::GlobalLock(block);
    // The caller receives only 0, so the block must be freed here or its handle is lost.
    if (memory == nullptr) {
        win16::GlobalFree(block);
        return 0;
    }
    if (fill == ListFill::all_zero)
        std::memset(memory, 0, bytes);
    else
        std::memset(static_cast<MenuItem*>(memory) + n, 0, sizeof(MenuItem));
    return block;
}

win16::HGLOBAL resized_menu_list(win16::HGLOBAL old_block, int n)
{
    win16::HGLOBAL block = allocate_menu_list(n);
    if (block == 0)
        return 0;
    const MenuBlock old = menu_block(old_block);
    // Shrinking 5 entries to 3 copies records 0 to 2; record 3 stays zero and ends the list.
    const int kept = std::min<int>(count_in_block(old), n);
    if (kept > 0)
        std::memcpy(menu_list(block), old.items, static_cast<std::size_t>(kept) * sizeof(MenuItem));
    return block;
}

} // namespace tarvik
