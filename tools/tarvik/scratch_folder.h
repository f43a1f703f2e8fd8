// A folder of one run's own in the temporary folder, for the files a run saves when no
// folder was named. An empty one never stays behind: not at the end of the run, nor when a
// signal ends the program first (Ctrl-C, a closed pipe, a hang-up, a termination).
#pragma once

#include <filesystem>
#include <iosfwd>
#include <optional>

namespace tarvik_tool {

class ScratchFolder {
public:
    // A fresh folder "PREFIX-XXXXXX" (mkdtemp: a new name, mode 0700), or nothing after
    // saying on `err` why it could not be made. One at a time.
    static std::optional<ScratchFolder> make(const char* prefix, std::ostream& err);
    ScratchFolder(ScratchFolder&& other) noexcept;
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    ScratchFolder& operator=(ScratchFolder&&) = delete;
    // Removes the folder when it is empty.
    ~ScratchFolder();

    const std::filesystem::path& path() const { return m_path; }
    bool empty() const;
    // Removes the folder and everything in it.
    void remove_all();

private:
    explicit ScratchFolder(std::filesystem::path path);
    std::filesystem::path m_path;
};

} // namespace tarvik_tool
