// Naming key strokes.
#include "base/key_stroke.h"

namespace base {

// Writes strokes as names from key_names, modifiers first, and lists those names for messages. For
// a key with several names, both functions take the first entry.
std::string key_name(const KeyStroke& stroke)
{
    std::string name;
    if (stroke.shift)
        name += "Shift+";
    if (stroke.alt)
        name += "Alt+";
    for (const KeyName& key : key_names) {
        if (stroke.key != KeyCode::none && key.key == stroke.key)
            return name + key.name;
    }
    return name + std::string(1, stroke.character);
}

std::string key_name_list()
{
    std::string list;
    for (std::size_t i = 0; i < key_names.size(); ++i) {
        // Entries for one key must stand together in the table: Return directly after Enter is
        // skipped.
        if (i == 0 || key_names[i].key != key_names[i - 1].key)
            list += std::string(key_names[i].name) + ", ";
    }
    return list + "a character, Shift+key, Alt+key";
}

} // namespace base
