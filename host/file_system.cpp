// The real file system of form saves; see file_system.h.
#include "host/file_system.h"

#include <cerrno>
#include <cstdio>
#include <fcntl.h>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#include <unistd.h>
#endif

#include "host/testing.h"

namespace host {

namespace {

// Used whenever no other object is set, so s_current is never null.
FileSystem s_real;
FileSystem* s_current = &s_real;

// Syncs a descriptor opened only for that, and closes it; errno is the sync's.
bool synced_and_closed(int file)
{
#if defined(_WIN32)
    bool synced = _commit(file) == 0;
    // Taken before the close, which may set errno itself and hide why the sync failed.
    int saved = errno;
    _close(file);
#else
    bool synced = ::fsync(file) == 0;
    // Saved ahead of the close for the same reason; the close's own result is dropped, as nothing
    // was written through this descriptor.
    int saved = errno;
    ::close(file);
#endif
    errno = saved;
    return synced;
}

} // namespace

FileSystem& file_system() { return *s_current; }

#if defined(_WIN32)

int FileSystem::create_exclusive(const std::string& path)
{
    // With _O_CREAT, _O_EXCL fails with EEXIST for a taken name, and a form save answers that by
    // drawing another name. _O_BINARY stops newline translation, which would change the size and
    // hash the commit record states.
    return _open(path.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
}

bool FileSystem::write_all(int file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        // _write answers an int, so a pass is capped at 1 GiB to keep its count in range: 2.5 GiB
        // go out as 1, 1 and 0.5.
        unsigned count = bytes.size() > (1u << 30) ? (1u << 30) : static_cast<unsigned>(bytes.size());
        int written = _write(file, bytes.data(), count);
        // Zero counts as a failure too; otherwise a write that makes no progress would loop
        // forever.
        if (written <= 0)
            return false;
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileSystem::sync(int file) { return _commit(file) == 0; }
void FileSystem::start_sync(int) { }

bool FileSystem::sync_file(const std::string& path)
{
    // Opened for writing although nothing is written: _commit flushes through a call that needs
    // write access.
    int file = _open(path.c_str(), _O_RDWR | _O_BINARY | _O_NOINHERIT);
    return file >= 0 && synced_and_closed(file);
}
bool FileSystem::close(int file) { return _close(file) == 0; }

bool FileSystem::rename(const std::string& from, const std::string& to)
{
    if (MoveFileExA(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
        return true;
    // MoveFileExA reports through GetLastError, while callers build their message from errno, so
    // the error is carried over, with EIO for everything but a refused access.
    errno = GetLastError() == ERROR_ACCESS_DENIED ? EACCES : EIO;
    return false;
}

bool FileSystem::remove(const std::string& path) { return _unlink(path.c_str()) == 0; }
// The system keeps a folder's entries itself; MOVEFILE_WRITE_THROUGH flushed the renames.
bool FileSystem::sync_folder(const std::string&) { return true; }
// A file made here inherits the folder's access rules.
bool FileSystem::keep_mode_and_owner(int, const std::string&) { return true; }

#else

int FileSystem::create_exclusive(const std::string& path)
{
    return ::open(path.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
}

bool FileSystem::write_all(int file, std::span<const std::uint8_t> bytes)
{
    while (!bytes.empty()) {
        ssize_t written = ::write(file, bytes.data(), bytes.size());
        // Interrupted before a byte was taken, so the same span is tried again.
        if (written < 0 && errno == EINTR)
            continue;
        if (written <= 0)
            return false;
        // A write may take only part: of 10000 bytes with 4096 written, the next pass starts at
        // byte 4096 with 5904 left.
        bytes = bytes.subspan(static_cast<std::size_t>(written));
    }
    return true;
}

bool FileSystem::sync(int file) { return ::fsync(file) == 0; }

void FileSystem::start_sync(int file)
{
#if defined(__linux__)
    (void)::sync_file_range(file, 0, 0, SYNC_FILE_RANGE_WRITE);
#else
    (void)file;
#endif
}
bool FileSystem::close(int file) { return ::close(file) == 0; }
bool FileSystem::rename(const std::string& from, const std::string& to) { return std::rename(from.c_str(), to.c_str()) == 0; }
bool FileSystem::remove(const std::string& path) { return ::unlink(path.c_str()) == 0; }

bool FileSystem::sync_file(const std::string& path)
{
    // O_NONBLOCK keeps the open from waiting for a writer if the name turns out to be a FIFO.
    int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    return file >= 0 && synced_and_closed(file);
}

bool FileSystem::sync_folder(const std::string& folder)
{
    // An empty name means the current folder, which open would refuse as "".
    int file = ::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    return file >= 0 && synced_and_closed(file);
}

bool FileSystem::keep_mode_and_owner(int file, const std::string& like)
{
    struct stat wanted {
    }, made {};
    // Only a missing `like` counts as success; another lstat error fails the call.
    if (::lstat(like.c_str(), &wanted) != 0)
        return errno == ENOENT;
    if (::fstat(file, &made) != 0)
        return false;
    // Before the mode: a change of owner clears the set-id bits.
    const bool owner_changes = made.st_uid != wanted.st_uid || made.st_gid != wanted.st_gid;
    // If owner and group cannot both be set, the group alone is tried; an owner of -1 leaves the
    // owner alone. That result is ignored, and the mode is still set below.
    if (owner_changes && ::fchown(file, wanted.st_uid, wanted.st_gid) != 0)
        (void)::fchown(file, static_cast<uid_t>(-1), wanted.st_gid);
    // A new file of the same owner usually has the mode already (one umask made both).
    return (!owner_changes && (made.st_mode & 07777) == (wanted.st_mode & 07777)) || ::fchmod(file, wanted.st_mode & 07777) == 0;
}

#endif

namespace testing {

// Null puts the real one back. Only the pointer is kept, so the object must live until it is
// replaced.
void set_file_system(FileSystem* file_system) { s_current = file_system ? file_system : &s_real; }

} // namespace testing

} // namespace host
