// A program's world for the reliability tests: a host with the built module loaded, a form,
// Tarvik controls and their lists, and what the window system and the host have handed out.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/control_data.h"
#include "host/api/control_api.h"
#include "host/program.h"
#include "host/testing.h"
#include "control/menu/menu_item.h"
#include "platform/api/heap.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"
#include "tests/support/menu_entries.h"
#include "tests/support/module_form.h"

namespace reliability {

using support::Entry;
using support::record_of;
using support::records_of;

// A list block as its bytes (empty for no list) and its handle.
struct ListSnapshot {
    std::uint32_t handle = 0;
    std::vector<tarvik::MenuItem> records;
    bool same_as(const ListSnapshot& other) const
    {
        return handle == other.handle && records.size() == other.records.size()
            && (records.empty() || std::memcmp(records.data(), other.records.data(), records.size() * sizeof(tarvik::MenuItem)) == 0);
    }
};

inline ListSnapshot list_of(host::Control control)
{
    ListSnapshot snapshot;
    const tarvik::ControlData* record = record_of(control);
    if (record == nullptr || record->menuList == 0)
        return snapshot;
    snapshot.handle = record->menuList;
    const win16::DWORD bytes = win16::GlobalSize(record->menuList);
    const auto* items = static_cast<const tarvik::MenuItem*>(win16::GlobalLock(record->menuList));
    if (items != nullptr)
        snapshot.records.assign(items, items + bytes / sizeof(tarvik::MenuItem));
    win16::GlobalUnlock(record->menuList);
    return snapshot;
}

inline bool same_records(const std::vector<tarvik::MenuItem>& a, const std::vector<tarvik::MenuItem>& b)
{
    return a.size() == b.size() && (a.empty() || std::memcmp(a.data(), b.data(), a.size() * sizeof(tarvik::MenuItem)) == 0);
}

// A host of the given environment with the built module loaded.
class World {
public:
    explicit World(host::Environment environment, bool load_module = true)
        : m_host(std::in_place, environment)
    {
        if (load_module) {
            host::Status status = m_host->load_module(TARVIK_MODULE_PATH);
            EXPECT_TRUE(status.ok()) << "expected the module to load, got " << status.message;
        }
    }

    host::Host& host() { return *m_host; }
    void end() { m_host.reset(); }

    // A form of that mode with one Tarvik control named Tarvik1 holding the entries.
    host::Control add_form_with_control(host::Mode mode, const std::vector<Entry>& entries)
    {
        m_form = &m_host->new_form("Form1", mode);
        auto added = m_form->add_control("Tarvik", "Tarvik1");
        EXPECT_TRUE(added.ok()) << added.error();
        if (!added.ok())
            return {};
        if (!entries.empty()) {
            EXPECT_TRUE(support::give_list(added.value(), entries)) << "expected the control to take " << support::describe(entries);
        }
        m_form->set_changed(false);
        return added.value();
    }
    host::Form& form() { return *m_form; }
    void set_form(host::Form* form) { m_form = form; }

private:
    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
};

inline void queue(std::initializer_list<sim::Action> actions)
{
    for (const sim::Action& action : actions)
        sim::queue_action(action);
}

inline std::string failures_text()
{
    std::string text;
    for (const std::string& failure : sim::failures())
        text += failure + "\n";
    return text;
}

// What is live in the window system and the host, to compare before and after.
struct Live {
    sim::Accounting accounting;
    host::testing::LiveStrings strings;
    std::size_t instances = 0;
    bool operator==(const Live&) const = default;
};
inline Live live() { return { sim::accounting(), host::testing::live_strings(), host::testing::live_instances() }; }
inline std::string describe(const Live& live)
{
    return sim::describe(live.accounting) + " hsz=" + std::to_string(live.strings.hsz) + " hlstr=" + std::to_string(live.strings.hlstr)
        + " instances=" + std::to_string(live.instances);
}

} // namespace reliability
