// Validation of the menu that OK builds: every entry's level follows from the one before,
// every entry has a name and no two share one. The first failure is reported and its line
// selected and loaded.
#include "designer/designer.h"
#include "platform/api/text.h"

namespace tarvik {

using namespace win16;

namespace {

constexpr const char* MSG_BAD_LEVEL = "Invalid indention level for menu";
constexpr const char* MSG_NO_NAME = "All menu items must have names";
constexpr const char* MSG_DUPLICATE_NAME = "All menu items must have unique names";
constexpr const char* ERROR_CAPTION = "Tarvik Error";

bool has_duplicate_name(const MenuItem* list, int i)
{
    for (int j = 0; list[j].caption[0] != '\0'; ++j) {
        if (j != i && lstrcmp(list[j].name, list[i].name) == 0)
            return true;
    }
    return false;
}

// The message for entry i, or null when it passes; `previous` is the level before it.
const char* check_entry(const MenuItem* list, int i, int& previous)
{
    const int level = list[i].indention;
    if (level < 0 || level > previous + 1)
        return MSG_BAD_LEVEL;
    previous = level;
    if (list[i].name[0] == '\0')
        return MSG_NO_NAME;
    if (has_duplicate_name(list, i))
        return MSG_DUPLICATE_NAME;
    return nullptr;
}

} // namespace

std::int16_t TARVIK::VALIDATEMENU(HWND dialog, const MenuItem* list)
{
    if (list == nullptr)
        return 1;
    int previous = -1;
    for (int i = 0; list[i].caption[0] != '\0'; ++i) {
        const char* message = check_entry(list, i, previous);
        if (message == nullptr)
            continue;
        if (dialog != nullptr) {
            MessageBox(dialog, message, ERROR_CAPTION, MB_OK | MB_ICONHAND);
            select_line(dialog, i);
            LOADFIELDS(dialog);
        }
        return 0;
    }
    return 1;
}

} // namespace tarvik
