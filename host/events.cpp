// Events: VBFireEvent decodes the control's parameter block by the event's parameter types
// and runs the program's handler for that control and event.
//
// The block holds one pointer-sized slot per parameter in reverse order of the profile (the
// last parameter first), then a reserved slot. An ET_I2 slot points to an int16, an ET_I4
// slot to an int32, an ET_SD slot holds an HLSTR in its low 32 bits.
#include <string>

#include "base/text.h"
#include "host/api/control_api.h"
#include "host/events.h"
#include "host/instance_table.h"
#include "host/names.h"
#include "host/strings.h"

namespace host {

namespace {

int s_program_depth = 0; // event handlers running, outermost first

// The parameters in profile order, or the number of the error that stops the event.
Result<std::vector<Value>> decode_parameters(const EVENTINFO& event, const void* params)
{
    std::vector<Value> values;
    if (event.cParms == 0)
        return values;
    if (!params)
        return Status::failure(ERR_BAD_PROPERTY_VALUE, "no parameter block");
    const auto* slots = static_cast<const EVENTSLOT*>(params);
    for (std::uint16_t k = 0; k < event.cParms; ++k) {
        EVENTSLOT slot = slots[event.cParms - 1 - k];
        switch (event.npParmTypes[k]) {
        case ET_I2:
            if (!slot)
                return Status::failure(ERR_BAD_PROPERTY_VALUE, "parameter " + std::to_string(k) + ": null pointer");
            values.emplace_back(static_cast<std::int32_t>(*reinterpret_cast<const std::int16_t*>(slot)));
            break;
        case ET_I4:
            if (!slot)
                return Status::failure(ERR_BAD_PROPERTY_VALUE, "parameter " + std::to_string(k) + ": null pointer");
            values.emplace_back(*reinterpret_cast<const std::int32_t*>(slot));
            break;
        case ET_SD: {
            auto bytes = hlstr_bytes(static_cast<HLSTR>(slot & 0xFFFFFFFFu));
            if (!bytes)
                return Status::failure(ERR_BAD_PROPERTY_VALUE, "parameter " + std::to_string(k) + ": invalid string handle");
            values.emplace_back(*bytes);
            break;
        }
        default:
            return Status::failure(ERR_TYPE_MISMATCH, "parameter " + std::to_string(k) + ": type " + std::to_string(event.npParmTypes[k]) + " is not supported by this host");
        }
    }
    return values;
}

} // namespace

bool in_program_code() { return s_program_depth > 0; }

ProgramCode::ProgramCode() { ++s_program_depth; }
ProgramCode::~ProgramCode() { --s_program_depth; }

void Form::on_event(Control control, std::string_view event, EventHandler handler)
{
    std::string key = base::lower(event);
    for (auto& existing : m_handlers) {
        if (existing.hctl == control.hctl() && existing.event == key) {
            existing.handler = std::move(handler);
            return;
        }
    }
    m_handlers.push_back({ control.hctl(), key, std::move(handler) });
}

} // namespace host

extern "C" {

ERR VBFireEvent(HCTL hctl, std::uint16_t event, void* params)
{
    host::Instance* instance = host::find_instance(hctl);
    if (!instance)
        return host::ERR_NO_SUCH_CONTROL;
    if (event >= instance->model->events.size())
        return host::ERR_PROPERTY_NOT_FOUND;
    const EVENTINFO& info = *instance->model->events[event];
    auto values = host::decode_parameters(info, params);
    if (!values)
        return static_cast<ERR>(values.error_number());

    host::Form* form = instance->form;
    form->event_log().push_back({ instance->name, info.npszName, values.value() });
    host::EventHandler handler;
    std::string key = base::lower(info.npszName);
    for (auto& candidate : form->handlers()) {
        if (candidate.hctl == hctl && candidate.event == key)
            handler = candidate.handler;
    }
    if (handler) {
        // The handler is program code: it may change or remove this control, so nothing of
        // the instance is used after it.
        host::ProgramCode code;
        handler(host::Control(hctl), values.value());
    }
    return 0;
}
}
