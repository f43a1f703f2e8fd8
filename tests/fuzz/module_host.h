// A host with the built control module loaded, kept for the whole fuzzing process (loading
// the module per input would cost more than the input), a private scratch folder for form
// files, and the check that an input left nothing behind.
#pragma once

#include <string>

#include "host/program.h"
#include "platform/sim/sim.h"
#include "tests/support/module_form.h"

namespace fuzz {

class ModuleHost {
public:
    // The one host of this process, made on first use.
    static ModuleHost& get();

    host::Host& host() { return m_world->host(); }
    // A path in the scratch folder.
    std::string path(const std::string& file_name) const;

    // Every form is closed and the window system, the heap and the host's strings and
    // instances are back where they were with the module loaded and no form open.
    void check_nothing_left(const char* after);

private:
    ModuleHost();
    support::ModuleForm* m_world = nullptr; // never destroyed: libFuzzer ends the process with exit()
    std::string m_directory;
    sim::Accounting m_baseline;
};

} // namespace fuzz
