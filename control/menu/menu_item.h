// MenuItem, one 98-byte menu entry, and the MenuItemList block: n + 1 records in one heap
// block whose last record is all zero.
#pragma once

#include <cstddef>
#include <cstdint>

#include "platform/api/types.h"

namespace tarvik {

constexpr int MENU_CAPTION_SIZE = 50; // 49 characters and the terminator
constexpr int MENU_NAME_SIZE = 40; // 39 characters and the terminator
constexpr int MAX_MENU_ITEMS = 667; // (667 + 1) * 98 bytes fit in 65,535
// The deepest level the design window's list shows and its Indent makes (90 dashes of display
// text); the record itself takes any int16.
constexpr int MAX_MENU_LEVEL = 30;

struct MenuItem {
    std::int16_t indention; // nesting level; 0 is the top level
    char caption[MENU_CAPTION_SIZE]; // empty ends the list
    char name[MENU_NAME_SIZE]; // reported as MenuCommand, matched by CurrentMenu
    std::int16_t visible; // 1 shown, 0 left out; any non-zero reads as set
    std::int16_t enabled; // 1 enabled, 0 grayed
    std::int16_t checked; // 1 checked, 0 not
};

static_assert(sizeof(MenuItem) == 98);
static_assert(offsetof(MenuItem, indention) == 0);
static_assert(offsetof(MenuItem, caption) == 2);
static_assert(offsetof(MenuItem, name) == 52);
static_assert(offsetof(MenuItem, visible) == 92);
static_assert(offsetof(MenuItem, enabled) == 94);
static_assert(offsetof(MenuItem, checked) == 96);
static_assert((MAX_MENU_ITEMS + 1) * sizeof(MenuItem) <= 65535);

// The records of a list block, or null for 0 or an invalid handle.
MenuItem* menu_list(win16::HGLOBAL block);

} // namespace tarvik
