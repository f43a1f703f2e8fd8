// Menu list block invariants.
#include "tests/fuzz/menu_block_check.h"

#include <algorithm>
#include <cstring>

#include "platform/api/heap.h"
#include "tests/fuzz/fuzz_check.h"

namespace fuzz {

// Turns a list block into a value that can be compared, and checks the block on the way.
// check_list_block copies the records out while the block is locked, and its checks build on each
// other: first the size, then the terminator, then the walk that counts entries. Both comparisons
// work on such copies, so an image taken before a step stays usable after the block changes.
bool ListImage::operator==(const ListImage& other) const
{
    return defined == other.defined && count == other.count && records.size() == other.records.size()
        && (records.empty() || std::memcmp(records.data(), other.records.data(), records.size() * sizeof(tarvik::MenuItem)) == 0);
}

ListImage check_list_block(std::uint32_t handle, const char* where)
{
    ListImage image;
    if (handle == 0)
        return image;
    image.defined = true;
    const win16::DWORD bytes = win16::GlobalSize(handle);
    FUZZ_CHECK(bytes > 0, "%s: menuList 0x%08X names no live heap block", where, handle);
    FUZZ_CHECK(bytes % sizeof(tarvik::MenuItem) == 0, "%s: a block of %u bytes is not whole 98-byte records", where, bytes);
    const std::size_t records = bytes / sizeof(tarvik::MenuItem);
    // The one record above the entry limit is the terminator: 667 entries make 668 records.
    FUZZ_CHECK(records >= 1 && records <= tarvik::MAX_MENU_ITEMS + 1, "%s: expected 1 to 668 records, found %zu", where, records);
    const auto* items = static_cast<const tarvik::MenuItem*>(win16::GlobalLock(handle));
    FUZZ_CHECK(items != nullptr, "%s: the block cannot be locked", where);
    image.records.assign(items, items + records);
    win16::GlobalUnlock(handle);

    const auto* last = reinterpret_cast<const unsigned char*>(&image.records.back());
    const bool zero = std::all_of(last, last + sizeof(tarvik::MenuItem), [](unsigned char b) { return b == 0; });
    FUZZ_CHECK(zero, "%s: the last of %zu records is not all zero", where, records);
    // The walk has no bound of its own; the all-zero last record checked above is what stops it.
    // It ends at the first empty caption, so captions "A", "", "B" and the terminator give 4
    // records but a count of 1.
    while (image.records[static_cast<std::size_t>(image.count)].caption[0] != '\0')
        ++image.count;
    FUZZ_CHECK(image.count <= tarvik::MAX_MENU_ITEMS, "%s: count %d above 667", where, image.count);
    return image;
}

bool same_entries(const ListImage& a, const ListImage& b, int count)
{
    if (static_cast<int>(a.records.size()) < count || static_cast<int>(b.records.size()) < count)
        return false;
    return count == 0 || std::memcmp(a.records.data(), b.records.data(), static_cast<std::size_t>(count) * sizeof(tarvik::MenuItem)) == 0;
}

} // namespace fuzz
