// Pop-up menus: creating, filling, reading back and destroying them.
#include <algorithm>
#include <unordered_map>

#include "platform/sim/menu_inspect.h"
#include "platform/sim/menu_model.h"
#include "platform/sim/sim.h"

namespace sim::menus {

using namespace win16;

namespace {

constexpr std::uintptr_t FIRST_MENU_HANDLE = 0x0101;
constexpr UINT NO_ITEM = 0xFFFF; // (UINT)-1 on the 16-bit API

// Records are node-based map elements, so a pointer from find_menu stays valid while other menus
// are created or destroyed; it ends when its own menu is erased or the store is reset.
struct MenuStore {
    std::unordered_map<std::uintptr_t, MenuRecord> menus; // live menus by handle value
    std::uintptr_t next_handle = FIRST_MENU_HANDLE; // handles are never reused before a reset
};

MenuStore& store()
{
    // Built on first use, so the hooks and other static initialisers may reach it whatever the
    // order in which source files are initialised.
    static MenuStore s;
    return s;
}

std::uintptr_t handle_value(HMENU menu) { return reinterpret_cast<std::uintptr_t>(menu); }

struct Registration {
    Registration()
    {
        // A reset drops every menu at once and starts the handles again at 0x0101, so a handle
        // kept across a reset can come to name a new menu.
        add_reset_hook([] { store() = MenuStore {}; });
        // Submenus count too: a popup with one attached submenu adds 2.
        add_accounting_hook([](Accounting& a) { a.menus += static_cast<int>(store().menus.size()); });
    }
};
const Registration s_registration;

// True when `ancestor` is `menu` or holds it, through any number of submenu levels. Walks up
// from `menu`, so attaching a built subtree costs its new parent's depth, not the subtree's
// size.
bool holds(HMENU ancestor, HMENU menu, int depth = 0)
{
    // Compared before the lookup, so a menu counts as holding itself and cannot be appended to
    // itself.
    if (menu == ancestor)
        return true;
    const MenuRecord* record = find_menu(menu);
    if (!record || depth > 64)
        return false;
    // One menu may be attached under several parents, so the walk branches over all of them and
    // stops at the first that leads to the ancestor.
    for (HMENU parent : record->parents) {
        if (holds(ancestor, parent, depth + 1))
            return true;
    }
    return false;
}

// An item named the platform's way: by position, or by command identifier searched depth
// first through the submenus.
struct FoundItem {
    MenuRecord* menu = nullptr;
    const MenuEntry* entry = nullptr;
};

// A submenu is searched where it stands, before the entries after it: with a popup holding command
// 5 followed by a direct command 5, the one in the popup is found. A popup item is never matched
// itself; a separator is matched by its id like a command.
FoundItem find_by_command(HMENU menu, UINT id, int depth = 0)
{
    MenuRecord* record = find_menu(menu);
    if (!record || depth > 64)
        return {};
    for (const MenuEntry& entry : record->entries) {
        if (entry.submenu) {
            if (auto found = find_by_command(entry.submenu, id, depth + 1); found.entry)
                return found;
        } else if (entry.id == id) {
            // The entry pointer leads into the record's vector, so it must not be kept across an
            // AppendMenu to that menu or its destruction.
            return { record, &entry };
        }
    }
    return {};
}

FoundItem find_item(HMENU menu, UINT item, UINT flags)
{
    if (flags & MF_BYPOSITION) {
        MenuRecord* record = find_menu(menu);
        // The position is unsigned, so -1 passed as UINT becomes a huge number and fails this same
        // test.
        if (!record || item >= record->entries.size())
            return {};
        return { record, &record->entries[item] };
    }
    return find_by_command(menu, item);
}

const MenuEntry* entry_at(HMENU menu, int position)
{
    MenuRecord* record = find_menu(menu);
    if (!record || position < 0 || static_cast<std::size_t>(position) >= record->entries.size())
        return nullptr;
    return &record->entries[static_cast<std::size_t>(position)];
}

void destroy(HMENU menu)
{
    auto& menus = store().menus;
    auto it = menus.find(handle_value(menu));
    if (it == menus.end())
        return;
    // The entries are moved out and the record erased before the recursion, so no iterator or
    // reference into the map is held while the nested calls erase from it. A submenu attached
    // twice is no longer found the second time, and that call returns at once.
    std::vector<MenuEntry> entries = std::move(it->second.entries);
    menus.erase(it);
    // Submenus attached to a menu go with it (PlatformCallsTest.MenusReadBack).
    for (const MenuEntry& entry : entries) {
        if (entry.submenu)
            destroy(entry.submenu);
    }
}

} // namespace

MenuRecord* find_menu(HMENU menu)
{
    auto& menus = store().menus;
    auto it = menus.find(handle_value(menu));
    return it == menus.end() ? nullptr : &it->second;
}

} // namespace sim::menus

namespace win16 {

using namespace sim::menus;

HMENU CreatePopupMenu()
{
    // Asked before a handle is taken, so a failed creation leaves the store and the next handle
    // value unchanged.
    if (sim::should_fail(sim::Resource::menu))
        return nullptr;
    auto& s = store();
    const std::uintptr_t value = s.next_handle++;
    s.menus.emplace(value, MenuRecord {});
    // The handle is only a number in pointer form; it is looked up in the store and never
    // dereferenced.
    return reinterpret_cast<HMENU>(value);
}

BOOL AppendMenu(HMENU menu, UINT flags, UINT_PTR id_or_submenu, const char* text)
{
    MenuRecord* record = find_menu(menu);
    if (!record)
        return FALSE;
    MenuEntry entry;
    // MF_BYPOSITION says how an item is addressed and is no state of the item, so it is not stored
    // and GetMenuState does not report it.
    entry.flags = static_cast<UINT>(flags & ~MF_BYPOSITION);
    if (flags & MF_POPUP) {
        HMENU submenu = reinterpret_cast<HMENU>(id_or_submenu);
        // A popup item needs a live menu that does not contain this one.
        MenuRecord* attached = find_menu(submenu);
        // If A already holds B, appending A to B walks from B up to A and is refused. read_items
        // recurses without a depth limit and relies on there being no such loop. The test comes
        // before either record is changed, so a refusal leaves both menus as they were.
        if (!attached || holds(submenu, menu))
            return FALSE;
        attached->parents.push_back(menu);
        entry.submenu = submenu;
        entry.id = NO_ITEM;
    } else {
        entry.id = static_cast<UINT>(id_or_submenu);
    }
    // A separator drops any text passed with it; a null text leaves the caption empty.
    if (!(flags & MF_SEPARATOR) && text)
        entry.text = text;
    record->entries.push_back(std::move(entry));
    return TRUE;
}

BOOL DestroyMenu(HMENU menu)
{
    if (!find_menu(menu))
        return FALSE;
    destroy(menu);
    return TRUE;
}

BOOL IsMenu(HMENU menu) { return find_menu(menu) ? TRUE : FALSE; }

int GetMenuItemCount(HMENU menu)
{
    const MenuRecord* record = find_menu(menu);
    return record ? static_cast<int>(record->entries.size()) : -1;
}

UINT GetMenuItemID(HMENU menu, int position)
{
    const MenuEntry* entry = entry_at(menu, position);
    // A popup item gives the same 0xFFFF as a bad position or a dead menu; GetSubMenu tells the
    // popup item apart.
    if (!entry || entry->submenu)
        return NO_ITEM;
    return entry->id;
}

UINT GetMenuState(HMENU menu, UINT item, UINT flags)
{
    const FoundItem found = find_item(menu, item, flags);
    if (!found.entry)
        return NO_ITEM;
    const MenuEntry& entry = *found.entry;
    if (entry.submenu) {
        // The high byte holds the submenu's item count (PlatformCallsTest.MenusReadBack).
        const int count = GetMenuItemCount(entry.submenu);
        // A popup with three items and flags 0x10 reads 0x0310. The count keeps its low eight
        // bits, so 256 items read as 0. A submenu destroyed on its own leaves its handle in the
        // entry; its count of -1 is taken as 0.
        return static_cast<UINT>(((count < 0 ? 0 : count) & 0xFF) << 8 | (entry.flags & 0xFF));
    }
    // A separator reads back grayed and disabled as well (PlatformCallsTest.MenusReadBack).
    if (entry.flags & MF_SEPARATOR)
        return entry.flags | MF_GRAYED | MF_DISABLED;
    return entry.flags;
}

int GetMenuString(HMENU menu, UINT item, char* buffer, int max_count, UINT flags)
{
    const FoundItem found = find_item(menu, item, flags);
    // Emptied before the item is checked, so a caller that ignores the result still finds a
    // terminated string when there is no such item.
    if (buffer && max_count > 0)
        buffer[0] = '\0';
    if (!found.entry)
        return 0;
    const std::string& text = found.entry->text;
    // Without a buffer or room the answer is the full caption length, not counting the terminator,
    // so a caller can size its buffer first.
    if (!buffer || max_count <= 0)
        return static_cast<int>(text.size());
    // One place is kept for the terminator, which std::string::copy does not write: "Save" with
    // max_count 3 gives "Sa" and answers 2.
    const std::size_t copied = std::min(text.size(), static_cast<std::size_t>(max_count - 1));
    text.copy(buffer, copied);
    buffer[copied] = '\0';
    return static_cast<int>(copied);
}

HMENU GetSubMenu(HMENU menu, int position)
{
    const MenuEntry* entry = entry_at(menu, position);
    return entry ? entry->submenu : nullptr;
}

} // namespace win16

namespace sim {

namespace {

std::vector<MenuTreeItem> read_items(win16::HMENU menu)
{
    std::vector<MenuTreeItem> items;
    const menus::MenuRecord* record = menus::find_menu(menu);
    if (!record)
        return items;
    // The tree is a copy and stays readable after the menus change or go. A popup item whose
    // submenu has been destroyed reads back with no items below it.
    for (const menus::MenuEntry& entry : record->entries)
        items.push_back(MenuTreeItem { entry.flags, entry.id, entry.text, entry.submenu ? read_items(entry.submenu) : std::vector<MenuTreeItem> {} });
    return items;
}

void describe_items(const std::vector<MenuTreeItem>& items, int depth, std::string& text)
{
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuTreeItem& item = items[i];
        text += std::string(static_cast<std::size_t>(depth) * 2, ' ') + "#" + std::to_string(i);
        if (item.flags & win16::MF_SEPARATOR) {
            text += " separator\n";
            continue;
        }
        text += " \"" + item.text + "\"";
        // A popup item's id is just the 0xFFFF filler, so the word popup is written in its place.
        text += (item.flags & win16::MF_POPUP) ? " popup" : " id=" + std::to_string(item.id);
        if (item.flags & win16::MF_GRAYED)
            text += " grayed";
        if (item.flags & win16::MF_DISABLED)
            text += " disabled";
        if (item.flags & win16::MF_CHECKED)
            text += " checked";
        text += "\n";
        describe_items(item.submenu, depth + 1, text);
    }
}

} // namespace

std::optional<MenuTree> read_menu(win16::HMENU menu)
{
    // Checked apart from read_items, which gives an empty list both for a dead handle and for a
    // live menu without entries; only the dead handle answers nullopt here.
    if (!menus::find_menu(menu))
        return std::nullopt;
    return MenuTree { read_items(menu) };
}

std::string describe(const MenuTree& tree)
{
    std::string text;
    describe_items(tree.items, 0, text);
    return text;
}

} // namespace sim
