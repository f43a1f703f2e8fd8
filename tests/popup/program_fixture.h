// The built module loaded by a host, as a program uses it: a run-mode form, Tarvik controls
// on it with their menu lists, Action assignments with the scripted user, Click observed.
#pragma once

#include "control/control_data.h"
#include "host/testing.h"
#include "tests/popup/popup_fixture.h"
#include "tests/support/module_form.h"

namespace popup_test {

// What a Click handler saw.
struct SeenClick {
    std::string control;
    std::int32_t index = -1;
    std::string command;
    bool menu_still_tracked = false; // the handler ran inside TrackPopupMenu
    int live_menus = 0; // menus alive while the handler ran
};

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        host::Status status = m_world.open(host::Mode::run);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    void TearDown() override
    {
        m_world.close();
        EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected no heap block left, got " << sim::describe(sim::accounting());
        EXPECT_TRUE(sim::failures().empty()) << sim::failures().front();
        sim::reset();
    }

    host::Form& form() { return m_world.form(); }

    // A control whose list is `entries`, as a loaded form gives it; every Click it raises is
    // recorded in clicks().
    host::Control add_tarvik(const char* name, const std::vector<Entry>& entries)
    {
        auto added = form().add_control("Tarvik", name);
        EXPECT_TRUE(added.ok()) << added.error();
        host::Control control = added.ok() ? added.value() : host::Control {};
        if (!entries.empty())
            give_list(control, entries);
        form().on_event(control, "Click", [this, name = std::string(name)](host::Control, const std::vector<host::Value>& params) {
            SeenClick seen;
            seen.control = name;
            if (params.size() == 2) {
                seen.index = std::get<std::int32_t>(params[0]);
                seen.command = std::get<std::string>(params[1]);
            }
            seen.menu_still_tracked = sim::menu_tracking();
            seen.live_menus = sim::accounting().menus;
            m_clicks.push_back(seen);
        });
        return control;
    }

    // Replaces the control's list in its record, as a loaded form gives it.
    static void give_list(host::Control control, const std::vector<Entry>& entries)
    {
        EXPECT_TRUE(support::give_list(control, entries)) << "expected the control to take " << support::describe(entries);
    }

    static void set(host::Control control, const char* property, host::Value value)
    {
        host::Status status = host::set_property(control, property, value);
        EXPECT_TRUE(status.ok()) << property << ": " << status.message;
    }

    static void user(std::initializer_list<sim::Action> actions)
    {
        for (const auto& action : actions)
            sim::queue_action(action);
    }

    const std::vector<SeenClick>& clicks() const { return m_clicks; }

private:
    support::ModuleForm m_world;
    std::vector<SeenClick> m_clicks;
};

} // namespace popup_test
