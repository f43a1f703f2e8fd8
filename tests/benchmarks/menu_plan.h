// The menu-building workloads, shared by the Google Benchmark program (sim) and the timing
// harness that runs under Wine: 667-entry lists of three shapes, and the same menus made by
// bare CreatePopupMenu / AppendMenu calls. The bare calls are a plan read back from a tree
// the builder made (so they are exactly the calls it makes, in its order), replayed by a loop
// that does nothing else.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/menu/menu_item.h"
#include "platform/api/menu.h"

namespace bench {

enum class MenuShape { flat,
    deep,
    alternating };

struct MenuShapeInfo {
    MenuShape shape;
    const char* name; // used in benchmark names and the report
    const char* description;
};

constexpr MenuShapeInfo MENU_SHAPES[] = {
    { MenuShape::flat, "flat", "667 entries at level 0: one menu" },
    { MenuShape::deep, "deep30", "levels 0, 1, ..., 29 over and over: chains of 29 submenus" },
    { MenuShape::alternating, "alternating", "levels 0, 1, 0, 1, ...: 333 submenus of one entry each" },
};

inline int level_for(MenuShape shape, int i)
{
    switch (shape) {
    case MenuShape::flat: return 0;
    case MenuShape::deep: return i % 30;
    case MenuShape::alternating: return i % 2;
    }
    return 0;
}

// A list of `count` entries of the shape and the closing all-zero record; every entry
// visible and enabled, every fifth checked, every seventh grayed.
inline std::vector<tarvik::MenuItem> shaped_list(MenuShape shape, int count = tarvik::MAX_MENU_ITEMS)
{
    std::vector<tarvik::MenuItem> items(static_cast<std::size_t>(count) + 1);
    for (int i = 0; i < count; ++i) {
        tarvik::MenuItem& item = items[static_cast<std::size_t>(i)];
        item.indention = static_cast<std::int16_t>(level_for(shape, i));
        std::snprintf(item.caption, sizeof item.caption, "&Entry number %d", i);
        std::snprintf(item.name, sizeof item.name, "mnuEntry%d", i);
        item.visible = 1;
        item.enabled = i % 7 == 6 ? 0 : 1;
        item.checked = i % 5 == 4 ? 1 : 0;
    }
    return items;
}

// One step of the plan: create menu `slot`, or append an item to menu `slot`.
struct MenuStep {
    bool create = false;
    int slot = 0;
    win16::UINT flags = 0;
    win16::UINT_PTR id = 0; // for a leaf
    int submenu = -1; // the slot of a popup item's submenu
    const char* text = nullptr;
};

struct MenuPlan {
    std::vector<MenuStep> steps;
    std::vector<std::string> texts; // the items' captions, read back
    int slots = 0;
    int creates = 0;
    int appends = 0;
};

namespace detail {

inline void plan_menu(win16::HMENU menu, MenuPlan& plan, std::vector<std::pair<std::size_t, std::size_t>>& text_of_step)
{
    using namespace win16;
    const int slot = plan.slots++;
    MenuStep create;
    create.create = true;
    create.slot = slot;
    plan.steps.push_back(create);
    ++plan.creates;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        HMENU submenu = GetSubMenu(menu, i);
        MenuStep step;
        step.slot = slot;
        if (submenu) {
            step.submenu = plan.slots;
            plan_menu(submenu, plan, text_of_step);
            step.flags = MF_POPUP | (state & (MF_GRAYED | MF_CHECKED));
        } else if (state & MF_SEPARATOR) {
            step.flags = MF_SEPARATOR;
        } else {
            step.flags = MF_STRING | (state & (MF_GRAYED | MF_CHECKED));
            step.id = GetMenuItemID(menu, i);
        }
        if (!(state & MF_SEPARATOR)) {
            char text[128] = {};
            GetMenuString(menu, static_cast<UINT>(i), text, sizeof text, MF_BYPOSITION);
            text_of_step.emplace_back(plan.steps.size(), plan.texts.size());
            plan.texts.emplace_back(text);
        }
        plan.steps.push_back(step);
        ++plan.appends;
    }
}

} // namespace detail

// The calls that made `menu`, in the order the builder makes them: a level's menu first,
// each submenu complete before its item is appended.
inline MenuPlan plan_of(win16::HMENU menu)
{
    MenuPlan plan;
    std::vector<std::pair<std::size_t, std::size_t>> text_of_step;
    detail::plan_menu(menu, plan, text_of_step);
    for (auto [step, text] : text_of_step)
        plan.steps[step].text = plan.texts[text].c_str();
    return plan;
}

// Makes the plan's menus; answers the top one. `slots` has room for plan.slots handles.
inline win16::HMENU replay(const MenuPlan& plan, win16::HMENU* slots)
{
    for (const MenuStep& step : plan.steps) {
        if (step.create) {
            slots[step.slot] = win16::CreatePopupMenu();
            continue;
        }
        const win16::UINT_PTR id = step.submenu >= 0 ? reinterpret_cast<win16::UINT_PTR>(slots[step.submenu]) : step.id;
        win16::AppendMenu(slots[step.slot], step.flags, id, step.text);
    }
    return slots[0];
}

// Two trees hold the same items: states, texts, identifiers and submenus.
inline bool same_tree(win16::HMENU a, win16::HMENU b)
{
    using namespace win16;
    const int count = GetMenuItemCount(a);
    if (count != GetMenuItemCount(b))
        return false;
    for (int i = 0; i < count; ++i) {
        const auto u = static_cast<UINT>(i);
        if (GetMenuState(a, u, MF_BYPOSITION) != GetMenuState(b, u, MF_BYPOSITION))
            return false;
        char ta[128] = {};
        char tb[128] = {};
        GetMenuString(a, u, ta, sizeof ta, MF_BYPOSITION);
        GetMenuString(b, u, tb, sizeof tb, MF_BYPOSITION);
        if (std::strcmp(ta, tb) != 0)
            return false;
        HMENU sa = GetSubMenu(a, i);
        HMENU sb = GetSubMenu(b, i);
        if ((sa == nullptr) != (sb == nullptr))
            return false;
        if (sa ? !same_tree(sa, sb) : GetMenuItemID(a, i) != GetMenuItemID(b, i))
            return false;
    }
    return true;
}

} // namespace bench
