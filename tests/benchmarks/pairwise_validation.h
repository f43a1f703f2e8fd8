// The menu validation as the design dialog first did it, comparing every name with every
// other one: the reference that the product's validation is proven against and measured
// beside. It answers what the product shows: the first failing entry and its message.
#pragma once

#include "control/menu/menu_item.h"
#include "platform/api/text.h"

namespace bench {

constexpr const char* BAD_LEVEL_MESSAGE = "Invalid indention level for menu";
constexpr const char* NO_NAME_MESSAGE = "All menu items must have names";
constexpr const char* DUPLICATE_NAME_MESSAGE = "All menu items must have unique names";

struct Verdict {
    int failing_entry = -1; // -1: valid
    const char* message = nullptr; // null: valid
};

inline bool pairwise_has_duplicate(const tarvik::MenuItem* list, int i)
{
    for (int j = 0; list[j].caption[0] != '\0'; ++j) {
        if (j != i && win16::lstrcmp(list[j].name, list[i].name) == 0)
            return true;
    }
    return false;
}

inline Verdict pairwise_validation(const tarvik::MenuItem* list)
{
    if (list == nullptr)
        return {};
    int previous = -1;
    for (int i = 0; list[i].caption[0] != '\0'; ++i) {
        const int level = list[i].indention;
        if (level < 0 || level > previous + 1)
            return { i, BAD_LEVEL_MESSAGE };
        previous = level;
        if (list[i].name[0] == '\0')
            return { i, NO_NAME_MESSAGE };
        if (pairwise_has_duplicate(list, i))
            return { i, DUPLICATE_NAME_MESSAGE };
    }
    return {};
}

} // namespace bench
