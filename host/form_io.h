// The form-file handles controls write and read through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "base/library_internal.h"
#include "host/api/control_api.h"

namespace host {

// The most a control may write for one property.
constexpr std::size_t max_blob_bytes = 16u * 1024 * 1024;

struct FormFileWriteSession {
    std::vector<std::uint8_t> bytes;
    // Bytes the writes may repeat (what a control like this one wrote before): while they do,
    // they are only counted, and at the first write that differs the repeated ones are copied
    // into `bytes` before it. They must stay where they are while the session is open.
    std::span<const std::uint8_t> expected;
    std::size_t repeated = 0;
    bool comparing = false;

    // Empties the session for new writes, compared with `expect` when given.
    void start() { start({}, false); }
    void start(std::span<const std::uint8_t> expect, bool compare = true)
    {
        bytes.clear();
        expected = expect;
        repeated = 0;
        comparing = compare && expect.size() <= max_blob_bytes;
    }
    // Whether the writes were the expected bytes, all of them.
    bool repeated_all() const { return comparing && repeated == expected.size(); }
    std::size_t written() const { return comparing ? repeated : bytes.size(); }
    // Copies the bytes repeated so far into `bytes`, which from then on hold every byte written.
    void settle()
    {
        if (comparing) {
            bytes.assign(expected.begin(), expected.begin() + static_cast<std::ptrdiff_t>(repeated));
            comparing = false;
        }
    }
};
struct FormFileReadSession {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t requested = 0; // bytes the control asked for
    bool short_read = false;
};
HFORMFILE open_write_session(FormFileWriteSession& session);
// Gives an open session a handle of its own anew (a session held open over many controls'
// calls, one handle for each): the old one is refused from then on.
BASE_LIBRARY_INTERNAL HFORMFILE renew_session(HFORMFILE file);
HFORMFILE open_read_session(FormFileReadSession& session);
void close_session(HFORMFILE file);

} // namespace host
