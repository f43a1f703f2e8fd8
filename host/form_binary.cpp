// The binary side file of a form; see form_binary.h.
#include "host/form_binary.h"

namespace host {

namespace {

// Blobs are appended behind their length and found again by the offset add() answered; both
// directions handle the length byte by byte, so the layout does not depend on the machine's byte
// order.
constexpr std::size_t length_bytes = 4;

} // namespace

std::uint32_t BinaryFileWriter::add(std::span<const std::uint8_t> bytes)
{
    auto offset = static_cast<std::uint32_t>(m_bytes.size());
    auto length = static_cast<std::uint32_t>(bytes.size());
    // Lowest byte first: a length of 300 is stored as 2C 01 00 00.
    for (std::size_t i = 0; i < length_bytes; ++i)
        m_bytes.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    m_bytes.insert(m_bytes.end(), bytes.begin(), bytes.end());
    return offset;
}

Result<std::span<const std::uint8_t>> blob_at(std::span<const std::uint8_t> file, std::uint32_t offset)
{
    std::string size = " (" + std::to_string(file.size()) + " bytes)";
    // The offset is compared first so the subtraction cannot wrap; in a 10-byte file, offset 7
    // leaves 3 bytes and fails.
    if (offset > file.size() || file.size() - offset < length_bytes)
        return Status::failure(ERR_INPUT_PAST_END, "the blob's length field lies past the end of the file" + size);
    std::uint32_t length = 0;
    for (std::size_t i = 0; i < length_bytes; ++i)
        length |= static_cast<std::uint32_t>(file[offset + i]) << (8 * i);
    std::size_t start = offset + length_bytes;
    if (length > file.size() - start)
        return Status::failure(ERR_INPUT_PAST_END, "the blob's length " + std::to_string(length) + " runs past the end of the file" + size);
    // The span points into the caller's bytes, which must outlive it.
    return file.subspan(start, length);
}

} // namespace host
