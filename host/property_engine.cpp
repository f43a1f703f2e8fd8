// The property engine: reading and assigning properties by name for the program, and the
// default processing of property messages a control passes on.
//
// Data properties live in the instance's record at offsetData with the width of their type
// (DT_SHORT and DT_BOOL int16, DT_ENUM uint8, DT_LONG and DT_COLOR 32 bits, DT_HSZ a string
// handle the host owns). Message properties go to the control as VBM_GETPROPERTY (wParam the
// index, lParam a pointer to a zeroed result slot) and VBM_SETPROPERTY (lParam the value, or
// for DT_HSZ a pointer to the text). Standard properties are the host's own.
#include <charconv>
#include <cstring>
#include <string>

#include "host/api/control_api.h"
#include "host/control_window.h"
#include "host/events.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/names.h"
#include "host/property_engine.h"
#include "host/strings.h"
#include "platform/api/window.h"

namespace host {

namespace {

// Moves property values between the program's Value and the places they live: the instance's
// record, the control itself through messages, and the host's own fields. get_property and
// set_property find the instance and its entry by name, then read_property or assign picks the
// route, standard properties first and the rest by their flags. A property message that a control
// passes on ends in default_get_property or default_set_property, which turn to the record or the
// host's fields instead of sending the message again. Failures travel as a Status and shrink to a
// bare number where the answer goes back to a control.
template <typename T>
T load(const std::uint8_t* at)
{
    T value;
    // Copied as bytes because an offset into the record promises no alignment for T, and reading
    // through a cast pointer would need it.
    std::memcpy(&value, at, sizeof value);
    return value;
}

template <typename T>
void store(std::uint8_t* at, T value) { std::memcpy(at, &value, sizeof value); }

// Stores a number with the width of its property type, as the record and the result slot
// hold it.
void store_number(std::uint8_t* at, std::uint32_t type, std::int32_t number)
{
    // Writing the exact width keeps neighbouring fields intact: True (-1) as DT_BOOL fills two
    // bytes with FF FF, and 2 as DT_ENUM fills one byte. The casts drop high bits silently, so
    // write_data_property calls check_range first.
    switch (type) {
    case DT_ENUM:
        store(at, static_cast<std::uint8_t>(number));
        break;
    case DT_SHORT:
    case DT_BOOL:
        store(at, static_cast<std::int16_t>(number));
        break;
    default:
        store(at, number);
        break;
    }
}

Status range_error(const std::string& label, std::int32_t number, std::int32_t low, std::int32_t high)
{
    return Status::failure(ERR_BAD_PROPERTY_VALUE, label + ": invalid property value " + std::to_string(number) + " (expected " + std::to_string(low) + " to " + std::to_string(high) + ")");
}

// The label of an error ("Name.Property"), made only when there is an error to give.
struct LazyLabel {
    // References, not copies: the text is put together from the instance's name at the moment of
    // the call, and a successful assignment of a number builds no string at all.
    const Instance& instance;
    const PropertyEntry& entry;
    std::string operator()() const { return property_label(instance, entry); }
};

// Checks a number against the property's type.
Status check_range(const PropertyEntry& entry, std::int32_t number, const LazyLabel& label)
{
    // With an enumMax of 3, a DT_ENUM takes 0 to 3. DT_SHORT refuses 40000, which would otherwise
    // be stored as -25536. DT_BOOL takes any 16-bit number, not just 0 and -1, and the remaining
    // types have the full int32 range.
    switch (entry.type()) {
    case DT_SHORT:
    case DT_BOOL:
        if (number < INT16_MIN || number > INT16_MAX)
            return range_error(label(), number, INT16_MIN, INT16_MAX);
        return Status::success();
    case DT_ENUM:
        if (number < 0 || number > entry.info->enumMax)
            return range_error(label(), number, 0, entry.info->enumMax);
        return Status::success();
    default:
        return Status::success();
    }
}

Result<std::int32_t> number_for(const Value& value, const LazyLabel& label)
{
    // A number returns before label() is called. A text always pays for the label, even when it
    // parses well, since the overload outside this namespace takes it ready-made.
    if (auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    return host::number_for(value, label());
}

// The value in a result slot the control filled, by the property's type. `label()` gives the
// label of an error, made only when there is one.
template <typename Label>
Result<Value> decode_slot(std::uint32_t type, const std::uint8_t* slot, const Label& label)
{
    // Numeric types are settled here, which leaves the string handles for the switch. A zero
    // handle there means an empty text and is no error, while a handle that does not resolve is
    // one.
    if (auto number = decode_number(type, slot))
        return Value(*number);
    switch (type) {
    case DT_HSZ: {
        HSZ hsz = load<HSZ>(slot);
        if (hsz == 0)
            return Value(std::string());
        auto text = hsz_text(hsz);
        if (!text)
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": the control answered an invalid string handle");
        // The handle in the slot belongs to the host once the control has answered, so it is
        // destroyed here. Whoever fills a slot must therefore put in a handle that nothing else
        // goes on using.
        VBDestroyHsz(hsz);
        return Value(*text);
    }
    case DT_HLSTR: {
        HLSTR hlstr = load<HLSTR>(slot);
        if (hlstr == 0)
            return Value(std::string());
        auto bytes = hlstr_bytes(hlstr);
        if (!bytes)
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": the control answered an invalid string handle");
        VBDestroyHlstr(hlstr);
        return Value(*bytes);
    }
    default:
        return Status::failure(ERR_TYPE_MISMATCH, label() + ": the host cannot read properties of data type " + std::to_string(type));
    }
}

} // namespace

Result<Value> read_data_property(const Instance& instance, const PropertyEntry& entry)
{
    const std::uint8_t* at = instance.record.data() + entry.info->offsetData;
    // A DT_HSZ in the record must not go through decode_slot, which destroys the handle it reads:
    // the record still holds this one and needs it for the next read. A zero handle, or one that
    // gives no text, reads as an empty text.
    if (entry.type() == DT_HSZ) {
        HSZ hsz = load<HSZ>(at);
        return Value(hsz ? hsz_text(hsz).value_or(std::string()) : std::string());
    }
    return decode_slot(entry.type(), at, LazyLabel { instance, entry });
}

namespace {

Result<Value> message_get(const Instance& instance, const PropertyEntry& entry)
{
    // Eight zeroed bytes hold any type decoded here. If the control answers success but writes
    // nothing, the slot decodes as 0 or as an empty text, not as stray memory.
    alignas(8) std::uint8_t slot[8] {};
    std::string label = property_label(instance, entry);
    std::uint32_t type = entry.type();
    win16::LONG answer = call_control(instance.hctl, VBM_GETPROPERTY, entry.index, reinterpret_cast<win16::LPARAM>(slot));
    if (is_error_answer(answer))
        return Status::failure(answer, label + ": error " + std::to_string(answer) + " from the control");
    // The label was made before the call: the control may have gone during it.
    return decode_slot(type, slot, [&label] { return label; });
}

Status message_set(Instance& instance, const PropertyEntry& entry, const Value& value)
{
    const LazyLabel label { instance, entry };
    HCTL hctl = instance.hctl;
    win16::LONG answer;
    if (entry.type() == DT_HSZ) {
        // The local string keeps the characters alive for the length of the call only, so a
        // control that wants the text later has to copy it while it handles the message.
        std::string text = text_of(value);
        answer = call_control(hctl, VBM_SETPROPERTY, entry.index, reinterpret_cast<win16::LPARAM>(text.c_str()));
    } else if (entry.type() == DT_HLSTR) {
        std::string bytes = text_of(value);
        // The length is passed on as 16 bits: without this check a text of 65536 bytes would be
        // cut to a length of 0.
        if (bytes.size() > 0xFFFF)
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": a text of " + std::to_string(bytes.size()) + " bytes is longer than 65535");
        HLSTR hlstr = VBCreateHlstr(bytes.data(), static_cast<std::uint16_t>(bytes.size()));
        if (!hlstr)
            return Status::failure(ERR_OUT_OF_STRING_SPACE, label() + ": out of string space");
        answer = call_control(hctl, VBM_SETPROPERTY, entry.index, static_cast<win16::LPARAM>(hlstr));
        // The handle was made for this one message and goes away whether the control took the
        // value or refused it, so the control must take its copy of the bytes during the call.
        VBDestroyHlstr(hlstr);
    } else {
        // Conversion and range check come before the message, so the control is not asked to
        // handle a number outside its property's type.
        auto number = number_for(value, label);
        if (!number)
            return number.status();
        if (Status status = check_range(entry, number.value(), label); !status)
            return status;
        answer = call_control(hctl, VBM_SETPROPERTY, entry.index, static_cast<win16::LPARAM>(number.value()));
    }
    if (is_error_answer(answer))
        return Status::failure(answer, label() + ": error " + std::to_string(answer) + " from the control");
    return Status::success();
}

Status assign(Instance& instance, const PropertyEntry& entry, const Value& value)
{
    // Standard properties leave before the flag tests below; write_standard_property applies its
    // own rules on what may change in which mode.
    if (entry.standard != Standard::none)
        return write_standard_property(instance, entry, value);
    const LazyLabel label { instance, entry };
    if (!entry.has(PF_fSetData) && !entry.has(PF_fSetMsg))
        return Status::failure(ERR_READ_ONLY, label() + ": the property is read-only");
    if (entry.has(PF_fNoRuntimeW) && instance.form->mode() == Mode::run)
        return Status::failure(ERR_READ_ONLY, label() + ": the property cannot be set at run time");
    // A design-mode form is edited through the property window alone, and a property it does
    // not show is one for program code, which runs only in run mode.
    if (entry.has(PF_fNoShow) && instance.form->mode() == Mode::design)
        return Status::failure(ERR_READ_ONLY, label() + ": the property cannot be set at design time");
    // The message wins when both set flags are present. The record then changes only if the
    // control does it, for example by passing the message on to default_set_property.
    if (entry.has(PF_fSetMsg))
        return message_set(instance, entry, value);
    return write_data_property(instance, entry, value);
}

// The control's side of the interface has room for a number only, so the message text of the
// Status is dropped here.
win16::LONG to_answer(const Status& status) { return status.ok() ? 0 : status.number; }

} // namespace

std::string property_label(const Instance& instance, const PropertyEntry& entry) { return instance.name + "." + entry.name; }

// A number becomes plain decimal digits, so 5 assigned to a text property is stored as "5". Unlike
// describe, this adds no quotes around a text.
std::string text_of(const Value& value)
{
    if (auto* number = std::get_if<std::int32_t>(&value))
        return std::to_string(*number);
    return std::get<std::string>(value);
}

Result<std::int32_t> number_for(const Value& value, std::string_view owner)
{
    if (auto* number = std::get_if<std::int32_t>(&value))
        return *number;
    const std::string& text = std::get<std::string>(value);
    std::int32_t number = 0;
    // The whole text has to be one decimal int32. "12" and "-5" pass; "12a" stops before its end,
    // " 12" and "+12" do not start as a number, and "3000000000" is out of range, so all four are
    // type mismatches.
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), number);
    if (text.empty() || error != std::errc() || end != text.data() + text.size())
        return Status::failure(ERR_TYPE_MISMATCH, std::string(owner) + ": type mismatch: expected a number, got \"" + text + "\"");
    return number;
}

Status write_data_property(Instance& instance, const PropertyEntry& entry, const Value& value)
{
    const LazyLabel label { instance, entry };
    // The test of info comes first because the flags alone do not give a place to write:
    // offsetData below is read through that pointer.
    if (!entry.info || !entry.has(PF_fSetData))
        return Status::failure(ERR_READ_ONLY, label() + ": the property is read-only");
    std::uint8_t* at = instance.record.data() + entry.info->offsetData;
    if (entry.type() == DT_HSZ) {
        // The new string is made before the old one is destroyed, so running out of string space
        // leaves the record with its former value. The text goes in as a C string and ends at its
        // first zero byte.
        HSZ hsz = VBCreateHsz(0, text_of(value).c_str());
        if (!hsz)
            return Status::failure(ERR_OUT_OF_STRING_SPACE, label() + ": out of string space");
        VBDestroyHsz(load<HSZ>(at));
        store(at, hsz);
        return Status::success();
    }
    // Nothing is written until both the conversion and the range check have passed, so a refused
    // value leaves the record unchanged.
    auto number = number_for(value, label);
    if (!number)
        return number.status();
    if (Status status = check_range(entry, number.value(), label); !status)
        return status;
    store_number(at, entry.type(), number.value());
    return Status::success();
}

Result<Value> read_standard_property(const Instance& instance, const PropertyEntry& entry)
{
    switch (entry.standard) {
    case Standard::ctl_name:
        return Value(instance.name);
    case Standard::index:
        // A negative index marks a control outside any array, so reading Index is an error there
        // while 0 is a valid first element.
        if (instance.index < 0)
            return Status::failure(ERR_NOT_AN_ARRAY, instance.name + ".Index: the control is not in a control array");
        return Value(instance.index);
    case Standard::hwnd:
        return Value(static_cast<std::int32_t>(win16::window_handle_to_word(instance.hwnd)));
    case Standard::parent:
        return Value(static_cast<std::int32_t>(win16::window_handle_to_word(instance.form->hwnd())));
    case Standard::left:
        return Value(instance.left);
    case Standard::top:
        return Value(instance.top);
    case Standard::width:
        return Value(instance.width);
    case Standard::height:
        return Value(instance.height);
    case Standard::tag:
        return Value(instance.tag);
    case Standard::none:
        break;
    }
    return Status::failure(ERR_PROPERTY_NOT_FOUND, property_label(instance, entry) + ": not a standard property");
}

Status write_standard_property(Instance& instance, const PropertyEntry& entry, const Value& value)
{
    const LazyLabel label { instance, entry };
    bool design = instance.form->mode() == Mode::design;
    switch (entry.standard) {
    case Standard::ctl_name: {
        if (!design)
            return Status::failure(ERR_READ_ONLY, label() + ": the name cannot be changed at run time");
        std::string name = text_of(value);
        if (!is_identifier(name))
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": invalid property value: '" + name + "' is not a name");
        // The name is checked together with the control's present index, since elements of a
        // control array share one name and differ by index.
        if (name_in_use(*instance.form, name, instance.index, instance.hctl))
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": invalid property value: the form already has a control named " + name);
        instance.name = name;
        return Status::success();
    }
    case Standard::index: {
        if (!design)
            return Status::failure(ERR_READ_ONLY, label() + ": the index cannot be changed at run time");
        auto number = number_for(value, label);
        if (!number)
            return number.status();
        // -1 is allowed and takes the control out of its array, after which reading Index answers
        // ERR_NOT_AN_ARRAY. The upper limit is 32767.
        if (number.value() < -1 || number.value() > INT16_MAX)
            return range_error(label(), number.value(), -1, INT16_MAX);
        // The counterpart of the check under ctl_name: here the name stays and the index is new.
        // Both checks are needed to keep each name and index pair single within the form.
        if (name_in_use(*instance.form, instance.name, number.value(), instance.hctl))
            return Status::failure(ERR_BAD_PROPERTY_VALUE, label() + ": invalid property value: " + instance.name + "(" + std::to_string(number.value()) + ") already exists");
        instance.index = number.value();
        return Status::success();
    }
    case Standard::tag:
        instance.tag = text_of(value);
        return Status::success();
    case Standard::left:
    case Standard::top:
    case Standard::width:
    case Standard::height: {
        auto number = number_for(value, label);
        if (!number)
            return number.status();
        // Only the sizes have a lower limit; a negative Left or Top is accepted and puts the
        // control partly or wholly beyond the form's edge.
        bool size = entry.standard == Standard::width || entry.standard == Standard::height;
        if (size && number.value() < 0)
            return range_error(label(), number.value(), 0, INT32_MAX);
        std::int32_t* field = entry.standard == Standard::left ? &instance.left
            : entry.standard == Standard::top                  ? &instance.top
            : entry.standard == Standard::width                ? &instance.width
                                                               : &instance.height;
        *field = number.value();
        // The window is placed from the instance alone, so the new number has to be in its field
        // before this call.
        place_control_window(instance);
        return Status::success();
    }
    case Standard::hwnd:
    case Standard::parent:
    case Standard::none:
        break;
    }
    return Status::failure(ERR_READ_ONLY, label() + ": the property is read-only");
}

Result<Value> read_property(const Instance& instance, const PropertyEntry& entry)
{
    if (entry.standard != Standard::none)
        return read_standard_property(instance, entry);
    // The message wins over the record when a property has both get flags, which lets the control
    // compute its answer. A control that passes the message on gets the record's value through
    // default_get_property.
    if (entry.has(PF_fGetMsg))
        return message_get(instance, entry);
    if (entry.has(PF_fGetData))
        return read_data_property(instance, entry);
    return Status::failure(ERR_WRITE_ONLY, property_label(instance, entry) + ": the property is write-only");
}

win16::LONG default_get_property(Instance& instance, std::uint16_t index, win16::LPARAM slot_address)
{
    auto* slot = reinterpret_cast<std::uint8_t*>(slot_address);
    if (!slot)
        return ERR_BAD_PROPERTY_VALUE;
    // The index arrives with the message, not from a lookup by name, so it is checked against the
    // class's list before it is used.
    if (index >= instance.model->properties.size())
        return ERR_PROPERTY_NOT_FOUND;
    const PropertyEntry& entry = instance.model->properties[index];
    // PF_fGetMsg is left out on purpose of the choice here: the control has already had the
    // message, and going through read_property would send it again without end. The empty error
    // text is never shown, as only the number is returned.
    Result<Value> value = entry.standard != Standard::none ? read_standard_property(instance, entry)
        : entry.has(PF_fGetData)                           ? read_data_property(instance, entry)
                                                           : Result<Value>(Status::failure(ERR_WRITE_ONLY, ""));
    if (!value)
        return value.error_number();
    if (auto* number = std::get_if<std::int32_t>(&value.value())) {
        store_number(slot, entry.type(), *number);
        return 0;
    }
    // A fresh handle is made even when the record already holds one for the same text. The reader,
    // decode_slot, destroys what it finds in the slot, and handing out the record's own handle
    // would leave the record with a dead one.
    HSZ hsz = VBCreateHsz(0, std::get<std::string>(value.value()).c_str());
    if (!hsz)
        return ERR_OUT_OF_STRING_SPACE;
    store(slot, hsz);
    return 0;
}

win16::LONG default_set_property(Instance& instance, std::uint16_t index, win16::LPARAM lparam)
{
    if (index >= instance.model->properties.size())
        return ERR_PROPERTY_NOT_FOUND;
    const PropertyEntry& entry = instance.model->properties[index];
    // Decides how lParam is read: as a pointer to characters for these properties, as the number
    // itself for the others. A null pointer counts as an empty text.
    bool text = entry.standard == Standard::ctl_name || entry.standard == Standard::tag
        || (entry.standard == Standard::none && entry.type() == DT_HSZ);
    Value value = text ? Value(std::string(lparam ? reinterpret_cast<const char*>(lparam) : ""))
                       : Value(static_cast<std::int32_t>(lparam));
    if (entry.standard != Standard::none)
        return to_answer(write_standard_property(instance, entry, value));
    // The record comes before PF_fSetMsg here, the reverse of the order in assign. The control has
    // already seen the message, so with both flags set this is the step that stores the value.
    if (entry.has(PF_fSetData))
        return to_answer(write_data_property(instance, entry, value));
    if (entry.has(PF_fSetMsg))
        return 0; // the control asked for the message and passed it on: nothing to keep
    return ERR_READ_ONLY;
}

Result<Value> get_property(Control control, std::string_view name)
{
    Instance* instance = find_instance(control.hctl());
    if (!instance)
        return Status::failure(ERR_NO_SUCH_CONTROL, "the control no longer exists");
    // The name is looked up in the instance's own class, so the same property name can lead to a
    // different entry, type and route for another control.
    const PropertyEntry* entry = instance->model->find_property(name);
    if (!entry)
        return Status::failure(ERR_PROPERTY_NOT_FOUND, instance->name + ": class " + instance->model->class_name + " has no property '" + std::string(name) + "'");
    return read_property(*instance, *entry);
}

Status set_property(Control control, std::string_view name, const Value& value)
{
    Instance* instance = find_instance(control.hctl());
    if (!instance)
        return Status::failure(ERR_NO_SUCH_CONTROL, "the control no longer exists");
    const PropertyEntry* entry = instance->model->find_property(name);
    if (!entry)
        return Status::failure(ERR_PROPERTY_NOT_FOUND, instance->name + ": class " + instance->model->class_name + " has no property '" + std::string(name) + "'");
    // The form and its mode are fetched before assign, because the control's code may run during
    // it and remove the control. Afterwards the instance pointer is not used again, and the form
    // is touched only if the handle still finds an instance.
    Form* form = instance->form;
    bool design = form->mode() == Mode::design;
    Status status = assign(*instance, *entry, value);
    // In design mode an assignment is an edit of the form; at run time it is not.
    if (status && design && find_instance(control.hctl()))
        form->set_changed(true);
    // Reached after a refused assignment too, but not after an unknown control or property name,
    // which has returned above. The status is already fixed, so nothing the delivered messages do
    // changes the answer.
    if (!in_program_code())
        pump();
    return status;
}

} // namespace host
