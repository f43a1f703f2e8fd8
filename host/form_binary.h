// The binary side file (.frx) of a form: the bytes controls write for their properties,
// one blob after another, each a 4-byte little-endian length and then that many bytes. The
// text form file names a blob by the offset of its length field.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

#include "host/program.h"

namespace host {

class BinaryFileWriter {
public:
    // Appends a blob and answers its offset.
    std::uint32_t add(std::span<const std::uint8_t> bytes);
    const std::vector<std::uint8_t>& bytes() const { return m_bytes; }
    bool empty() const { return m_bytes.empty(); }

private:
    std::vector<std::uint8_t> m_bytes;
};

// The bytes of the blob at `offset`, never reaching past the file's end; the error says
// what is wrong ("the blob's length 5000 runs past the end of the file (120 bytes)").
Result<std::span<const std::uint8_t>> blob_at(std::span<const std::uint8_t> file, std::uint32_t offset);

} // namespace host
