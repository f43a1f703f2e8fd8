// Turns the flat menu list into a tree of pop-up menus: one recursive pass over the list
// with one running position shared by every level.
#include <cstring>

#include "control/tarvik.h"
#include "control/menu/entry_kind.h"

namespace tarvik {

using namespace win16;

namespace {

bool has_caption(const MenuItem& item) { return item.caption[0] != '\0'; }

// The caption as the platform may take it: the field itself when it holds its terminator,
// else a terminated copy of the whole field (a loaded record may hold none), so that the
// platform is never handed the bytes of the fields behind it. Only that case copies.
class Caption {
public:
    explicit Caption(const MenuItem& item)
    {
        if (std::memchr(item.caption, '\0', MENU_CAPTION_SIZE)) {
            m_text = item.caption;
            return;
        }
        std::memcpy(m_copy, item.caption, MENU_CAPTION_SIZE);
        m_copy[MENU_CAPTION_SIZE] = '\0';
        m_text = m_copy;
    }
    const char* text() const { return m_text; }

private:
    const char* m_text = nullptr;
    char m_copy[MENU_CAPTION_SIZE + 1]; // written only when the field has no terminator
};

// Grayed and checked states of a shown entry; MF_GRAYED is the only disabling flag used.
UINT state_flags(const MenuItem& item)
{
    UINT flags = 0;
    if (!item.enabled)
        flags |= MF_GRAYED;
    if (item.checked)
        flags |= MF_CHECKED;
    return flags;
}

} // namespace

HMENU TARVIK::BUILDMENU(const MenuItem* list, std::int16_t& position)
{
    if (!list || !has_caption(list[position]))
        return CreatePopupMenu();

    const std::int16_t first = position;
    const std::int16_t level = list[position].indention;
    HMENU menu = CreatePopupMenu();
    if (!menu)
        return nullptr;

    while (has_caption(list[position]) && list[position].indention >= level) {
        const std::int16_t index = position;
        const MenuItem& item = list[index];
        // The end record (or any empty caption) behind the entry never makes it a parent.
        const EntryKind kind = entry_kind(item, &list[index + 1]);
        if (kind == EntryKind::submenu_parent) {
            ++position;
            HMENU submenu = BUILDMENU(list, position);
            if (!submenu) {
                // A branch that cannot be built would leave its entries at the wrong level:
                // give up the whole tree rather than show a half-made menu.
                DestroyMenu(menu);
                position = first;
                return nullptr;
            }
            const bool attached = item.visible
                && AppendMenu(menu, MF_POPUP | state_flags(item), reinterpret_cast<UINT_PTR>(submenu), Caption(item).text());
            // A hidden parent's submenu, or one the platform refused to attach, is nobody's.
            if (!attached)
                DestroyMenu(submenu);
        } else if (kind == EntryKind::separator) {
            // Shown whatever its flags say.
            AppendMenu(menu, MF_SEPARATOR, 0, nullptr);
            ++position;
        } else {
            if (item.visible)
                AppendMenu(menu, MF_STRING | state_flags(item), static_cast<UINT>(index), Caption(item).text());
            ++position;
        }
    }
    return menu;
}

} // namespace tarvik
