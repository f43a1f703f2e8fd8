// The lock on a form's files; see form_lock.h.
#include "host/form_lock.h"

#include <cerrno>
#include <charconv>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <sys/stat.h>
#include <set>
#include <string_view>
#include <thread>

#if defined(_WIN32)
#include <io.h>
#include <process.h>
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <signal.h>
#include <unistd.h>
#endif

#include "host/file_system.h"
#include "host/testing.h"

namespace host {

namespace {

constexpr auto poll_interval = std::chrono::milliseconds(10);
int s_wait_ms = 10000;
constexpr auto empty_lock_age = std::chrono::seconds(1);
// The locks this process holds: a lock file with this process's id that is not among them
// was left by a save that failed to remove it.
std::set<std::string> s_held_here;

// What a lock file's text says of its holder.
constexpr long empty_lock = 0; // nothing written yet: the taker may be writing it now
constexpr long no_process = -1; // a text that names no process: no taker wrote it
constexpr long max_process_id = 0x3FFFFFFF; // above every system's largest process id

// A taker writes its id in decimal and a line break; anything else (0, a sign, a number past
// every process id, other bytes) was not written by a taker and names no process.
long holder_in(std::string_view text)
{
    if (text.empty())
        return empty_lock;
    if (text.back() == '\n')
        text.remove_suffix(1);
    long process = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), process);
    bool digits = !text.empty() && text.front() >= '1' && text.front() <= '9';
    if (!digits || error != std::errc {} || end != text.data() + text.size() || process > max_process_id)
        return no_process;
    return process;
}

#if defined(_WIN32)

long own_process()
{
    return static_cast<long>(GetCurrentProcessId());
}

bool process_alive(long process)
{
    HANDLE handle = OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (!handle)
        return GetLastError() == ERROR_ACCESS_DENIED;
    DWORD code = 0;
    bool alive = GetExitCodeProcess(handle, &code) && code == STILL_ACTIVE;
    CloseHandle(handle);
    return alive;
}

long holder_of(const std::string& path)
{
    int file = _open(path.c_str(), _O_RDONLY | _O_BINARY);
    if (file < 0)
        return empty_lock;
    char text[24] = {};
    int got = _read(file, text, sizeof text - 1);
    _close(file);
    return holder_in(std::string_view(text, got > 0 ? static_cast<std::size_t>(got) : 0));
}

bool remove_if_same(const std::string& path, long) { return file_system().remove(path); }

#else

long own_process()
{
    return static_cast<long>(getpid());
}
bool process_alive(long process) { return kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM; }

long read_holder(int file)
{
    char text[24] = {};
    ssize_t got = ::read(file, text, sizeof text - 1);
    return holder_in(std::string_view(text, got > 0 ? static_cast<std::size_t>(got) : 0));
}

long holder_of(const std::string& path)
{
    int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return empty_lock;
    long process = read_holder(file);
    ::close(file);
    return process;
}

// Removes the stale lock of `process` unless another taker replaced it meanwhile.
bool remove_if_same(const std::string& path, long process)
{
    int file = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (file < 0)
        return false;
    struct stat opened {
    }, named {};
    bool same = read_holder(file) == process && ::fstat(file, &opened) == 0 && ::lstat(path.c_str(), &named) == 0
        && opened.st_ino == named.st_ino && opened.st_dev == named.st_dev;
    ::close(file);
    if (!same) {
        errno = EAGAIN; // replaced meanwhile: judged again
        return false;
    }
    return file_system().remove(path);
}

#endif

// A taker writes its id right after making the file; a file still empty a while later was
// left by a taker killed in between.
bool empty_and_old(const std::string& path)
{
    std::error_code error;
    auto written = std::filesystem::last_write_time(path, error);
    return !error && std::filesystem::file_time_type::clock::now() - written > empty_lock_age;
}

std::string stale_holder(long holder)
{
    if (holder == no_process)
        return "it names no process";
    if (holder == empty_lock)
        return "it is empty";
    return "process " + std::to_string(holder) + " is gone";
}

} // namespace

FormLock::~FormLock()
{
    if (!m_held)
        return;
    s_held_here.erase(m_path);
    (void)file_system().remove(m_path);
}

Status FormLock::take()
{
    const auto give_up = std::chrono::steady_clock::now() + std::chrono::milliseconds(s_wait_ms);
    long holder = 0;
    for (;;) {
        int file = file_system().create_exclusive(m_path);
        if (file >= 0) {
            std::string text = std::to_string(own_process()) + "\n";
            bool written = file_system().write_all(file, { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() });
            int saved = errno;
            bool closed = file_system().close(file);
            m_held = true;
            s_held_here.insert(m_path);
            if (!written || !closed)
                return Status::failure(ERR_SAVE, "cannot make the lock " + m_path + ": " + std::strerror(written ? errno : saved));
            return Status::success();
        }
        if (errno != EEXIST)
            return Status::failure(ERR_SAVE, "cannot make the lock " + m_path + ": " + std::strerror(errno));
        holder = holder_of(m_path);
        bool stale = holder == no_process || (holder == own_process() ? !s_held_here.count(m_path) : holder > 0 ? !process_alive(holder)
                                                                                                                : empty_and_old(m_path));
        if (stale) {
            if (remove_if_same(m_path, holder))
                continue; // left by a process that is gone
            // A folder that keeps the stale lock (read-only, or not ours to change) cannot be
            // locked at all: say so now rather than wait for a process that is gone.
            if (errno == EROFS || errno == EACCES || errno == EPERM)
                return Status::failure(ERR_SAVE, "cannot remove the stale lock " + m_path + " (" + stale_holder(holder) + "): " + std::strerror(errno));
        }
        if (std::chrono::steady_clock::now() >= give_up)
            break;
        std::this_thread::sleep_for(poll_interval);
    }
    m_busy = true;
    std::string who = holder > 0 ? "process " + std::to_string(holder) : "another program";
    char waited[32];
    std::snprintf(waited, sizeof waited, "%.1f s", s_wait_ms / 1000.0);
    return Status::failure(ERR_SAVE, who + " is using this form's files (lock " + m_path + "), still after " + waited + "; if no program is, remove the lock file");
}

int lock_wait_ms() { return s_wait_ms; }

namespace testing {

void set_lock_wait_ms(int milliseconds) { s_wait_ms = milliseconds; }

} // namespace testing

} // namespace host
