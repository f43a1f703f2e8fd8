// Reading a control's menu, drawing it as a tree, and linting it.
#include "tools/tarvik/menu_reader.h"

#include <cctype>
#include <cstring>
#include <map>

#include "base/text.h"
#include "control/control_data.h"
#include "control/menu/entry_kind.h"
#include "platform/api/heap.h"
#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

namespace {

// Copies a control's menu block out of the heap into a snapshot, then works on that copy alone:
// one routine draws it as an indented text, another collects warnings about it. The snapshot tells
// the entries the menu has, up to the first empty caption, from the records stored behind them,
// and its count bounds the indexing in both later routines. Names and captions are fixed-size
// fields, so each is cut at its first NUL or at the end of its field.
std::string field_text(const char* field, std::size_t size) { return std::string(field, strnlen(field, size)); }
std::string caption_of(const tarvik::MenuItem& item) { return field_text(item.caption, sizeof item.caption); }
std::string name_of(const tarvik::MenuItem& item) { return field_text(item.name, sizeof item.name); }

} // namespace

// A control with no block yet is no failure: it gives a snapshot with defined false and no
// records. A missing record or a block that cannot be locked is an error.
base::Result<MenuSnapshot> read_menu(host::Control control)
{
    auto* record = static_cast<const tarvik::ControlData*>(VBDerefControl(control.hctl()));
    if (!record)
        return base::Status::error("the control has no record");
    MenuSnapshot menu;
    if (record->menuList == 0)
        return menu;
    auto* items = static_cast<const tarvik::MenuItem*>(win16::GlobalLock(record->menuList));
    if (!items)
        return base::Status::error("the control's menu block is not a valid heap block");
    std::size_t records = win16::GlobalSize(record->menuList) / sizeof(tarvik::MenuItem);
    menu.defined = true;
    bool counting = true;
    // records is unsigned and may be 0, where records - 1 would wrap; hence i + 1 on the left. A
    // block of 4 records gives 0 to 2, and the last one is left out as the terminator.
    for (std::size_t i = 0; i + 1 < records; ++i) {
        // Once counting stops it stays stopped: captions "File", "", "Edit" give a count of 1 but
        // three records.
        if (items[i].caption[0] == 0)
            counting = false;
        if (counting)
            ++menu.count;
        // Stored by value, so the snapshot does not depend on the block after the unlock.
        menu.records.push_back(items[i]);
    }
    win16::GlobalUnlock(record->menuList);
    // Trailing all-blank records (a grown list) are not entries.
    while (!menu.records.empty() && static_cast<int>(menu.records.size()) > menu.count && menu.records.back().caption[0] == 0 && menu.records.back().name[0] == 0)
        menu.records.pop_back();
    // count never exceeds records.size() here, since the trimming stops at the counted entries.
    // menu_tree and lint_menu index by count and need this.
    return menu;
}

std::string menu_tree(const MenuSnapshot& menu)
{
    if (!menu.defined)
        return "Menu = Undefined\n";
    std::string text = "Menu = Defined, " + std::to_string(menu.count) + (menu.count == 1 ? " entry\n" : " entries\n");
    for (int i = 0; i < menu.count; ++i) {
        auto& item = menu.records[static_cast<std::size_t>(i)];
        // A negative level would turn into a huge size_t in the indent below, so it is drawn at
        // the margin and its number is added after the name.
        int level = item.indention > 0 ? item.indention : 0;
        std::string line = (i < 10 ? "   " : i < 100 ? "  "
                                                     : " ")
            + std::to_string(i) + "  " + std::string(static_cast<std::size_t>(level) * 2, ' ') + escaped(caption_of(item));
        // Names line up in one column; a line already 44 or longer gets just the single space that
        // follows.
        if (line.size() < 44)
            line += std::string(44 - line.size(), ' ');
        line += " " + escaped(name_of(item));
        if (item.indention < 0)
            line += "  level " + std::to_string(item.indention);
        if (!item.visible)
            line += "  hidden";
        if (!item.enabled)
            line += "  grayed";
        if (item.checked)
            line += "  checked";
        text += trim_right(line) + "\n";
    }
    return text;
}

// Checks the captions one by one, then groups the entries into menus with a stack and checks each
// menu when it closes, so a submenu's warnings come before those of the menu around it.
std::vector<std::string> lint_menu(const MenuSnapshot& menu)
{
    std::vector<std::string> warnings;
    auto count = static_cast<std::size_t>(menu.count);
    auto label = [&](std::size_t i) { return "entry " + std::to_string(i) + " (\"" + escaped(caption_of(menu.records[i])) + "\")"; };
    // A separator as the menu shows one: a '-' entry that opens no submenu.
    auto is_separator = [&](std::size_t i) {
        // The last counted entry is given no successor, so a record behind the menu's end cannot
        // make a submenu parent of it.
        return tarvik::entry_kind(menu.records[i], i + 1 < count ? &menu.records[i + 1] : nullptr) == tarvik::EntryKind::separator;
    };
    // Each entry's level relative to the menu it stands in: entries of one menu are those of
    // one level between a submenu parent and the next entry of a lower level.
    for (std::size_t i = 0; i < count; ++i) {
        auto& item = menu.records[i];
        std::string caption = caption_of(item);
        // "Save &" is reported, "Save &&" is not, as a doubled '&' stands for the character
        // itself.
        if (!caption.empty() && caption.back() == '&' && (caption.size() < 2 || caption[caption.size() - 2] != '&'))
            warnings.push_back(label(i) + ": the caption ends with a lone '&'");
    }
    // Walk each menu (a run of entries of one level under one parent).
    struct Level {
        int indention;
        std::size_t parent; // index of the submenu parent, or count for the top menu
        std::vector<std::size_t> members;
    };
    auto check_menu = [&](const Level& level) {
        auto& members = level.members;
        if (members.empty())
            return;
        // The top menu's parent is count, which is no entry, so label must not be called with it.
        std::string where = level.parent == count ? "the top menu" : "the submenu of " + label(level.parent);
        if (is_separator(members.front()))
            warnings.push_back(label(members.front()) + ": a separator opens " + where);
        // The size test keeps a lone separator from being reported twice, as opening and as ending
        // the menu.
        if (members.size() > 1 && is_separator(members.back()))
            warnings.push_back(label(members.back()) + ": a separator ends " + where);
        for (std::size_t k = 1; k < members.size(); ++k) {
            if (is_separator(members[k]) && is_separator(members[k - 1]))
                warnings.push_back(label(members[k]) + ": two separators in a row in " + where);
        }
        std::map<char, std::size_t> letters;
        bool any_visible = false;
        for (auto i : members) {
            // A separator counts as visible whatever its flag says.
            any_visible = any_visible || menu.records[i].visible != 0 || is_separator(i);
            char letter = static_cast<char>(std::toupper(static_cast<unsigned char>(base::mnemonic_of(caption_of(menu.records[i])))));
            if (!letter)
                continue;
            // The first entry with a letter keeps it, so a third one with the same letter is also
            // reported against the first. Upper-casing makes "&file" and "&Find" clash.
            auto [it, inserted] = letters.emplace(letter, i);
            if (!inserted)
                warnings.push_back(label(i) + ": the mnemonic '" + std::string(1, letter) + "' is also that of " + label(it->second) + " in " + where);
        }
        if (!any_visible && level.parent != count)
            warnings.push_back(label(level.parent) + ": every entry of its submenu is hidden");
    };
    // The same grouping as the pop-up builder: an entry deeper than the one before it opens
    // a submenu of that one; a submenu ends at the first entry below its own level.
    std::vector<Level> stack;
    for (std::size_t i = 0; i < count; ++i) {
        int indention = menu.records[i].indention;
        if (stack.empty()) {
            stack.push_back({ indention, count, {} });
        } else if (indention > menu.records[i - 1].indention) {
            // A jump of several levels opens one submenu only. With levels 0, 2, 1 the entry at 1
            // closes the submenu at 2 and joins the menu of level 0.
            stack.push_back({ indention, i - 1, {} });
        } else {
            while (stack.size() > 1 && indention < stack.back().indention) {
                check_menu(stack.back());
                stack.pop_back();
            }
            // The first entry's level is the floor, whatever it is: with levels 1, 0 the second
            // entry is reported and the walk stops. The menus still open are checked below.
            if (indention < stack.front().indention) {
                warnings.push_back(label(i) + ": its level is below the first entry's, so the menu ends before it");
                break;
            }
        }
        stack.back().members.push_back(i);
    }
    while (!stack.empty()) {
        check_menu(stack.back());
        stack.pop_back();
    }
    if (menu.records.size() > count) {
        // The extra 1 is the empty-captioned entry itself: three records with a count of 1 leave 1
        // behind it.
        std::size_t behind = menu.records.size() - count - 1;
        if (behind > 0)
            warnings.push_back("entry " + std::to_string(count) + " has an empty caption: the menu ends there, and the " + std::to_string(behind) + " entr" + (behind == 1 ? "y" : "ies") + " behind it are never shown");
    }
    return warnings;
}

} // namespace tarvik_tool
