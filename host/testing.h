// Test access to the host's inner state: live handles, string space, fault injection.
#pragma once

#include <cstddef>

namespace host {
class FileSystem;
}

namespace host::testing {

// Strings handed out by VBCreateHsz / VBCreateHlstr and not yet destroyed.
struct LiveStrings {
    std::size_t hsz = 0;
    std::size_t hlstr = 0;
    bool operator==(const LiveStrings&) const = default;
};
LiveStrings live_strings();
std::size_t live_instances();

// The bytes all live strings may hold together (default 1 MiB); a string that does not fit
// is not made (VBCreateHlstr answers 0).
void set_string_space(std::size_t bytes);
// The n-th string creation from now fails (1 is the next one); 0 turns it off.
void fail_nth_string(int n);
// Called each time an armed fault makes a string creation fail, before the creation answers
// 0 (a fault walk looks at the caller's stack there); null turns it off.
using StringFaultHook = void (*)();
void set_string_fault_hook(StringFaultHook hook);

// Form saves and loads make their file-system calls through `file_system` from now on; null
// puts the real one back.
void set_file_system(FileSystem* file_system);
// How long a save or load waits for another process's lock on a form (default 10 s).
void set_lock_wait_ms(int milliseconds);

} // namespace host::testing
