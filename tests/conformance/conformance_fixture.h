// The fixture of the conformance scenarios: the built module loaded by a host, a form with
// Tarvik controls whose menus are set through their properties as a program sets them, and
// the scripted user of the backend (backend.h). Nothing here knows which backend runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "host/program.h"
#include "tests/conformance/backend.h"
#include "tests/support/menu_entries.h"
#include "tests/support/module_form.h"

namespace conformance {

using support::describe;
using support::entries_of;
using support::Entry;

// What a Click handler saw.
struct SeenClick {
    std::int32_t index = -1;
    std::string command;
    bool menu_was_open = false; // a pop-up menu was still open while the handler ran
};

class ConformanceTest : public ::testing::Test {
protected:
    void start(host::Mode mode)
    {
        start_test();
        host::Status status = m_world.open(mode);
        ASSERT_TRUE(status.ok()) << status.message;
    }
    void SetUp() override { start(host::Mode::run); }
    void TearDown() override { m_world.close(); }

    host::Form& form() { return m_world.form(); }

    // A Tarvik control with these entries; its Click events are recorded in clicks().
    host::Control add_tarvik(const std::vector<Entry>& entries)
    {
        auto added = form().add_control("Tarvik");
        EXPECT_TRUE(added.ok()) << added.error();
        host::Control control = added.ok() ? added.value() : host::Control {};
        EXPECT_TRUE(support::give_list(control, entries)) << "expected the control to take the list " << describe(entries);
        form().on_event(control, "Click", [this](host::Control, const std::vector<host::Value>& params) {
            SeenClick seen;
            if (params.size() == 2) {
                seen.index = std::get<std::int32_t>(params[0]);
                seen.command = std::get<std::string>(params[1]);
            }
            seen.menu_was_open = menu_open();
            m_clicks.push_back(seen);
        });
        return control;
    }

    static void set(host::Control control, const char* property, const host::Value& value)
    {
        host::Status status = host::set_property(control, property, value);
        EXPECT_TRUE(status.ok()) << property << " = " << host::describe(value) << ": " << status.message;
    }
    static host::Value get(host::Control control, const char* property)
    {
        auto value = host::get_property(control, property);
        EXPECT_TRUE(value.ok()) << property << ": " << value.error();
        return value.ok() ? value.value() : host::Value {};
    }
    static std::int32_t get_number(host::Control control, const char* property)
    {
        host::Value value = get(control, property);
        return std::holds_alternative<std::int32_t>(value) ? std::get<std::int32_t>(value) : -99999;
    }
    static std::string get_text(host::Control control, const char* property)
    {
        host::Value value = get(control, property);
        return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<not a text>";
    }

    // Opens the control's menu (assigns Action) while the user performs the steps; the
    // run's problems fail the test.
    void show_menu(host::Control control, const std::vector<Step>& steps)
    {
        expect_clean_run(run_with_user(steps, [&] { set(control, "Action", 1); }));
    }
    // Opens the Menu property's editor (design mode) while the user performs the steps.
    void open_designer(host::Control control, const std::vector<Step>& steps)
    {
        expect_clean_run(run_with_user(steps, [&] {
            host::Status status = host::open_editor(control, "Menu");
            EXPECT_TRUE(status.ok()) << status.message;
        }));
    }
    static void expect_clean_run(const std::vector<std::string>& problems)
    {
        for (const std::string& problem : problems)
            ADD_FAILURE() << backend_name() << ": " << problem;
    }

    const std::vector<SeenClick>& clicks() const { return m_clicks; }

private:
    support::ModuleForm m_world;
    std::vector<SeenClick> m_clicks;
};

// "left,top - right,bottom" for messages.
inline std::string describe(const win16::RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

} // namespace conformance
