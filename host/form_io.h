// The form-file handles controls write and read through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "host/api/control_api.h"

namespace host {

struct FormFileWriteSession {
    std::vector<std::uint8_t> bytes;
};
struct FormFileReadSession {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t requested = 0; // bytes the control asked for
    bool short_read = false;
};
HFORMFILE open_write_session(FormFileWriteSession& session);
HFORMFILE open_read_session(FormFileReadSession& session);
void close_session(HFORMFILE file);

} // namespace host
