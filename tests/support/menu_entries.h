// Menu entries as tests write them, and the records and list blocks made of them.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/menu/menu_item.h"
#include "platform/api/heap.h"

namespace support {

// One entry, its fields in the order of the record. The flags are int16 as the record keeps
// them, so a test may store any value; rows that set flags name them with designated
// initialisers: {.indention = 1, .caption = "&Save", .name = "mnuSave", .checked = 1}.
struct Entry {
    std::int16_t indention = 0;
    std::string caption {}; // empty ends the list
    std::string name {};
    std::int16_t visible = 1;
    std::int16_t enabled = 1;
    std::int16_t checked = 0;
    bool operator==(const Entry&) const = default;
};

// For failure messages: {level "caption" "name" vec} per entry, '-' for a flag that is 0.
inline std::string describe(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries) {
        text += "{" + std::to_string(e.indention) + " \"" + e.caption + "\" \"" + e.name + "\" " + (e.visible ? "v" : "-")
            + (e.enabled ? "e" : "-") + (e.checked ? "c" : "-") + "} ";
    }
    return text.empty() ? "(none)" : text;
}

// The record of an entry; a text too long for its field is cut, its terminator kept.
inline tarvik::MenuItem item_of(const Entry& entry)
{
    tarvik::MenuItem item {};
    item.indention = entry.indention;
    std::snprintf(item.caption, sizeof item.caption, "%s", entry.caption.c_str());
    std::snprintf(item.name, sizeof item.name, "%s", entry.name.c_str());
    item.visible = entry.visible;
    item.enabled = entry.enabled;
    item.checked = entry.checked;
    return item;
}

// The records a list of these entries holds: one each, then the all-zero terminator.
inline std::vector<tarvik::MenuItem> records_of(const std::vector<Entry>& entries)
{
    std::vector<tarvik::MenuItem> records;
    for (const Entry& entry : entries)
        records.push_back(item_of(entry));
    records.push_back(tarvik::MenuItem {});
    return records;
}

// A list block of records.size() + 1 records: these, then the all-zero terminator, as a
// loaded form gives one; 0 for no records or when the heap refuses the block. The caller
// frees it (or hands it to a control).
inline win16::HGLOBAL make_block(const std::vector<tarvik::MenuItem>& records)
{
    if (records.empty())
        return 0;
    const auto bytes = static_cast<win16::DWORD>((records.size() + 1) * sizeof(tarvik::MenuItem));
    const win16::HGLOBAL block = win16::GlobalAlloc(win16::GMEM_FIXED, bytes);
    if (block == 0)
        return 0;
    auto* items = static_cast<tarvik::MenuItem*>(win16::GlobalLock(block));
    if (items == nullptr) {
        win16::GlobalFree(block);
        return 0;
    }
    for (std::size_t i = 0; i < records.size(); ++i)
        items[i] = records[i];
    items[records.size()] = tarvik::MenuItem {};
    win16::GlobalUnlock(block);
    return block;
}

// A list block holding the entries (make_block of their records); 0 for no entries.
inline win16::HGLOBAL make_list(const std::vector<Entry>& entries)
{
    std::vector<tarvik::MenuItem> records;
    for (const Entry& entry : entries)
        records.push_back(item_of(entry));
    return make_block(records);
}

// The entries of a list block up to its first empty caption, never past the block's end.
inline std::vector<Entry> entries_of(win16::HGLOBAL block)
{
    std::vector<Entry> entries;
    if (block == 0)
        return entries;
    const auto* items = static_cast<const tarvik::MenuItem*>(win16::GlobalLock(block));
    const std::size_t capacity = win16::GlobalSize(block) / sizeof(tarvik::MenuItem);
    for (std::size_t i = 0; items != nullptr && i < capacity && items[i].caption[0] != '\0'; ++i) {
        const tarvik::MenuItem& item = items[i];
        entries.push_back({ item.indention, std::string(item.caption, strnlen(item.caption, sizeof item.caption)),
            std::string(item.name, strnlen(item.name, sizeof item.name)), item.visible, item.enabled, item.checked });
    }
    if (items != nullptr)
        win16::GlobalUnlock(block);
    return entries;
}

} // namespace support
