// Control instances: each is named by a validated HCTL (see base/handle_table.h), owns its
// zeroed cbCtlExtra-byte record and a child window of its form's window.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>

#include "base/handle_table.h"
#include "base/text.h"
#include "host/api/control_api.h"
#include "host/control_window.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/names.h"
#include "host/testing.h"
#include "host/twips.h"
#include "platform/api/window.h"

namespace host {

namespace {

constexpr std::uint32_t control_kind = 0x3;

base::HandleTable<Instance>& table() { return detail::instances; }

} // namespace

// Made when the library loads, before any instance: a lookup (on every message a control
// serves) tests no guard of a first use. The places are made first, so that they go last.
constinit base::PlacePool<sizeof(Instance), alignof(Instance)> detail::instance_places;
base::HandleTable<Instance> detail::instances { control_kind };

std::size_t live_instances() { return table().live(); }

bool name_in_use(const Form& form, std::string_view name, std::int32_t index, HCTL except)
{
    for (Control control : form.controls()) {
        Instance* other = find_instance(control.hctl());
        if (!other || other->hctl == except || !base::equal_ignoring_case(other->name, name))
            continue;
        if (index < 0 || other->index < 0 || other->index == index)
            return true;
    }
    return false;
}

std::string default_control_name(const Form& form, const Host::ModelEntry& model)
{
    for (int n = 1;; ++n) {
        std::string name = model.default_name + std::to_string(n);
        if (!name_in_use(form, name, -1, 0))
            return name;
    }
}

Result<HCTL> create_instance(Form& form, const Host::ModelEntry& model, std::string_view name)
{
    std::string default_name;
    if (name.empty()) {
        default_name = default_control_name(form, model);
        name = default_name;
    } else if (!is_identifier(name)) {
        return Status::failure(ERR_BAD_PROPERTY_VALUE, "'" + std::string(name) + "' is not a valid control name");
    } else if (name_in_use(form, name, -1, 0)) {
        return Status::failure(ERR_BAD_PROPERTY_VALUE, "form " + form.name() + " already has a control named " + std::string(name));
    }
    Status failure;
    PlaceScale scale(screen_scale());
    Instance* instance = make_instance(form, model, name, -1, Placement {}, scale, failure);
    if (!instance)
        return failure;
    return instance->hctl;
}

void reserve_instances(std::size_t count)
{
    table().reserve(count);
    detail::instance_places.reserve(count);
    reserve_control_windows(count);
}

void destroy_instance(HCTL hctl)
{
    Instance* instance = find_instance(hctl);
    if (!instance || instance->destroying)
        return;
    instance->destroying = true;
    // The control sees WM_DESTROY while its record is still there, and frees what it holds.
    if (win16::HWND hwnd = instance->hwnd) {
        if (win16::IsWindow(hwnd))
            win16::DestroyWindow(hwnd);
        forget_control_window(hwnd);
    }
    instance = find_instance(hctl);
    if (!instance)
        return;
    // Texts the host stored in the record belong to the host.
    for (const PropertyEntry& entry : instance->model->properties) {
        if (entry.type() == DT_HSZ && entry.has(PF_fSetData)) {
            HSZ hsz;
            std::memcpy(&hsz, instance->record.data() + entry.info->offsetData, sizeof hsz);
            VBDestroyHsz(hsz);
        }
    }
    instance->form->forget(Control(hctl));
    table().remove(hctl);
}

namespace testing {

std::size_t live_instances() { return host::live_instances(); }

} // namespace testing

} // namespace host

extern "C" {

void* VBDerefControl(HCTL hctl)
{
    // The control derefs its instance on every message: the table is asked directly, not
    // through the library's exported lookup.
    host::Instance* instance = host::table().find(hctl);
    return instance ? instance->record.data() : nullptr;
}
}
