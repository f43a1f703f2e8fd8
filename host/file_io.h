// Reading input files safely, whole and once.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "host/program.h"

namespace host {

// Which file was read: its device and file number (both 0 where the system has none).
struct FileIdentity {
    std::uint64_t device = 0;
    std::uint64_t number = 0;
    bool operator==(const FileIdentity&) const = default;
};

// A file's bytes, read once into a block of the file's size.
class FileBytes {
public:
    FileBytes() = default;
    FileBytes(std::unique_ptr<std::uint8_t[]> bytes, std::size_t size, FileIdentity identity)
        : m_bytes(std::move(bytes))
        , m_size(size)
        , m_identity(identity)
    {
    }
    std::span<const std::uint8_t> bytes() const { return { m_bytes.get(), m_size }; }
    std::string_view text() const { return { reinterpret_cast<const char*>(m_bytes.get()), m_size }; }
    const FileIdentity& identity() const { return m_identity; }

private:
    std::unique_ptr<std::uint8_t[]> m_bytes;
    std::size_t m_size = 0;
    FileIdentity m_identity;
};

// The file a path names now, if any (a renamed-over file has another identity).
std::optional<FileIdentity> identity_of(const std::string& path);

// A file kept open while the holder lives, so that its file number stays its own: a file
// that is renamed over or removed meanwhile keeps its number, and no new file can get it.
// Its bytes are read from the held file itself, so a check afterwards that the path still
// names that number cannot be fooled by a new file that took the old one's number. Holds
// nothing where the system has no file numbers (there the path is read when asked).
class FileHold {
public:
    explicit FileHold(const std::string& path);
    ~FileHold();
    FileHold(const FileHold&) = delete;
    FileHold& operator=(const FileHold&) = delete;
    // The held file's bytes, read once, as read_regular_file reads the path (links followed),
    // with the same errors; the file was opened when the hold was made.
    Result<FileBytes> read(std::size_t max_bytes) const;

private:
    std::string m_path;
    int m_file = -1;
    int m_open_error = 0; // errno of the open that failed
};

enum class Links { follow,
    refuse };

// The bytes of a regular file of at most max_bytes. The file is opened without blocking (a
// FIFO never hangs the reader) and looked at before a byte is read: a directory, FIFO,
// socket or device, a symbolic link when links are refused, and a larger file are errors
// ("cannot read <path>: it is a directory"); nothing of a refused file is read. `missing`,
// when given, is set when the open found nothing of that name (a symbolic link to nothing is
// something), so a caller need not look again.
Result<FileBytes> read_regular_file(const std::string& path, std::size_t max_bytes, Links links = Links::follow, bool* missing = nullptr);

// Calls `each` with the name of every entry of the folder but "." and "..", in the order the
// system lists them; nothing when the folder cannot be read. With the system's own calls
// where it has them: a load and a save list the form's folder every time.
void for_each_name_in(const std::string& folder, const std::function<void(std::string_view name)>& each);

// Whether the file at `path` is a regular file of one name (no symbolic link, no other hard
// link) that holds exactly these bytes now; read as above, without following a link.
bool holds_exactly(const std::string& path, std::span<const std::uint8_t> bytes);

} // namespace host
