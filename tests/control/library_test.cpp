// The library's life: VBINITCC and VBTERMCC counting, the one TARVIK object and the hidden
// window class that lives as long as it does.
#include <gtest/gtest.h>

#include "control/tarvik.h"
#include "host/model_registry.h"
#include "host/program.h"
#include "platform/api/window.h"
#include "platform/sim/sim.h"

namespace control_test {
namespace {

using tarvik::library_object;

// The window class can make a window exactly while it is registered.
bool class_registered()
{
    win16::HWND window = win16::CreateWindow(tarvik::CLASS_TEMP_TARVIK, nullptr, 0, 0, 0, 0, 0, nullptr, nullptr, tarvik::library_instance(), nullptr);
    if (window == nullptr)
        return false;
    win16::DestroyWindow(window);
    return true;
}

// VBINITCC registers into the host that is starting the module.
class Library : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        host::set_registering_host(&m_host, nullptr);
        m_heap_blocks = sim::accounting().heap_blocks;
    }

    void TearDown() override
    {
        while (library_object() != nullptr)
            VBTERMCC();
        host::set_registering_host(nullptr, nullptr);
        EXPECT_EQ(sim::accounting().heap_blocks, m_heap_blocks) << "expected the object's block freed";
    }

    host::Host m_host { host::Environment::runtime };
    int m_heap_blocks = 0;
};

TEST_F(Library, LibMainKeepsTheInstanceHandle)
{
    win16::HINSTANCE instance = reinterpret_cast<win16::HINSTANCE>(static_cast<std::uintptr_t>(0x4321));
    EXPECT_EQ(LIBMAIN(instance, 0, 0, ""), 1);
    EXPECT_EQ(tarvik::library_instance(), instance);
    LIBMAIN(nullptr, 0, 0, "");
}

TEST_F(Library, OneObjectForEveryMatchedInitialisation)
{
    ASSERT_EQ(library_object(), nullptr);
    EXPECT_NE(VBINITCC(VB_VERSION, win16::TRUE), 0);
    tarvik::TARVIK* object = library_object();
    ASSERT_NE(object, nullptr);
    EXPECT_TRUE(class_registered());
    EXPECT_NE(m_host.find_model("Tarvik"), nullptr);

    EXPECT_NE(VBINITCC(VB_VERSION, win16::TRUE), 0) << "expected the model registered again";
    EXPECT_EQ(library_object(), object) << "expected no second object";

    VBTERMCC();
    EXPECT_EQ(library_object(), object) << "expected the object kept while one use remains";
    EXPECT_TRUE(class_registered());

    VBTERMCC();
    EXPECT_EQ(library_object(), nullptr);
    EXPECT_FALSE(class_registered()) << "expected the class unregistered with the object";

    VBTERMCC(); // unmatched: nothing to count down
    EXPECT_NE(VBINITCC(VB_VERSION, win16::FALSE), 0) << "expected a fresh start";
    EXPECT_NE(library_object(), nullptr);
    VBTERMCC();
    EXPECT_EQ(library_object(), nullptr) << "expected one VBTERMCC to end one VBINITCC";
}

TEST_F(Library, InitialisationThatCannotCreateTheObjectLeavesNothing)
{
    sim::fail_nth(sim::Resource::heap, 1);
    EXPECT_EQ(VBINITCC(VB_VERSION, win16::TRUE), 0);
    EXPECT_EQ(library_object(), nullptr);
    EXPECT_FALSE(class_registered());
    EXPECT_EQ(m_host.find_model("Tarvik"), nullptr) << "expected no model registered";

    // The failed call left no use counted: one matched pair ends the library's use.
    ASSERT_NE(VBINITCC(VB_VERSION, win16::TRUE), 0);
    EXPECT_NE(library_object(), nullptr) << "expected the next call to create the object";
    VBTERMCC();
    EXPECT_EQ(library_object(), nullptr);
}

// A refused call counts like any other: the host's VBTERMCC for it ends the use.
TEST_F(Library, InitialisationTheHostRefusesIsBalancedByItsTermination)
{
    host::set_registering_host(nullptr, nullptr); // VBRegisterModel answers FALSE
    EXPECT_EQ(VBINITCC(VB_VERSION, win16::TRUE), 0);
    VBTERMCC();
    EXPECT_EQ(library_object(), nullptr);
    EXPECT_FALSE(class_registered());

    host::set_registering_host(&m_host, nullptr);
    ASSERT_NE(VBINITCC(VB_VERSION, win16::TRUE), 0);
    host::set_registering_host(nullptr, nullptr);
    EXPECT_EQ(VBINITCC(VB_VERSION, win16::TRUE), 0);
    VBTERMCC();
    EXPECT_NE(library_object(), nullptr) << "expected the accepted use to keep the object";
    EXPECT_TRUE(class_registered());
    VBTERMCC();
    EXPECT_EQ(library_object(), nullptr);
}

TEST_F(Library, ModelInfoListsTheRegisteredModel)
{
    const MODELINFO* info = VBGETMODELINFO(0);
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(VBGETMODELINFO(0x0200), info) << "expected the same record for any version";
    EXPECT_EQ(info->usVersion, 0x0300);
    ASSERT_NE(info->lplpmodel[0], nullptr);
    EXPECT_EQ(info->lplpmodel[1], nullptr);
    ASSERT_NE(VBINITCC(VB_VERSION, win16::TRUE), 0);
    EXPECT_EQ(m_host.find_model("Tarvik")->model, info->lplpmodel[0]) << "expected the registered model to be the listed one";
    EXPECT_EQ(info->lplpmodel[0]->pctlproc, &TARVIKCTLPROC);
}

} // namespace
} // namespace control_test
