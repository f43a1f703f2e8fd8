// Loading control modules: failures with clear messages and nothing left registered; the
// entry points called once per load (LIBMAIN) and once per host (VBINITCC, VBTERMCC).
#include "tests/host/host_fixture.h"

#include <filesystem>
#include <unistd.h>

#include "platform/api/module.h"

namespace host_test {
namespace {

// The variant becomes part of the file name: "good" gives FAKE_MODULE_DIR/libfake_module_good.so.
std::string fake_module(const char* variant) { return std::string(FAKE_MODULE_DIR) + "/libfake_module_" + variant + ".so"; }

// Keeps a module loaded for the test so that its counters outlive the hosts that use it.
class ModuleCounts {
public:
    explicit ModuleCounts(const std::string& path)
        : m_instance(win16::LoadLibrary(path.c_str()))
    {
        // FAKE_COUNTS is looked up and called in one step, so a path that loads must name a module
        // exporting it. The pointer it returns leads into the module's own static array: later
        // calls show up through it without asking again, and it is valid only while the module
        // stays loaded.
        if (m_instance)
            m_counts = reinterpret_cast<const int* (*)()>(win16::GetProcAddress(m_instance, "FAKE_COUNTS"))();
    }
    ~ModuleCounts()
    {
        if (m_instance)
            win16::FreeLibrary(m_instance);
    }
    // These accessors index the array without a null check, so a test asserts loaded() before it
    // reads a count.
    int libmain() const { return m_counts[0]; }
    int initialized() const { return m_counts[1]; }
    int terminated() const { return m_counts[2]; }
    int runtime_flag() const { return m_counts[3]; }
    int version() const { return m_counts[4]; }
    bool loaded() const { return m_counts != nullptr; }

private:
    win16::HINSTANCE m_instance;
    const int* m_counts = nullptr;
};

using ModuleLoaderTest = HostFixture;

TEST_F(ModuleLoaderTest, ModulesThatCannotLoadAreRefusedClearly)
{
    struct Case {
        const char* label;
        std::string path;
        const char* expected;
    };
    // Each expected text is only a part of the message, searched for with find. In the malformed
    // model, Mode stands at index 2 of the property list, and enumMax 4 means the values 0 to 4,
    // hence five names where one is given.
    const Case cases[] = {
        { "missing file", "/nonexistent/libnothing.so", "cannot load control module /nonexistent/libnothing.so: no such file" },
        { "a folder", TARVIK_SOURCE_DIR, "cannot load control module " TARVIK_SOURCE_DIR ": it is a folder, not a module file" },
        { "not a module", std::string(TARVIK_SOURCE_DIR) + "/README.md", "README.md: not a loadable module" },
        { "no entry points", std::string(TARVIK_BINARY_DIR) + "/bin/libtarvik_platform.so", "lacks the entry points LIBMAIN, VBINITCC, VBTERMCC, VBGETMODELINFO" },
        { "no VBTERMCC", fake_module("no_term"), "lacks the entry points VBTERMCC" },
        { "VBINITCC answers 0", fake_module("refuses"), "refused to start (VBINITCC answered 0)" },
        { "malformed model", fake_module("bad_model"), "model 'ModuleFake': property 2 (Mode): enumeration list has 1 names, enumMax 4 needs 5" },
        { "registers nothing", fake_module("registers_nothing"), "refused to start (it registered no control)" },
    };
    // Taken once before the first case and compared after each, so whatever a refused load leaves
    // behind shows under the label of the case that caused it.
    auto before = sim::accounting();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host::Status status = m_host->load_module(c.path);
        EXPECT_EQ(status.number, host::ERR_LOAD);
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << status.message;
        EXPECT_EQ(m_host->class_names(), (std::vector<std::string> { "Fake", "FakeVisible" })) << "a refused module left a class registered";
        EXPECT_EQ(sim::accounting(), before);
    }
}

// A module file cut short anywhere is refused before the system's loader maps it (which
// would crash on the pages the file lacks).
TEST_F(ModuleLoaderTest, AModuleCutShortIsRefusedBeforeItIsMapped)
{
    const std::string whole = TARVIK_MODULE_PATH;
    const auto size = std::filesystem::file_size(whole);
    // The process id in the name keeps test processes running at the same time from cutting each
    // other's copy.
    const std::string cut = (std::filesystem::temp_directory_path() / ("cut-module-" + std::to_string(getpid()) + ".so")).string();
    struct Case {
        std::uintmax_t size;
        const char* expected;
    };
    // A 64-bit ELF header takes 64 bytes: 40 ends inside it, while 64 keeps it whole and loses all
    // that follows, program headers included. The last case drops a single byte, enough to break
    // the section headers at the end.
    const Case cases[] = {
        { 0, "not a loadable module (no ELF header)" },
        { 40, "cut short inside its ELF header" },
        { 64, "its program headers lie past the file's end" },
        { size / 2, "it is cut short: segment" },
        { size - 1, "its section headers lie past the file's end" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("cut to " + std::to_string(c.size) + " of " + std::to_string(size) + " bytes");
        // Copied afresh for each case, because the case before left the file shortened.
        std::filesystem::copy_file(whole, cut, std::filesystem::copy_options::overwrite_existing);
        std::filesystem::resize_file(cut, c.size);
        host::Status status = m_host->load_module(cut);
        EXPECT_EQ(status.number, host::ERR_LOAD);
        EXPECT_NE(status.message.find("cannot load control module " + cut + ": "), std::string::npos) << status.message;
        EXPECT_NE(status.message.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << status.message;
        EXPECT_EQ(m_host->class_names(), (std::vector<std::string> { "Fake", "FakeVisible" }));
    }
    std::filesystem::remove(cut);
}

TEST_F(ModuleLoaderTest, ARefusingModuleIsBalancedAndUnloaded)
{
    // This holds the module before the host tries it, so the counters are still readable after the
    // host has let go of it.
    ModuleCounts counts(fake_module("refuses"));
    ASSERT_TRUE(counts.loaded());
    EXPECT_FALSE(m_host->load_module(fake_module("refuses")).ok());
    EXPECT_EQ(counts.initialized(), 1);
    EXPECT_EQ(counts.terminated(), 1) << "VBTERMCC balances the refused VBINITCC";
    // This variant calls VBRegisterModel before it answers 0, so a null here shows that the host
    // took the registration back.
    EXPECT_EQ(m_host->find_model("ModuleFake"), nullptr) << "the model it registered before refusing stayed";
    EXPECT_FALSE(m_form->add_control("ModuleFake").ok());
}

TEST_F(ModuleLoaderTest, EntryPointsRunOncePerLoadAndOncePerHost)
{
    const std::string path = fake_module("good");
    ModuleCounts counts(path);
    ASSERT_TRUE(counts.loaded());
    {
        // The inner block destroys both hosts before the last check, which counts the VBTERMCC
        // calls their ends make.
        host::Host design_host(host::Environment::design);
        host::Host runtime_host(host::Environment::runtime);
        ASSERT_TRUE(design_host.load_module(path).ok());
        // The flag holds what the latest VBINITCC call passed, so it is read before the runtime
        // host loads the module and overwrites it with 1.
        EXPECT_EQ(counts.runtime_flag(), 0);
        EXPECT_EQ(counts.version(), VB_VERSION);
        ASSERT_TRUE(design_host.load_module(path).ok()) << "a second load by the same host does nothing";
        ASSERT_TRUE(runtime_host.load_module(path).ok());
        EXPECT_EQ(counts.runtime_flag(), 1);
        EXPECT_EQ(counts.libmain(), 1) << "LIBMAIN runs once per load into the process";
        // One call from each host; had the design host's second load called it again, this would
        // be 3.
        EXPECT_EQ(counts.initialized(), 2) << "VBINITCC runs once per host";
        EXPECT_EQ(counts.terminated(), 0);
        EXPECT_EQ(design_host.class_names(), std::vector<std::string> { "ModuleFake" });

        auto made = runtime_host.new_form("Form1", host::Mode::run).add_control("ModuleFake");
        ASSERT_TRUE(made.ok()) << made.error();
        EXPECT_EQ(made->name(), "ModuleFake1");
        ASSERT_TRUE(host::set_property(made.value(), "Mode", 1).ok());
        // Mode has two names and enumMax 1, so 1 is the highest value accepted and 2 the first one
        // refused.
        EXPECT_EQ(host::set_property(made.value(), "Mode", 2).number, host::ERR_BAD_PROPERTY_VALUE);
    }
    EXPECT_EQ(counts.terminated(), 2) << "each host ends its use with VBTERMCC";
}

} // namespace
} // namespace host_test
