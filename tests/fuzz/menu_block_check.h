// The invariants of a menu list block, checked on whatever a fuzz input made of it.
#pragma once

#include <cstdint>
#include <vector>

#include "control/menu/menu_item.h"

namespace fuzz {

// A list block as its records: empty for the handle 0.
struct ListImage {
    bool defined = false; // the handle was not 0
    std::vector<tarvik::MenuItem> records; // every record of the block, the terminator included
    int count = 0; // leading records with a non-empty caption
    bool operator==(const ListImage& other) const;
};

// Checks the block a record's menuList names and answers its image: 0, or a live heap block
// of whole 98-byte records, 1 to 668 of them, whose last record is all zero, so that a walk
// to the first empty caption stops inside the block and counts at most 667 entries. `where`
// names the control in the message of a broken invariant.
ListImage check_list_block(std::uint32_t handle, const char* where);

// The first `count` records of two images agree byte for byte.
bool same_entries(const ListImage& a, const ListImage& b, int count);

} // namespace fuzz
