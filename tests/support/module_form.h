// The built module loaded by a host, with a form: where the suites that go through the module
// as a program does start from. TARVIK_MODULE_PATH names the module (each suite's build
// defines it). Suites that link the control's objects register its model the same way.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "control/control_data.h"
#include "host/api/control_api.h"
#include "host/program.h"
#include "platform/api/heap.h"
#include "tests/support/menu_entries.h"

namespace support {

// The environment a host of forms of this mode runs in.
inline host::Environment environment_for(host::Mode mode)
{
    return mode == host::Mode::run ? host::Environment::runtime : host::Environment::design;
}

class ModuleForm {
public:
    // A host of `environment` with the module loaded; no form yet. Answers the load's status.
    [[nodiscard]] host::Status load(host::Environment environment)
    {
        m_form = nullptr;
        m_host.reset();
        m_host.emplace(environment);
        return m_host->load_module(TARVIK_MODULE_PATH);
    }

    // The module loaded by a host of the environment for `mode`, and a form of that mode.
    [[nodiscard]] host::Status open(host::Mode mode, std::string_view form_name = "Form1")
    {
        host::Status status = load(environment_for(mode));
        if (status.number == 0)
            m_form = &m_host->new_form(form_name, mode);
        return status;
    }

    // A host of the environment for `mode` with `model` registered as the program's own (a
    // suite that links the control's objects), and a form of that mode.
    [[nodiscard]] host::Status open_with_model(MODEL* model, host::Mode mode, std::string_view form_name = "Form1")
    {
        m_form = nullptr;
        m_host.reset();
        m_host.emplace(environment_for(mode));
        host::Status status = m_host->register_model(nullptr, model);
        if (status.number == 0)
            m_form = &m_host->new_form(form_name, mode);
        return status;
    }

    // The host goes, with its forms, their instances and the module.
    void close()
    {
        m_form = nullptr;
        m_host.reset();
    }

    host::Host& host() { return *m_host; }
    host::Form& form() { return *m_form; }
    void set_form(host::Form* form) { m_form = form; }

private:
    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
};

// The per-instance record of a Tarvik control; null for a handle the host refuses.
inline tarvik::ControlData* record_of(host::Control control) { return static_cast<tarvik::ControlData*>(VBDerefControl(control.hctl())); }

// Replaces the control's list in its record by a block of these entries (no list for no
// entries), as loading a form gives it, in one step. False when
// the control has no record or the heap refuses the block.
[[nodiscard]] inline bool give_list(host::Control control, const std::vector<Entry>& entries)
{
    tarvik::ControlData* record = record_of(control);
    if (record == nullptr)
        return false;
    const win16::HGLOBAL block = make_list(entries);
    if (block == 0 && !entries.empty())
        return false;
    if (record->menuList != 0)
        win16::GlobalFree(record->menuList);
    record->menuList = block;
    return true;
}

// The control's list as its record holds it, up to the first empty caption.
inline std::vector<Entry> entries_of(host::Control control)
{
    const tarvik::ControlData* record = record_of(control);
    return record != nullptr ? entries_of(record->menuList) : std::vector<Entry> {};
}

} // namespace support
