// The built module loaded by path, as the host loads it: its entry points by name, and one
// instance served end to end through the module's own control procedure.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/module.h"
#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "tests/support/module_form.h"

namespace control_test {
namespace {

TEST(Module, ExportsItsEntryPointsByName)
{
    sim::reset();
    win16::HINSTANCE module = win16::LoadLibrary(TARVIK_MODULE_PATH);
    ASSERT_NE(module, nullptr) << "expected " << TARVIK_MODULE_PATH << " to load";
    for (const char* name : { "LIBMAIN", "VBINITCC", "VBTERMCC", "VBGETMODELINFO", "TARVIKCTLPROC", "TARVIK_POPUPWNDPROC", "TARVIK_DLGPROC" }) {
        SCOPED_TRACE(name);
        EXPECT_NE(win16::GetProcAddress(module, name), nullptr);
    }
    auto get_model_info = reinterpret_cast<PFN_VBGETMODELINFO>(win16::GetProcAddress(module, "VBGETMODELINFO"));
    ASSERT_NE(get_model_info, nullptr);
    const MODELINFO* info = get_model_info(VB_VERSION);
    ASSERT_NE(info, nullptr);
    ASSERT_NE(info->lplpmodel[0], nullptr);
    EXPECT_EQ(reinterpret_cast<win16::FARPROC>(info->lplpmodel[0]->pctlproc), win16::GetProcAddress(module, "TARVIKCTLPROC"))
        << "expected the model to name the exported control procedure";
    win16::FreeLibrary(module);
}

// Three hosts in one process share the module; the third refuses its model (it holds a
// different model of the class already) and balances its VBINITCC with VBTERMCC. The library
// must count both calls, so that the two hosts that use it keep it until they end.
TEST(Module, AHostThatRefusesTheModelLeavesTheOthersServed)
{
    sim::reset();
    const sim::Accounting empty = sim::accounting();
    std::optional<host::Host> first(std::in_place, host::Environment::runtime);
    std::optional<host::Host> second(std::in_place, host::Environment::runtime);
    std::optional<host::Host> third(std::in_place, host::Environment::runtime);
    ASSERT_TRUE(first->load_module(TARVIK_MODULE_PATH).ok());
    ASSERT_TRUE(second->load_module(TARVIK_MODULE_PATH).ok());
    MODEL other = *first->find_model("Tarvik")->model;
    ASSERT_TRUE(third->register_model(nullptr, &other).ok());
    const sim::Accounting with_two = sim::accounting();
    EXPECT_EQ(third->load_module(TARVIK_MODULE_PATH).number, host::ERR_LOAD);
    EXPECT_EQ(sim::accounting(), with_two) << "expected the refusal to leave the library as the two hosts have it";

    host::Form& form = first->new_form("Form1", host::Mode::run);
    auto added = form.add_control("Tarvik");
    ASSERT_TRUE(added.ok()) << added.error();
    ASSERT_TRUE(host::set_property(added.value(), "MenuItems", 2).ok());
    ASSERT_TRUE(host::set_property(added.value(), "MenuCaption", std::string("Open")).ok());
    third.reset();
    second.reset();
    // The first host's control is still served by the control procedure, not by default
    // processing, and the hidden window class is still there for its pop-up.
    auto items = host::get_property(added.value(), "MenuItems");
    ASSERT_TRUE(items.ok()) << items.error();
    EXPECT_EQ(items.value(), host::Value(1));
    EXPECT_EQ(host::set_property(added.value(), "MenuIndex", 2).number, 30002);
    win16::HINSTANCE module = win16::LoadLibrary(TARVIK_MODULE_PATH);
    win16::HWND owner = win16::CreateWindow("CLASS_TEMP_TARVIK", nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, module, nullptr);
    EXPECT_NE(owner, nullptr) << "expected the hidden window class still registered";
    win16::DestroyWindow(owner);
    win16::FreeLibrary(module);

    first.reset();
    EXPECT_EQ(sim::accounting(), empty) << "expected " << sim::describe(empty) << ", got " << sim::describe(sim::accounting());
}

class LoadedModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        host::Status status = m_world.open(host::Mode::run);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    support::ModuleForm m_world;
};

TEST_F(LoadedModule, PropertiesReachTheModulesControlProcedure)
{
    auto added = m_world.form().add_control("Tarvik");
    ASSERT_TRUE(added.ok()) << added.error();
    host::Control control = added.value();
    const int blocks_before = sim::accounting().heap_blocks;

    ASSERT_TRUE(host::set_property(control, "MenuItems", 2).ok());
    ASSERT_TRUE(host::set_property(control, "MenuCaption", std::string("Open")).ok());
    ASSERT_TRUE(host::set_property(control, "MenuName", std::string("mnuOpen")).ok());
    EXPECT_EQ(host::get_property(control, "MenuItems").value(), host::Value(1));
    EXPECT_EQ(host::get_property(control, "CurrentMenu").value(), host::Value(std::string("mnuOpen")));
    EXPECT_EQ(host::set_property(control, "MenuIndex", 2).number, 30002) << "expected the control's error number";
    EXPECT_EQ(host::set_property(control, "MenuItems", 668).number, host::ERR_BAD_PROPERTY_VALUE);
    EXPECT_EQ(sim::accounting().heap_blocks, blocks_before + 1);

    // Removing the control destroys its window, and the list goes with it.
    ASSERT_TRUE(m_world.form().remove_control(control).ok());
    EXPECT_EQ(sim::accounting().heap_blocks, blocks_before);
}

TEST_F(LoadedModule, EndingTheHostEndsTheLibrary)
{
    const int blocks_with_module = sim::accounting().heap_blocks;
    EXPECT_GE(blocks_with_module, 1) << "expected the TARVIK object on the heap";
    m_world.close();
    EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected VBTERMCC to free the object";
}

} // namespace
} // namespace control_test
