// Soak: a program that shows its menu and opens the design window over and over, through the
// loaded module and the host's program API, holds no more windows, menus, GDI objects, heap
// blocks, host strings or instances at the end than after its first cycle.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <iostream>

#include "platform/api/window.h"
#include "tests/reliability/world.h"
#include "tests/support/sample_menus.h"

namespace reliability {
namespace {

using support::FILE_MENU;

// Cycle counts; TARVIK_SOAK_CYCLES scales them (0.1 for a quick look, 10 for a long soak).
int cycles(int normal)
{
    const char* scale = std::getenv("TARVIK_SOAK_CYCLES");
    const double factor = scale ? std::atof(scale) : 1.0;
    return std::max(1, static_cast<int>(normal * factor));
}

class SoakTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override
    {
        EXPECT_TRUE(sim::failures().empty()) << failures_text();
        sim::clear_failures();
        sim::reset();
    }

    // Runs `cycle` n times; the live counts after every thousandth cycle must equal those
    // after the first. Prints the counts before the first cycle, after it and at the end.
    void soak(const char* what, int n, const std::function<void(int)>& cycle)
    {
        const Live before = live();
        cycle(0);
        const Live first = live();
        for (int i = 1; i < n; ++i) {
            cycle(i);
            if (i % 1000 == 0 || i == n - 1) {
                const Live now = live();
                ASSERT_EQ(now, first) << what << ", after cycle " << i << ": expected " << describe(first) << ", got " << describe(now);
            }
            if (HasFatalFailure())
                return;
        }
        std::cout << what << ", " << n << " cycles\n  before:      " << describe(before) << "\n  after one:   " << describe(first)
                  << "\n  after all:   " << describe(live()) << "\n";
    }
};

TEST_F(SoakTest, ShowPickAndDismissLeaveNothingBehind)
{
    World world(host::Environment::runtime);
    host::Control control = world.add_form_with_control(host::Mode::run, FILE_MENU);
    int clicks = 0;
    world.form().on_event(control, "Click", [&clicks](host::Control, const std::vector<host::Value>&) { ++clicks; });
    const int n = cycles(10000);
    soak("show/pick/dismiss", n, [&](int i) {
        switch (i % 3) {
        case 0: queue({ sim::PickPath { { "File", "Open" } } }); break;
        case 1: queue({ sim::PickPath { { "Exit" } } }); break;
        default: queue({ sim::Dismiss {} }); break;
        }
        host::Status status = host::set_property(control, "Action", std::int32_t { 1 });
        ASSERT_TRUE(status.ok()) << status.message;
        world.form().clear_events();
    });
    EXPECT_EQ(clicks, n - n / 3) << "expected a Click for every pick";
    EXPECT_EQ(sim::pending_actions(), 0u);
}

TEST_F(SoakTest, DesignWindowOkAndCancelLeaveNothingBehind)
{
    World world(host::Environment::design);
    host::Control control = world.add_form_with_control(host::Mode::design, FILE_MENU);
    const int n = cycles(1000);
    soak("design window open/OK/Cancel", n, [&](int i) {
        switch (i % 3) {
        case 0: queue({ sim::TypeText { i % 2 ? "&File" : "F&ile" }, sim::ClickControl { "OK" } }); break;
        case 1: queue({ sim::Key { "Down" }, sim::ClickControl { "Cancel" } }); break;
        default: queue({ sim::ClickControl { "OK" } }); break;
        }
        host::Status status = host::open_editor(control, "Menu");
        ASSERT_TRUE(status.ok()) << status.message;
        ASSERT_EQ(sim::pending_actions(), 0u) << "cycle " << i << ": expected the dialog to take the whole script";
        ASSERT_EQ(list_of(control).records.size(), FILE_MENU.size() + 1) << "cycle " << i << ": expected the menu to keep its entries";
    });
}

// A program that opens and closes forms for ever registers and unregisters the form's window
// class each time: more times than the platform has class atoms.
TEST_F(SoakTest, FormsOpenedAndClosedMoreTimesThanThereAreClassAtoms)
{
    World world(host::Environment::runtime);
    const int n = cycles(0x4000 + 100);
    soak("form open/close", n, [&](int i) {
        host::Form& form = world.host().new_form("Form1", host::Mode::run);
        ASSERT_NE(form.hwnd(), nullptr) << "cycle " << i << ": expected the form's window";
        world.host().close_form(form);
    });
}

} // namespace
} // namespace reliability
