// Reading input files; see file_io.h.
#include "host/file_io.h"

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>

#if defined(_WIN32)
#include <filesystem>
#include <io.h>
#else
#include <dirent.h>
#include <unistd.h>
#endif

namespace host {

namespace {

Status failure(const std::string& path, const std::string& why) { return Status::failure(ERR_LOAD, "cannot read " + path + ": " + why); }

#if defined(_WIN32)

using FileStatus = struct _stat64;
// Without _O_BINARY the library would turn CR LF into LF and stop at a Ctrl-Z byte, so the bytes
// would differ from the file's.
int open_for_reading(const std::string& path, Links) { return _open(path.c_str(), _O_RDONLY | _O_BINARY | _O_NOINHERIT); }
int status_of(int file, FileStatus& status) { return _fstat64(file, &status); }
bool is_regular(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFREG; }
bool is_directory(const FileStatus& status) { return (status.st_mode & _S_IFMT) == _S_IFDIR; }
// _read takes an unsigned count and returns an int, so one call is capped at 1 GiB. The loop in
// read_regular_file asks again for the rest: 3 GiB takes at least three calls.
long read_some(int file, std::uint8_t* into, std::size_t count) { return _read(file, into, count > (1u << 30) ? (1u << 30) : static_cast<unsigned>(count)); }
void close_file(int file) { _close(file); }

#else

using FileStatus = struct stat;
// O_NOFOLLOW looks at the last part of the path only; links among the folders before it are still
// followed.
int open_for_reading(const std::string& path, Links links)
{
    // O_NONBLOCK: opening a FIFO with no writer would otherwise wait for one.
    int flags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | (links == Links::refuse ? O_NOFOLLOW : 0);
    return ::open(path.c_str(), flags);
}
int status_of(int file, FileStatus& status) { return ::fstat(file, &status); }
bool is_regular(const FileStatus& status) { return S_ISREG(status.st_mode); }
bool is_directory(const FileStatus& status) { return S_ISDIR(status.st_mode); }
long read_some(int file, std::uint8_t* into, std::size_t count) { return ::read(file, into, count); }
void close_file(int file) { ::close(file); }

#endif

struct Closer {
    int file;
    ~Closer() { close_file(file); }
};

// Reads until `size` bytes are in or the file ends, each read asking for up to `room - done`
// bytes (room >= size: a caller may ask for more than it expects). Answers the bytes read,
// -1 when a read fails (errno says why).
std::ptrdiff_t read_up_to(int file, std::uint8_t* into, std::size_t size, std::size_t room)
{
    std::size_t done = 0;
    while (done < size) {
        long got = read_some(file, into + done, room - done);
        if (got < 0 && errno == EINTR)
            continue;
        if (got < 0)
            return -1;
        if (got == 0)
            break; // the file was made shorter while it was read
        done += static_cast<std::size_t>(got);
    }
    return static_cast<std::ptrdiff_t>(done);
}

// The rest of a read of an opened file: looked at, then read whole.
Result<FileBytes> read_opened(int file, const std::string& path, std::size_t max_bytes)
{
    FileStatus status {};
    if (status_of(file, status) != 0)
        return failure(path, std::strerror(errno));
    if (is_directory(status))
        return failure(path, "it is a directory");
    if (!is_regular(status))
        return failure(path, "it is not a regular file (a FIFO, socket or device)");
    if (status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) > max_bytes)
        return failure(path, "the file is larger than " + std::to_string(max_bytes) + " bytes");
    auto size = static_cast<std::size_t>(status.st_size);
    // Not zero-filled: every byte kept is read from the file.
    std::unique_ptr<std::uint8_t[]> bytes(new std::uint8_t[size ? size : 1]);
    const std::ptrdiff_t done = read_up_to(file, bytes.get(), size, size);
    if (done < 0)
        return failure(path, std::strerror(errno));
#if defined(_WIN32)
    FileIdentity identity;
#else
    FileIdentity identity { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
#endif
    return FileBytes(std::move(bytes), static_cast<std::size_t>(done), identity);
}

} // namespace

Result<FileBytes> read_regular_file(const std::string& path, std::size_t max_bytes, Links links, bool* missing)
{
    int file = open_for_reading(path, links);
    if (missing)
        *missing = file < 0 && errno == ENOENT;
    if (file < 0) {
#if !defined(_WIN32)
        if (errno == ELOOP && links == Links::refuse)
            return failure(path, "it is a symbolic link");
#endif
        return failure(path, std::strerror(errno));
    }
    Closer closer { file };
    return read_opened(file, path, max_bytes);
}

void for_each_name_in(const std::string& folder, const std::function<void(std::string_view name)>& each)
{
#if defined(_WIN32)
    std::error_code error;
    for (std::filesystem::directory_iterator entry(folder, error), end; !error && entry != end; entry.increment(error))
        each(entry->path().filename().string());
#else
    DIR* listing = ::opendir(folder.c_str());
    if (!listing)
        return;
    while (const dirent* entry = ::readdir(listing)) {
        const std::string_view name = entry->d_name;
        if (name != "." && name != "..")
            each(name);
    }
    ::closedir(listing);
#endif
}

bool holds_exactly(const std::string& path, std::span<const std::uint8_t> bytes)
{
    int file = open_for_reading(path, Links::refuse);
    if (file < 0)
        return false;
    Closer closer { file };
    FileStatus status {};
    if (status_of(file, status) != 0 || !is_regular(status) || status.st_size < 0 || static_cast<std::uint64_t>(status.st_size) != bytes.size())
        return false;
#if !defined(_WIN32)
    if (status.st_nlink != 1)
        return false;
#endif
    // One byte more than the size is asked for, so one read answers all: a file that grew
    // since the fstat gives more bytes, and differs.
    const std::size_t size = bytes.size();
    std::unique_ptr<std::uint8_t[]> read(new std::uint8_t[size + 1]);
    return read_up_to(file, read.get(), size, size + 1) == static_cast<std::ptrdiff_t>(size) && (size == 0 || std::memcmp(read.get(), bytes.data(), size) == 0);
}

#if defined(_WIN32)
FileHold::FileHold(const std::string& path)
    : m_path(path)
{
}
FileHold::~FileHold() { }
Result<FileBytes> FileHold::read(std::size_t max_bytes) const { return read_regular_file(m_path, max_bytes); }
#else
// Opened as read_regular_file opens a path whose links it follows: without blocking, so a
// FIFO never hangs the holder.
FileHold::FileHold(const std::string& path)
    : m_path(path)
    , m_file(open_for_reading(path, Links::follow))
    , m_open_error(m_file < 0 ? errno : 0)
{
}

FileHold::~FileHold()
{
    if (m_file >= 0)
        ::close(m_file);
}

Result<FileBytes> FileHold::read(std::size_t max_bytes) const
{
    if (m_file < 0)
        return failure(m_path, std::strerror(m_open_error));
    return read_opened(m_file, m_path, max_bytes);
}
#endif

// stat follows symbolic links, so a link gives the identity of its target, matching what
// read_regular_file records when it follows links. Any failure of the call gives no identity, not
// only a missing file.
std::optional<FileIdentity> identity_of(const std::string& path)
{
#if defined(_WIN32)
    struct _stat64 status { };
    if (_stat64(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity {};
#else
    struct stat status { };
    if (::stat(path.c_str(), &status) != 0)
        return std::nullopt;
    return FileIdentity { static_cast<std::uint64_t>(status.st_dev), static_cast<std::uint64_t>(status.st_ino) };
#endif
}

} // namespace host
