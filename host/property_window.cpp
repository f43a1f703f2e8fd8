// The property window: the rows it shows for a control, and opening a property's editor.
//
// A row's text: data properties formatted by type (an enum as its name, "0 - Left"; a
// boolean as True or False), properties with PF_fGetHszMsg as the text the control answers to
// VBM_GETPROPERTYHSZ (lParam a pointer to a string-handle slot), other message properties as
// their value. The editor: VBM_QUERYPROPEDITOR answered 0 offers it; VBM_INITPROPPOPUP answers
// the editor's window (low 16 bits; 0 or -1 for none), which the host shows and then runs the
// message loop until it is idle; a window still there afterwards is destroyed.
#include "host/active_form.h"
#include "host/control_window.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/property_engine.h"
#include "host/strings.h"
#include "platform/api/window.h"

namespace host {

namespace {

bool shown(const PropertyEntry& entry)
{
    switch (entry.standard) {
    case Standard::hwnd:
    case Standard::parent:
        return false; // run-time values, not edited
    case Standard::none:
        return !entry.has(PF_fNoShow);
    default:
        return true;
    }
}

std::string format(const PropertyEntry& entry, const Value& value)
{
    const auto* number = std::get_if<std::int32_t>(&value);
    if (!number)
        return std::get<std::string>(value);
    if (entry.type() == DT_ENUM && *number >= 0 && static_cast<std::size_t>(*number) < entry.enum_names.size())
        return entry.enum_names[static_cast<std::size_t>(*number)];
    if (entry.type() == DT_BOOL)
        return *number ? "True" : "False";
    return std::to_string(*number);
}

std::string row_text(HCTL hctl, const PropertyEntry& entry)
{
    if (entry.has(PF_fGetHszMsg)) {
        HSZ hsz = 0;
        call_control(hctl, VBM_GETPROPERTYHSZ, entry.index, reinterpret_cast<win16::LPARAM>(&hsz));
        std::string text = hsz_text(hsz).value_or(std::string());
        VBDestroyHsz(hsz);
        return text;
    }
    Instance* instance = find_instance(hctl);
    if (!instance)
        return {};
    if (entry.standard == Standard::index && instance->index < 0)
        return {};
    if (entry.standard == Standard::none && !entry.has(PF_fGetData) && !entry.has(PF_fGetMsg))
        return {};
    auto value = read_property(*instance, entry);
    return value ? format(entry, value.value()) : std::string();
}

bool offers_editor(HCTL hctl, const PropertyEntry& entry)
{
    if (entry.standard != Standard::none)
        return false;
    return call_control(hctl, VBM_QUERYPROPEDITOR, entry.index, 0) == 0;
}

} // namespace

Result<std::vector<PropertyRow>> property_window(Control control)
{
    Instance* instance = find_instance(control.hctl());
    if (!instance)
        return Status::failure(ERR_NO_SUCH_CONTROL, "the control no longer exists");
    const Host::ModelEntry* model = instance->model;
    bool design = instance->form->mode() == Mode::design;
    std::vector<PropertyRow> rows;
    for (const PropertyEntry& entry : model->properties) {
        if (!shown(entry))
            continue;
        if (!find_instance(control.hctl()))
            return Status::failure(ERR_NO_SUCH_CONTROL, "the control went away");
        PropertyRow row;
        row.name = entry.name;
        row.index = entry.index;
        row.text = row_text(control.hctl(), entry);
        row.has_editor = design && offers_editor(control.hctl(), entry);
        rows.push_back(std::move(row));
    }
    return rows;
}

Status open_editor(Control control, std::string_view property_name)
{
    Instance* instance = find_instance(control.hctl());
    if (!instance)
        return Status::failure(ERR_NO_SUCH_CONTROL, "the control no longer exists");
    std::string label = instance->name + "." + std::string(property_name);
    if (instance->form->mode() != Mode::design)
        return Status::failure(ERR_MODE, label + ": editors open only in design mode");
    const PropertyEntry* entry = instance->model->find_property(property_name);
    if (!entry)
        return Status::failure(ERR_PROPERTY_NOT_FOUND, instance->name + ": class " + instance->model->class_name + " has no property '" + std::string(property_name) + "'");
    HCTL hctl = control.hctl();
    if (!offers_editor(hctl, *entry))
        return Status::failure(ERR_NO_EDITOR, label + ": the property offers no editor");
    if (Instance* current = find_instance(hctl))
        set_active_form(current->form);
    win16::LONG answer = call_control(hctl, VBM_INITPROPPOPUP, entry->index, 0);
    win16::WORD word = win16::LOWORD(static_cast<win16::DWORD>(answer));
    if (answer == -1 || word == 0 || word == 0xFFFF)
        return Status::success(); // the control opened nothing to show
    win16::HWND editor = win16::window_handle_from_word(word);
    if (!win16::IsWindow(editor))
        return Status::failure(ERR_NO_EDITOR, label + ": the control answered window " + std::to_string(word) + ", which does not exist");
    win16::ShowWindow(editor, win16::SW_SHOW);
    pump();
    if (win16::IsWindow(editor))
        win16::DestroyWindow(editor);
    pump();
    return Status::success();
}

} // namespace host
