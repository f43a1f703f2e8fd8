// What an entry of a menu list is in the pop-up menu built from it: one rule for the builder
// and for everything that reads a menu as the builder does.
#pragma once

#include "control/menu/menu_item.h"

namespace tarvik {

enum class EntryKind {
    submenu_parent, // the next entry is part of the menu and deeper: it opens a submenu
    separator, // otherwise, a caption beginning with '-'
    leaf, // every other entry
};

// The kind of `item`, given the entry behind it (null when there is none). A caption of '-'
// followed by a deeper entry opens a submenu: the parent rule comes first.
constexpr EntryKind entry_kind(const MenuItem& item, const MenuItem* next)
{
    if (next != nullptr && next->caption[0] != '\0' && next->indention > item.indention)
        return EntryKind::submenu_parent;
    return item.caption[0] == '-' ? EntryKind::separator : EntryKind::leaf;
}

} // namespace tarvik
