// A control's saved properties, as a save writes them; see control_values.h.
//
// The host writes the standard properties (Left, Top, Width, Height; Index and Tag when set)
// and the data properties with PF_fSaveData itself, an enum value with its name as the
// comment; for a property with PF_fSaveMsg it sends VBM_SAVEPROPERTY with a form-file handle
// in lParam's low 16 bits and keeps what the control writes. Texts that cannot stand on one
// line (a line break in a Tag) become bytes of the side file too.
#include "host/control_values.h"

#include "host/control_window.h"
#include "host/form_io.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/property_engine.h"

namespace host {

namespace {

// "2 - Centered" -> "Centered".
std::string enum_comment(const std::string& name)
{
    std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 3);
}

SavedValue number_value(const PropertyEntry& entry, std::int32_t number, std::string comment = {})
{
    SavedValue value;
    value.entry = &entry;
    value.number = number;
    value.comment = std::move(comment);
    return value;
}

} // namespace

SavedValue saved_text(const PropertyEntry* entry, const std::string& text)
{
    SavedValue value;
    value.entry = entry;
    if (fits_on_a_line(text)) {
        value.kind = SavedValue::Kind::text;
        value.text = text;
    } else {
        value.kind = SavedValue::Kind::bytes;
        value.bytes.assign(text.begin(), text.end());
    }
    return value;
}

Result<std::vector<SavedValue>> saved_values(HCTL hctl, const std::string& path)
{
    std::vector<SavedValue> values;
    const Instance* instance = find_instance(hctl);
    if (!instance)
        return Status::failure(ERR_SAVE, "cannot save " + path + ": the control went away");
    const Host::ModelEntry* model = instance->model;
    const std::string name = instance->name;
    values.reserve(model->properties.size());
    bool called = false; // the control was called: it may have gone meanwhile
    for (const PropertyEntry& entry : model->properties) {
        if (called) {
            instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_SAVE, "cannot save " + path + ": control " + name + " went away while it was saved");
            called = false;
        }
        switch (entry.standard) {
        case Standard::index:
            if (instance->index >= 0)
                values.push_back(number_value(entry, instance->index));
            continue;
        case Standard::left:
            values.push_back(number_value(entry, instance->left));
            continue;
        case Standard::top:
            values.push_back(number_value(entry, instance->top));
            continue;
        case Standard::width:
            values.push_back(number_value(entry, instance->width));
            continue;
        case Standard::height:
            values.push_back(number_value(entry, instance->height));
            continue;
        case Standard::tag:
            if (!instance->tag.empty())
                values.push_back(saved_text(&entry, instance->tag));
            continue;
        case Standard::ctl_name:
        case Standard::hwnd:
        case Standard::parent:
            continue;
        case Standard::none:
            break;
        }
        if (entry.has(PF_fSaveMsg)) {
            FormFileWriteSession session;
            HFORMFILE file = open_write_session(session);
            win16::LONG answer = call_control(hctl, VBM_SAVEPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
            called = true;
            close_session(file);
            if (is_error_answer(answer))
                return Status::failure(ERR_SAVE, "cannot save " + path + ": control " + name + ", property " + entry.name + ": error " + std::to_string(answer) + " from the control");
            if (answer == -1 && session.bytes.empty())
                continue; // the control keeps nothing for it
            SavedValue value;
            value.entry = &entry;
            value.kind = SavedValue::Kind::bytes;
            value.bytes = std::move(session.bytes);
            values.push_back(std::move(value));
        } else if (entry.has(PF_fSaveData)) {
            auto value = read_data_property(*instance, entry);
            if (!value)
                return Status::failure(ERR_SAVE, "cannot save " + path + ": " + value.error());
            if (auto* number = std::get_if<std::int32_t>(&value.value())) {
                std::string comment;
                if (entry.type() == DT_ENUM && *number >= 0 && static_cast<std::size_t>(*number) < entry.enum_names.size())
                    comment = enum_comment(entry.enum_names[static_cast<std::size_t>(*number)]);
                values.push_back(number_value(entry, *number, std::move(comment)));
            } else {
                values.push_back(saved_text(&entry, std::get<std::string>(value.value())));
            }
        }
    }
    return values;
}

} // namespace host
