// The fuzzing host: the module loaded once, a scratch folder, leak checks per input.
#include "tests/fuzz/module_host.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>
#include <unistd.h>

#include "host/api/control_api.h"
#include "host/testing.h"
#include "platform/sim/input.h"
#include "tests/fuzz/fuzz_check.h"

namespace fuzz {

namespace {

// Keeps one host with the module loaded for all inputs and measures each input against a snapshot.
// The constructor's order matters: the simulation is reset, the module loaded, and the accounting
// taken last, so that what the loaded module holds belongs to the baseline. The host object is
// never destroyed, so an exit handler removes the scratch folder through this string.
std::string s_scratch; // removed when the process ends

void remove_scratch()
{
    // The overload with an error code reports a failed removal without throwing, which would end
    // the process from inside an exit handler.
    std::error_code ignored;
    if (!s_scratch.empty())
        std::filesystem::remove_all(s_scratch, ignored);
}

std::string make_scratch()
{
    // Memory-backed when the machine has it: every input writes files.
    const std::string base = std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path().string();
    std::string pattern = base + "/tarvik-fuzz-XXXXXX";
    // mkdtemp replaces the X characters in place, so pattern holds the real folder name only after
    // this call.
    FUZZ_CHECK(mkdtemp(pattern.data()) != nullptr, "a scratch folder under %s", base.c_str());
    s_scratch = pattern;
    std::atexit(remove_scratch);
    return pattern;
}

} // namespace

ModuleHost& ModuleHost::get()
{
    static ModuleHost* s_host = new ModuleHost();
    return *s_host;
}

ModuleHost::ModuleHost()
{
    sim::reset();
    m_world = new support::ModuleForm();
    host::Status status = m_world->load(host::Environment::design);
    FUZZ_CHECK(status.ok(), "the module %s loads: %s", TARVIK_MODULE_PATH, status.message.c_str());
    m_directory = make_scratch();
    m_baseline = sim::accounting();
}

std::string ModuleHost::path(const std::string& file_name) const { return m_directory + "/" + file_name; }

void ModuleHost::check_nothing_left(const char* after)
{
    FUZZ_CHECK(host().forms().empty(), "after %s: expected no form open, found %zu", after, host().forms().size());
    host::pump();
    // Taken after the pump, so that anything the pump releases does not count as left over.
    const sim::Accounting now = sim::accounting();
    FUZZ_CHECK(now == m_baseline, "after %s: expected %s, found %s", after, sim::describe(m_baseline).c_str(), sim::describe(now).c_str());
    const host::testing::LiveStrings strings = host::testing::live_strings();
    FUZZ_CHECK(strings == host::testing::LiveStrings {}, "after %s: expected no live host string, found %zu HSZ and %zu HLSTR", after,
        strings.hsz, strings.hlstr);
    FUZZ_CHECK(host::testing::live_instances() == 0, "after %s: expected no live instance, found %zu", after, host::testing::live_instances());
    // An action or failure the input queued but did not use up must not reach the next input.
    sim::clear_actions();
    sim::clear_failures();
}

} // namespace fuzz
