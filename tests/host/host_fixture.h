// A host with the tests' fake control registered and one design-time form; at the end the
// host is gone and has left no instance, string, window or class behind.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "host/program.h"
#include "host/testing.h"
#include "platform/sim/sim.h"
#include "tests/host/fake_control.h"

namespace host_test {

using host::Value;

inline Value text(const char* s) { return Value(std::string(s)); }

class HostFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        fake::reset();
        m_baseline = sim::accounting();
        m_host = std::make_unique<host::Host>();
        register_fake(*m_host);
        m_form = &m_host->new_form("Form1", host::Mode::design);
    }

    void TearDown() override
    {
        m_host.reset();
        host::testing::fail_nth_string(0);
        host::testing::set_file_system(nullptr);
        host::testing::set_string_space(1024 * 1024);
        EXPECT_EQ(host::testing::live_instances(), 0u) << "instances left behind";
        auto strings = host::testing::live_strings();
        EXPECT_EQ(strings.hsz, 0u) << "HSZ strings left behind";
        EXPECT_EQ(strings.hlstr, 0u) << "HLSTR strings left behind";
        auto now = sim::accounting();
        EXPECT_EQ(now, m_baseline) << "expected " << sim::describe(m_baseline) << ", got " << sim::describe(now);
    }

    static void register_fake(host::Host& host)
    {
        host::Status status = host.register_model(nullptr, fake::model());
        ASSERT_TRUE(status.ok()) << status.message;
        status = host.register_model(nullptr, fake::visible_model());
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // Makes the fixture's form a run-mode one: program code sets the properties that the
    // property window does not show, and the host refuses them in design mode.
    void use_run_form() { m_form = &m_host->new_form("Running", host::Mode::run); }

    host::Control add(const char* name = "", const char* class_name = "Fake")
    {
        auto made = m_form->add_control(class_name, name);
        EXPECT_TRUE(made.ok()) << made.error();
        return made.ok() ? made.value() : host::Control();
    }

    template <typename T>
    T record_field(host::Control control, std::size_t offset)
    {
        T value {};
        if (auto* record = static_cast<const std::uint8_t*>(VBDerefControl(control.hctl())))
            std::memcpy(&value, record + offset, sizeof value);
        return value;
    }

    sim::Accounting m_baseline;
    std::unique_ptr<host::Host> m_host;
    host::Form* m_form = nullptr;
};

} // namespace host_test
