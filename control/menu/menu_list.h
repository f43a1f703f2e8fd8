// The list block of one instance: its records, how many of them lie before the terminating
// record, and resizing.
#pragma once

#include <cstdint>

#include "control/menu/menu_item.h"

namespace tarvik {

// The records of a list block and the number of records before its terminating one (the
// entries the block can hold). A null or invalid handle gives no records and capacity 0.
struct MenuBlock {
    MenuItem* items = nullptr;
    int capacity = 0;
};
MenuBlock menu_block(win16::HGLOBAL block);

// The count rule, bounded by the block: leading records with a non-empty caption.
std::int16_t count_in_block(const MenuBlock& block);

// The entries of a list up to its first empty caption (0 for no list). Unbounded: the
// caller vouches that the list ends with its terminating record.
std::int16_t count_items(const MenuItem* list);

// What a new block holds: every record zeroed, or only the terminating one, for a caller
// that writes the n entries itself straight away.
enum class ListFill { all_zero,
    terminator_only };

// A new block for n entries (n + 1 records); 0 when it cannot be allocated or n is outside
// 1 to MAX_MENU_ITEMS.
win16::HGLOBAL allocate_menu_list(int n, ListFill fill = ListFill::all_zero);

// A new block of n entries holding the first min(count, n) entries of the old list byte for
// byte, the rest zero; 0 when it cannot be allocated. The old block is left to the caller.
win16::HGLOBAL resized_menu_list(win16::HGLOBAL old_block, int n);

} // namespace tarvik
