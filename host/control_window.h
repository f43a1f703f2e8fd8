// The window classes of the controls and of the forms, and the controls' windows.
#pragma once

#include <cstddef>
#include <cstdint>

#include "base/library_internal.h"
#include "host/active_form.h"
#include "host/api/control_api.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

Status register_control_window_class(Host::ModelEntry& entry);
void unregister_control_window_class(const Host::ModelEntry& entry);
class PlaceScale;
// Makes an instance named `name`, which the caller has checked is a name and is free (a load
// checks all names at once), and its window at `placement` in pixels by `scale`. Null when
// it could not, with why in `failure` (written only then). Here with the window's making,
// which it runs inline: a load makes thousands.
BASE_LIBRARY_INTERNAL Instance* make_instance(Form& form, const Host::ModelEntry& model, std::string_view name, std::int32_t index, const Placement& placement, PlaceScale& scale, Status& failure);
// Room for `count` more controls' windows without growth on the way.
BASE_LIBRARY_INTERNAL void reserve_control_windows(std::size_t count);
void forget_control_window(win16::HWND hwnd);
void place_control_window(const Instance& instance);
// Sends a host message to the control procedure (not through the window system).
win16::LONG call_control(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);
// The same for a caller that holds the control's instance (find_instance(instance.hctl)).
// Inline: a load sends one to every control it records.
inline win16::LONG call_control(const Instance& instance, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    set_active_form(instance.form);
    return instance.model->model->pctlproc(instance.hctl, instance.hwnd, msg, wparam, lparam);
}
Status register_form_window_class();
void unregister_form_window_class();
const char* form_window_class();

} // namespace host
