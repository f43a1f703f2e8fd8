// The fixture of the pop-up tests: a host, a form, real instances and a TARVIK object of the
// test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/menu/menu_list.h"
#include "control/model.h"
#include "control/tarvik.h"
#include "host/program.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"
#include "platform/sim/trace.h"
#include "tests/support/menu_entries.h"
#include "tests/support/menu_tree.h"
#include "tests/support/module_form.h"

namespace popup_test {

using namespace win16;
using support::Entry;
using support::make_list;
using support::tree_text;
using tarvik::MenuItem;
using tarvik::TARVIK;

// A host with the control's model, a run-mode form, instances on it, and a TARVIK object of
// the test's own whose working copy the test fills.
class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        host::Status status = m_world.open_with_model(tarvik::control_model(), host::Mode::run);
        ASSERT_TRUE(status.ok()) << status.message;
        m_object.emplace(nullptr);
        m_baseline = sim::accounting();
    }

    void TearDown() override
    {
        for (HGLOBAL block : m_blocks)
            GlobalFree(block);
        m_object.reset();
        m_world.close();
        sim::reset();
    }

    host::Control add_instance(const char* name = "Tarvik1")
    {
        auto control = form().add_control("Tarvik", name);
        EXPECT_TRUE(control.ok()) << control.error();
        return control.ok() ? control.value() : host::Control {};
    }

    // Serves `control` with `entries` in the working copy, as the control procedure does.
    void load(host::Control control, const std::vector<Entry>& entries)
    {
        object().hctl = control.hctl();
        object().data = tarvik::ControlData {};
        if (!entries.empty()) {
            object().data.menuList = make_list(entries);
            m_blocks.push_back(object().data.menuList);
        }
    }

    TARVIK& object() { return *m_object; }
    host::Form& form() { return m_world.form(); }
    const sim::Accounting& baseline() const { return m_baseline; }

    // The WM_POPUPCHOICE messages delivered while the posted messages are pumped.
    std::vector<sim::TraceRow> pump_choices()
    {
        sim::start_trace();
        sim::pump_messages();
        std::vector<sim::TraceRow> choices;
        for (const auto& row : sim::stop_trace()) {
            if (row.message == tarvik::WM_POPUPCHOICE)
                choices.push_back(row);
        }
        return choices;
    }

private:
    support::ModuleForm m_world;
    std::optional<TARVIK> m_object;
    std::vector<HGLOBAL> m_blocks;
    sim::Accounting m_baseline;
};

} // namespace popup_test
