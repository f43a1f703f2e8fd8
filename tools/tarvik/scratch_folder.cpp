// The run's temporary folder, and the signal handlers that remove it when it is empty.
#include "tools/tarvik/scratch_folder.h"

#include <cerrno>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <ostream>
#include <unistd.h>

namespace tarvik_tool {

namespace {

constexpr int s_signals[] = { SIGINT, SIGTERM, SIGHUP, SIGPIPE };

// The folder's path for the handler, which may use only async-signal-safe calls: a fixed
// buffer, rmdir and write. Empty when no folder is made.
char s_folder[PATH_MAX];

void write_error(const char* text) { [[maybe_unused]] auto written = ::write(STDERR_FILENO, text, std::strlen(text)); }

void on_signal(int number)
{
    if (s_folder[0] && ::rmdir(s_folder) != 0 && errno != ENOENT) {
        write_error("tarvik: interrupted; saved files are in ");
        write_error(s_folder);
        write_error("\n");
    }
    // Ends the program as the signal would have.
    std::signal(number, SIG_DFL);
    std::raise(number);
}

void watch_signals(void (*handler)(int))
{
    for (int number : s_signals)
        std::signal(number, handler);
}

} // namespace

std::optional<ScratchFolder> ScratchFolder::make(const char* prefix, std::ostream& err)
{
    std::error_code error;
    std::string pattern = (std::filesystem::temp_directory_path(error) / (std::string(prefix) + "-XXXXXX")).string();
    if (error || pattern.size() >= sizeof s_folder) {
        err << "tarvik: cannot make a temporary folder for the files the run saves\n";
        return std::nullopt;
    }
    // The handler is in place before the folder exists, and the folder's name is written
    // straight into its buffer: no moment in which a signal leaves it behind.
    std::memcpy(s_folder, pattern.c_str(), pattern.size() + 1);
    watch_signals(on_signal);
    if (!::mkdtemp(s_folder)) {
        s_folder[0] = 0;
        watch_signals(SIG_DFL);
        err << "tarvik: cannot make a temporary folder for the files the run saves\n";
        return std::nullopt;
    }
    return ScratchFolder(s_folder);
}

ScratchFolder::ScratchFolder(std::filesystem::path path)
    : m_path(std::move(path))
{
}

ScratchFolder::ScratchFolder(ScratchFolder&& other) noexcept
    : m_path(std::move(other.m_path))
{
    other.m_path.clear();
}

ScratchFolder::~ScratchFolder()
{
    if (m_path.empty())
        return;
    watch_signals(SIG_DFL);
    s_folder[0] = 0;
    std::error_code error;
    if (std::filesystem::is_empty(m_path, error))
        std::filesystem::remove(m_path, error);
}

bool ScratchFolder::empty() const
{
    std::error_code error;
    return std::filesystem::is_empty(m_path, error);
}

void ScratchFolder::remove_all()
{
    std::error_code error;
    std::filesystem::remove_all(m_path, error);
}

} // namespace tarvik_tool
