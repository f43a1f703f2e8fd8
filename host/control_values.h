// What a save writes for one control: its saved properties, in the order of its class's
// property list, each a number, a text or bytes of the side file. A load takes the same
// record right after making a control, so a later save knows which values changed.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/api/control_api.h"
#include "host/model_entry.h"
#include "host/program.h"

namespace host {

struct SavedValue {
    enum class Kind { number,
        text,
        bytes }; // a blob of the side file: what the control wrote, or a text that cannot stand on a line
    const PropertyEntry* entry = nullptr;
    Kind kind = Kind::number;
    std::int32_t number = 0;
    std::string text;
    std::vector<std::uint8_t> bytes;
    std::string comment; // written after the value: an enum value's name

    // Comments aside: they follow the value.
    bool same_as(const SavedValue& other) const
    {
        return entry == other.entry && kind == other.kind && number == other.number && text == other.text && bytes == other.bytes;
    }
};

// A text as a save keeps it: on its line, or as bytes of the side file when it cannot stand
// on one line. `entry` is null for the form's own Caption.
SavedValue saved_text(const PropertyEntry* entry, const std::string& text);

// The control's saved properties; an error names the file being saved (`path`).
Result<std::vector<SavedValue>> saved_values(HCTL hctl, const std::string& path);

} // namespace host
