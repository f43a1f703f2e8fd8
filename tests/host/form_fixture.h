// The host fixture with a scratch directory for form files.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>

#include "host/file_system.h"
#include "tests/host/host_fixture.h"

#include <sys/wait.h>
#include <unistd.h>

namespace host_test {

// The real file system; a committed save's process ends right after the commit, leaving its
// lock, its record and its fresh files, as a kill there would.
class EndAfterCommit : public host::FileSystem {
public:
    bool rename(const std::string& from, const std::string& to) override
    {
        bool renamed = FileSystem::rename(from, to);
        if (to.ends_with(".commit"))
            _exit(0);
        return renamed;
    }
};

class FormFileFixture : public HostFixture {
protected:
    void SetUp() override
    {
        HostFixture::SetUp();
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id and the test's name keep test processes that run at the same time apart.
        // A directory left by an earlier process with the same id is removed before use.
        m_directory = std::filesystem::temp_directory_path() / ("host-test-" + std::to_string(getpid()) + "-" + info->test_suite_name() + "-" + info->name());
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
    }

    void TearDown() override
    {
        // The base class destroys the host first, so the directory is deleted only when no form is
        // left to use it.
        HostFixture::TearDown();
        std::filesystem::remove_all(m_directory);
    }

    std::string path(const std::string& name) const { return (m_directory / name).string(); }

    // Gives the form a caption and its control a blob: one version of the form to save.
    void set_version(const host::Control& control, const char* caption, const char* blob)
    {
        m_form->set_caption(caption);
        fake::states()[control.hctl()].has_blob = true;
        fake::states()[control.hctl()].blob = blob;
    }

    // Saves the form to Form1.frm in a child process whose save ends where `ending` ends it;
    // true when the child ended there.
    bool save_ended_by(host::FileSystem& ending)
    {
        pid_t child = fork();
        if (child == 0) {
            host::testing::set_file_system(&ending);
            (void)m_form->save(path("Form1.frm"));
            _exit(3);
        }
        int status = 0;
        return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
    }

    // A save whose process ends right after its commit (EndAfterCommit).
    bool save_ended_after_commit()
    {
        EndAfterCommit ending;
        return save_ended_by(ending);
    }

    // A file that cannot be opened reads as an empty string, so a missing file and an empty one
    // look the same here.
    static std::string read(const std::string& file)
    {
        std::ifstream in(file, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    static void write(const std::string& file, const std::string& bytes)
    {
        std::ofstream out(file, std::ios::binary);
        out << bytes;
    }

    std::set<std::string> listing() const
    {
        std::set<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(m_directory))
            names.insert(entry.path().filename().string());
        return names;
    }

    // A blob of the side file: 4-byte length, then the bytes.
    static std::string blob(const std::string& bytes)
    {
        std::string out(4, '\0');
        auto length = static_cast<std::uint32_t>(bytes.size());
        // Lowest byte first: a length of 300 becomes 2C 01 00 00.
        for (int i = 0; i < 4; ++i)
            out[static_cast<std::size_t>(i)] = static_cast<char>(length >> (8 * i));
        return out + bytes;
    }

    // The fake control's saved blob: an int16 count, then the bytes.
    static std::string counted(std::int16_t count, const std::string& bytes)
    {
        // The count is passed separately and is not checked against the bytes. It is stored lowest
        // byte first.
        std::string out(2, '\0');
        out[0] = static_cast<char>(count & 0xFF);
        out[1] = static_cast<char>((count >> 8) & 0xFF);
        return out + bytes;
    }

    std::filesystem::path m_directory;
};

} // namespace host_test
