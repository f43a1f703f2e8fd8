// A form's own menu as Tarvik menu entries.
#include "tools/tarvik/native_menu.h"

#include <cstring>
#include <optional>
#include <string>
#include <utility>

#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

namespace {

// Turns one menu of a form into a flat list of entries. The form's text is parsed again for its
// menu blocks, those at every depth are gathered, and one is picked as the root by name and index.
// The Flattener then walks the blocks below the root depth first and makes one entry of each menu
// block, with its depth as the level; the root gives no entry itself. Lengths are checked before a
// text is copied into its field, and the first failure ends the walk, so the caller gets the whole
// list or an error.
bool is_menu(const host::FormBlock& block) { return equal_ignoring_case(block.short_class(), "Menu"); }

// "mnuRecent(1)" -> "mnuRecent" and 1; "mnuFile" -> itself and no index.
struct MenuName {
    // A view into the text given to split_index, which must outlive it.
    std::string_view name;
    std::optional<int> index;
};
// Text that does not end in a number in parentheses is kept whole as the name, so "mnuRecent(x)"
// is looked up as it stands.
MenuName split_index(std::string_view text)
{
    std::size_t open = text.find('(');
    if (open == std::string_view::npos || !text.ends_with(')'))
        return { text, std::nullopt };
    // For "mnuRecent(1)" open is 9 and the size 12, which leaves 12 - 9 - 2 = 1 character. The
    // closing parenthesis comes after the opening one, so the length cannot wrap.
    auto index = parse_int(text.substr(open + 1, text.size() - open - 2));
    if (!index)
        return { text, std::nullopt };
    return { text.substr(0, open), index };
}

// An entry's name: an element of a control array is told from its brothers by its index.
std::string entry_name(const host::FormBlock& block)
{
    std::string name(block.name);
    if (auto index = block.index())
        name += "(" + std::to_string(*index) + ")";
    return name;
}

// Goes down into blocks of other classes too, and puts a menu before its items. The pointers lead
// into the form's own tree, which must stay alive and unchanged while they are used.
void every_menu(const host::FormBlock& block, std::vector<const host::FormBlock*>& out)
{
    for (const host::FormBlock& child : block.blocks) {
        if (is_menu(child))
            out.push_back(&child);
        every_menu(child, out);
    }
}

// Used once for each root: add_items at level 0, then take, which moves the list out. After a
// failed add_items the entries gathered so far are incomplete and must be dropped.
class Flattener {
public:
    Flattener(std::string_view file_name, std::string root)
        : m_file_name(file_name)
        , m_root(std::move(root))
    {
    }

    // A block's entry goes in before those of its items, because the list shows nesting by order
    // and level alone. Items Open, Recent with A and B inside, and Exit come out at levels 0, 0,
    // 1, 1, 0. A block that is no menu is skipped with all it contains.
    base::Status add_items(const host::FormBlock& parent, int level)
    {
        for (const host::FormBlock& block : parent.blocks) {
            if (!is_menu(block))
                continue;
            if (auto status = add(block, level); !status)
                return status;
            if (auto status = add_items(block, level + 1); !status)
                return status;
        }
        return base::Status::success();
    }

    std::vector<NativeEntry> take() { return std::move(m_entries); }

private:
    base::Status refuse(int line, const std::string& what) const
    {
        return base::Status::error(std::string(m_file_name) + ":" + std::to_string(line) + ": " + what);
    }

    base::Status add(const host::FormBlock& block, int level)
    {
        const std::string name = entry_name(block);
        const std::string menu = "menu " + name + ": ";
        // Tested before the entry is added, so a list of exactly MAX_MENU_ITEMS passes and the
        // message numbers the entry that would be one too many.
        if (m_entries.size() >= static_cast<std::size_t>(tarvik::MAX_MENU_ITEMS))
            return refuse(block.line, menu + "it would be entry " + std::to_string(m_entries.size() + 1) + " of " + m_root + "; a menu holds at most " + std::to_string(tarvik::MAX_MENU_ITEMS) + " entries");
        if (level > tarvik::MAX_MENU_LEVEL)
            return refuse(block.line, menu + "it is at level " + std::to_string(level) + " below " + m_root + "; a menu's levels go from 0 to " + std::to_string(tarvik::MAX_MENU_LEVEL));
        // One byte of the field is kept back for the terminating NUL.
        if (name.size() > tarvik::MENU_NAME_SIZE - 1)
            return refuse(block.line, menu + "the name has " + std::to_string(name.size()) + " characters; an entry's name holds at most " + std::to_string(tarvik::MENU_NAME_SIZE - 1));
        NativeEntry entry;
        entry.line = block.line;
        entry.item.indention = static_cast<std::int16_t>(level);
        // No NUL is copied; it comes from the value-initialized item, of which the check above
        // leaves at least one byte untouched.
        std::memcpy(entry.item.name, name.data(), name.size());
        if (auto status = read_caption(block, menu, entry.item); !status)
            return status;
        struct Flag {
            const char* property;
            // Pointers to members let one loop fill all three fields.
            std::int16_t tarvik::MenuItem::*field;
            bool when_left_out;
        };
        static constexpr Flag flags[] = {
            { "Checked", &tarvik::MenuItem::checked, false },
            { "Enabled", &tarvik::MenuItem::enabled, true },
            { "Visible", &tarvik::MenuItem::visible, true },
        };
        for (const Flag& flag : flags) {
            // The error from read_flag already names file and line, so it is passed on as it is.
            auto set = read_flag(block, flag.property, flag.when_left_out, menu);
            if (!set)
                return base::Status::error(set.error());
            // Any set flag is stored as 1, so the form's -1 becomes 1. A block with none of the
            // three properties gets checked 0, enabled 1 and visible 1.
            entry.item.*flag.field = *set ? 1 : 0;
        }
        m_entries.push_back(entry);
        return base::Status::success();
    }

    base::Status read_caption(const host::FormBlock& block, const std::string& menu, tarvik::MenuItem& item) const
    {
        const host::FormProperty* caption = block.property("Caption");
        // Must be refused here: read_menu stops counting at the first empty caption, so all
        // entries after this one would drop out of the menu. With no Caption line to point at, the
        // error gives the block's line.
        if (!caption)
            return refuse(block.line, menu + "it has no caption; an entry without one would end the menu");
        host::FormValue value = caption->read();
        if (value.kind != host::FormValue::Kind::text)
            return refuse(caption->line, menu + "Caption: expected a quoted text, found " + host::excerpt(caption->value));
        if (value.text.empty())
            return refuse(caption->line, menu + "the caption is empty; an entry without one would end the menu");
        if (value.text.size() > tarvik::MENU_CAPTION_SIZE - 1)
            return refuse(caption->line, menu + "the caption has " + std::to_string(value.text.size()) + " characters; an entry's caption holds at most " + std::to_string(tarvik::MENU_CAPTION_SIZE - 1));
        // The form's menu draws a bar only for a caption of "-" alone; the list draws one for
        // every caption that starts with '-', so "-5%" would lose its text.
        if (value.text[0] == '-' && value.text != "-")
            return refuse(caption->line, menu + "the caption " + host::excerpt(value.text) + " starts with '-', which makes a separator of it; only \"-\" alone is one here");
        std::memcpy(item.caption, value.text.data(), value.text.size());
        return base::Status::success();
    }

    // -1 or 0 as the designer writes them, any number as the host reads it, True or False.
    base::Result<bool> read_flag(const host::FormBlock& block, const char* property, bool when_left_out, const std::string& menu) const
    {
        const host::FormProperty* found = block.property(property);
        if (!found)
            return when_left_out;
        host::FormValue value = found->read();
        if (value.kind == host::FormValue::Kind::number)
            return value.number != 0;
        if (equal_ignoring_case(found->value, "True"))
            return true;
        if (equal_ignoring_case(found->value, "False"))
            return false;
        return refuse(found->line, menu + property + ": expected -1, 0, True or False, found " + host::excerpt(found->value));
    }

    // Not a copy: the caller's file name must outlive the Flattener.
    std::string_view m_file_name;
    std::string m_root; // the menu's name, as the errors give it
    std::vector<NativeEntry> m_entries;
};

} // namespace

base::Result<std::vector<NativeEntry>> native_menu_entries(const host::FormText& loaded, std::string_view file_name, std::string_view menu)
{
    // A load keeps the lines of its live controls only: the text is read again with those of
    // its menu blocks.
    host::FormText form;
    const auto menus_only = [](std::string_view class_name) { return equal_ignoring_case(host::short_class_of(class_name), "Menu"); };
    if (base::Status status = host::parse_form_text(loaded.text, file_name, form, menus_only); !status)
        return status;
    // These pointers, and root below, lead into the local form. What is returned must therefore be
    // copies, as the entries are.
    std::vector<const host::FormBlock*> menus;
    every_menu(form.form, menus);
    const MenuName wanted = split_index(menu);
    std::vector<const host::FormBlock*> named;
    for (const host::FormBlock* block : menus) {
        if (equal_ignoring_case(block->name, wanted.name))
            named.push_back(block);
    }
    const std::string where(file_name);
    if (named.empty()) {
        std::string tops;
        for (const host::FormBlock& block : form.form.blocks) {
            // The blank and the comma around the name make the search match whole names: "mnuFile"
            // is not taken as listed because "mnuFileNew" is.
            if (is_menu(block) && tops.find(" " + entry_name(block) + ",") == std::string::npos)
                tops += " " + entry_name(block) + ",";
        }
        if (tops.empty())
            return base::Status::error(where + ": the form has no menu named " + std::string(menu) + "; it has no menus");
        tops.pop_back();
        return base::Status::error(where + ": the form has no menu named " + std::string(menu) + "; its menus:" + tops);
    }
    const host::FormBlock* root = nullptr;
    if (wanted.index) {
        for (const host::FormBlock* block : named) {
            // A menu without an index never equals the wanted one, so "mnuFile(0)" does not find a
            // plain mnuFile.
            if (block->index() == wanted.index)
                root = block;
        }
        if (!root)
            return base::Status::error(where + ":" + std::to_string(named.front()->line) + ": menu " + std::string(wanted.name) + " has no element " + std::to_string(*wanted.index));
    } else if (named.size() > 1) {
        return base::Status::error(where + ":" + std::to_string(named.front()->line) + ": menu " + std::string(wanted.name) + " is a control array of " + std::to_string(named.size()) + " menus: name one, as " + entry_name(*named.front()));
    } else {
        // A single match needs no index, even if it is itself an element of a control array.
        root = named.front();
    }
    Flattener flattener(file_name, entry_name(*root));
    if (auto status = flattener.add_items(*root, 0); !status)
        return base::Status::error(status.message);
    auto entries = flattener.take();
    if (entries.empty())
        return base::Status::error(where + ":" + std::to_string(root->line) + ": menu " + entry_name(*root) + " has no items to make a pop-up of");
    return entries;
}

} // namespace tarvik_tool
