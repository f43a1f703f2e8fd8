// Loading the built control module by path: its resources come with it and go with the
// last FreeLibrary; entry points are found by name; addresses map back to the module.
#include <gtest/gtest.h>

#include <cstring>

#include "platform/api/module.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

namespace {

using namespace win16;

// Loads the shared library at TARVIK_MODULE_PATH and checks that its handle, entry points and
// resources live and end together. Loads are counted, and sim::reset() leaves that count and the
// resources alone, so the resets here unload nothing: a test has to match each successful
// LoadLibrary with a FreeLibrary, or the module stays loaded for the tests that follow in the same
// process.
class ModuleTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

TEST_F(ModuleTest, TheModuleLoadsWithItsResources)
{
    HINSTANCE module = LoadLibrary(TARVIK_MODULE_PATH);
    ASSERT_NE(module, nullptr) << TARVIK_MODULE_PATH;
    EXPECT_TRUE(sim::failures().empty());

    const auto* design = sim::find_dialog_template(module, "DESIGN");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->caption, "Tarvik Design Window");
    for (WORD id : { 101, 102, 103, 104, 8000, 8001, 8003, 8006 }) {
        auto bytes = sim::find_bitmap_resource(module, MAKEINTRESOURCE(id));
        // Stops here on a miss, since the lines below read through the optional and compare two
        // bytes.
        ASSERT_TRUE(bytes.has_value()) << id;
        ASSERT_GE(bytes->size(), 2u) << id;
        EXPECT_EQ(std::memcmp(bytes->data(), "BM", 2), 0) << "bitmap " << id << " starts with its file header";
    }

    auto resources = GetProcAddress(module, "SIM_RESOURCES");
    ASSERT_NE(resources, nullptr);
    EXPECT_EQ(GetModuleOfAddress(reinterpret_cast<const void*>(resources)), module);
    EXPECT_EQ(GetProcAddress(module, "NoSuchEntryPoint"), nullptr);
    // MAKEINTRESOURCE(1) is the number 1 in a pointer's type, so the lookup must recognise it
    // before reading it as text.
    EXPECT_EQ(GetProcAddress(module, MAKEINTRESOURCE(1)), nullptr) << "ordinals find nothing";

    EXPECT_TRUE(FreeLibrary(module));
    EXPECT_EQ(sim::find_dialog_template(module, "DESIGN"), nullptr) << "the resources go with the module";
    EXPECT_FALSE(FreeLibrary(module)) << "a freed module cannot be freed again";
}

TEST_F(ModuleTest, LoadsAreCountedAndResetKeepsALoadedModulesResources)
{
    HINSTANCE first = LoadLibrary(TARVIK_MODULE_PATH);
    HINSTANCE second = LoadLibrary(TARVIK_MODULE_PATH);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first, second);
    // Placed between the loads and the frees: the count of two must survive it, or the first
    // FreeLibrary would already drop the resources.
    sim::reset();
    EXPECT_NE(sim::find_dialog_template(first, "DESIGN"), nullptr);
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_NE(sim::find_dialog_template(first, "DESIGN"), nullptr) << "one load is still open";
    EXPECT_TRUE(FreeLibrary(first));
    EXPECT_EQ(sim::find_dialog_template(first, "DESIGN"), nullptr);
}

TEST_F(ModuleTest, BadPathsAndForgedHandlesAreRefused)
{
    EXPECT_EQ(LoadLibrary(nullptr), nullptr);
    EXPECT_EQ(LoadLibrary(""), nullptr);
    EXPECT_EQ(LoadLibrary("/nonexistent/libnothing.so"), nullptr);
    // This path names a text file, so the refusal depends on what the file holds.
    EXPECT_EQ(LoadLibrary(TARVIK_SOURCE_DIR "/resources/tarvik.rc"), nullptr) << "not a loadable module";
    // A non-null handle that no LoadLibrary call returned; it must be looked up, not followed as a
    // pointer.
    auto forged = reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x1234 });
    EXPECT_EQ(GetProcAddress(forged, "SIM_RESOURCES"), nullptr);
    EXPECT_FALSE(FreeLibrary(forged));
    EXPECT_EQ(GetModuleOfAddress(nullptr), nullptr);
}

TEST_F(ModuleTest, AnAddressOfTheProgramMapsToOneModuleThatKnowsItsSymbols)
{
    // Not loaded through LoadLibrary: the handle is still stable and usable.
    HINSTANCE program = GetModuleOfAddress(reinterpret_cast<const void*>(&sim::reset));
    ASSERT_NE(program, nullptr);
    EXPECT_EQ(GetModuleOfAddress(reinterpret_cast<const void*>(&sim::accounting)), program) << "both live in the platform library";
}

} // namespace
