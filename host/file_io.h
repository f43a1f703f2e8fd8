// Whole-file reads and atomic writes for form files.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/program.h"

namespace host {

// The file's bytes; an error when it cannot be read or is larger than max_bytes.
Result<std::vector<std::uint8_t>> read_whole_file(const std::string& path, std::size_t max_bytes);

// A file written beside its target under a temporary name, renamed into place by commit().
// A file that is neither committed nor kept is removed when the object goes.
class PendingFile {
public:
    explicit PendingFile(std::string target) : m_target(std::move(target)) { }
    ~PendingFile();
    PendingFile(const PendingFile&) = delete;
    PendingFile& operator=(const PendingFile&) = delete;

    Status write(std::span<const std::uint8_t> bytes);
    Status commit();

private:
    std::string m_target;
    std::string m_temporary;  // empty until written
};

} // namespace host
