// Reading and writing properties, checked against their types, and the default processing
// of property messages.
#pragma once

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

// `value` is checked against the property's type.
Result<Value> read_property(const Instance& instance, const PropertyEntry& entry);
Result<Value> read_data_property(const Instance& instance, const PropertyEntry& entry);
// A number in a record or a result slot, by the property's type; nothing for a text type.
inline std::optional<std::int32_t> decode_number(std::uint32_t type, const std::uint8_t* slot)
{
    switch (type) {
    case DT_ENUM:
        return static_cast<std::int32_t>(slot[0]);
    case DT_SHORT:
    case DT_BOOL: {
        std::int16_t number;
        std::memcpy(&number, slot, sizeof number);
        return number;
    }
    case DT_LONG:
    case DT_COLOR: {
        std::int32_t number;
        std::memcpy(&number, slot, sizeof number);
        return number;
    }
    default:
        return std::nullopt;
    }
}
// A data property of a number type as read_data_property reads it; nothing for a text.
inline std::optional<std::int32_t> read_data_number(const Instance& instance, const PropertyEntry& entry)
{
    return decode_number(entry.type(), instance.record.data() + entry.info->offsetData);
}
Status write_data_property(Instance& instance, const PropertyEntry& entry, const Value& value);
Status write_standard_property(Instance& instance, const PropertyEntry& entry, const Value& value);
Result<Value> read_standard_property(const Instance& instance, const PropertyEntry& entry);
Result<std::int32_t> number_for(const Value& value, std::string_view owner);
std::string text_of(const Value& value);
std::string property_label(const Instance& instance, const PropertyEntry& entry); // "Tarvik1.MenuX"
// Neither 0 nor -1. Inline: a load asks it of every control's save call.
inline bool is_error_answer(win16::LONG answer) { return answer != 0 && answer != -1; }
// Default processing of property messages.
win16::LONG default_get_property(Instance& instance, std::uint16_t index, win16::LPARAM slot);
win16::LONG default_set_property(Instance& instance, std::uint16_t index, win16::LPARAM value);

} // namespace host
