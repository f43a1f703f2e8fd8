// The built module loaded by path, as the host loads it: its entry points by name, and one
// instance served end to end through the module's own control procedure.
#include <gtest/gtest.h>

#include <string>

#include "host/program.h"
#include "platform/api/module.h"
#include "platform/sim/sim.h"

namespace control_test {
namespace {

TEST(Module, ExportsItsEntryPointsByName)
{
    sim::reset();
    win16::HINSTANCE module = win16::LoadLibrary(TARVIK_MODULE_PATH);
    ASSERT_NE(module, nullptr) << "expected " << TARVIK_MODULE_PATH << " to load";
    for (const char* name : {"LIBMAIN", "VBINITCC", "VBTERMCC", "VBGETMODELINFO", "TARVIKCTLPROC", "TARVIK_POPUPWNDPROC", "TARVIK_DLGPROC"}) {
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

class LoadedModule : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        m_host.emplace(host::Environment::runtime);
        host::Status status = m_host->load_module(TARVIK_MODULE_PATH);
        ASSERT_TRUE(status.ok()) << status.message;
        m_form = &m_host->new_form("Form1", host::Mode::run);
    }

    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
};

TEST_F(LoadedModule, PropertiesReachTheModulesControlProcedure)
{
    auto added = m_form->add_control("Tarvik");
    ASSERT_TRUE(added.ok()) << added.error();
    host::Control control = added.value();
    const int blocks_before = sim::accounting().heap_blocks;

    ASSERT_TRUE(host::set_property(control, "MenuItems", 2).ok());
    ASSERT_TRUE(host::set_property(control, "MenuCaption", std::string("Open")).ok());
    ASSERT_TRUE(host::set_property(control, "MenuName", std::string("mnuOpen")).ok());
    EXPECT_EQ(host::get_property(control, "MenuItems").value(), host::Value(1));
    EXPECT_EQ(host::get_property(control, "CurrentMenu").value(), host::Value(std::string("mnuOpen")));
    EXPECT_EQ(host::set_property(control, "MenuIndex", 1).number, 30002) << "expected the control's error number";
    EXPECT_EQ(host::set_property(control, "MenuItems", 668).number, host::ERR_BAD_PROPERTY_VALUE);
    EXPECT_EQ(sim::accounting().heap_blocks, blocks_before + 1);

    // Removing the control destroys its window, and the list goes with it.
    ASSERT_TRUE(m_form->remove_control(control).ok());
    EXPECT_EQ(sim::accounting().heap_blocks, blocks_before);
}

TEST_F(LoadedModule, EndingTheHostEndsTheLibrary)
{
    const int blocks_with_module = sim::accounting().heap_blocks;
    EXPECT_GE(blocks_with_module, 1) << "expected the TARVIK object on the heap";
    m_host.reset();
    EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected VBTERMCC to free the object";
}

} // namespace
} // namespace control_test
