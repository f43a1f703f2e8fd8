// A host with the control's model registered from the test's own copy of the control, a
// form with instances, and a TARVIK object of the test's own that serves them through the
// message server with a default processing that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/dispatch.h"
#include "control/menu/menu_list.h"
#include "control/model.h"
#include "control/tarvik.h"
#include "host/program.h"
#include "platform/sim/sim.h"
#include "tests/support/module_form.h"

namespace control_test {

using tarvik::ControlData;
using tarvik::TARVIK;

constexpr win16::LONG DEFAULT_ANSWER = 0x00C0FFEE; // what the recording default processing answers

// A message that reached default processing, with the instance's record as it was then.
struct DefaultCall {
    HCTL hctl;
    std::uint16_t msg;
    std::uint16_t wparam;
    win16::LPARAM lparam;
    bool had_record;
    ControlData record;
};

inline std::vector<DefaultCall>& default_calls()
{
    static std::vector<DefaultCall> calls;
    return calls;
}

inline win16::LONG recording_default(HCTL hctl, win16::HWND, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    DefaultCall call { hctl, msg, wparam, lparam, false, {} };
    if (const void* record = VBDerefControl(hctl)) {
        call.had_record = true;
        std::memcpy(&call.record, record, sizeof call.record);
    }
    default_calls().push_back(call);
    return DEFAULT_ANSWER;
}

inline ControlData record_of(HCTL hctl)
{
    ControlData data {};
    if (const void* record = VBDerefControl(hctl))
        std::memcpy(&data, record, sizeof data);
    return data;
}

inline bool same_record(const ControlData& a, const ControlData& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

class ControlFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        default_calls().clear();
        host::Status status = m_world.open_with_model(tarvik::control_model(), host::Mode::run);
        ASSERT_TRUE(status.ok()) << status.message;
        m_object.emplace(nullptr);
    }

    // Every instance's window goes away as a form closes: its list is freed with it.
    void TearDown() override
    {
        for (HCTL hctl : m_instances)
            serve(hctl, win16::WM_DESTROY, 0, 0);
        EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected no heap block left, got " << sim::describe(sim::accounting());
        m_object.reset();
        m_world.close();
        default_calls().clear();
    }

    HCTL add_instance()
    {
        auto control = form().add_control("Tarvik");
        EXPECT_TRUE(control.ok()) << control.error();
        if (!control.ok())
            return 0;
        m_instances.push_back(control->hctl());
        return control->hctl();
    }

    TARVIK& object() { return *m_object; }
    host::Form& form() { return m_world.form(); }

    // One message served by the control's own table.
    win16::LONG serve(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
    {
        return tarvik::serve_message(&*m_object, tarvik::dispatch_table(), recording_default, hctl, nullptr, msg, wparam, lparam);
    }
    win16::LONG set(HCTL hctl, std::uint16_t index, std::int32_t value)
    {
        return serve(hctl, VBM_SETPROPERTY, index, static_cast<win16::LPARAM>(value));
    }
    win16::LONG set_text(HCTL hctl, std::uint16_t index, const char* text)
    {
        return serve(hctl, VBM_SETPROPERTY, index, reinterpret_cast<win16::LPARAM>(text));
    }
    std::optional<std::int16_t> get(HCTL hctl, std::uint16_t index)
    {
        std::int16_t slot = 0x5A5A;
        if (serve(hctl, VBM_GETPROPERTY, index, reinterpret_cast<win16::LPARAM>(&slot)) != 0)
            return std::nullopt;
        return slot;
    }

private:
    support::ModuleForm m_world;
    std::optional<TARVIK> m_object;
    std::vector<HCTL> m_instances;
};

} // namespace control_test
