// Saves that fail or are killed at each file-system step in turn: afterwards a load gives the
// complete old form or the complete new one, never a mix and never an error, and nothing of
// the save stays behind once the form is loaded. Two processes saving one form take turns.
#include "tests/host/form_fixture.h"

#include <cerrno>
#include <sys/wait.h>

#include "host/file_system.h"
#include "host/form_commit.h"

namespace host_test {
namespace {

// The real file system, counting the steps of a save; at step `stop_at` it fails the call
// (as a full disk would) or ends the process there (as a kill would).
class SteppedFileSystem : public host::FileSystem {
public:
    enum class Stop { fail,
        end_process };
    SteppedFileSystem(int stop_at, Stop stop)
        : m_stop_at(stop_at)
        , m_stop(stop)
    {
    }
    int steps() const { return m_steps; }

    int create_exclusive(const std::string& path) override { return step() ? FileSystem::create_exclusive(path) : -1; }
    bool write_all(int file, std::span<const std::uint8_t> bytes) override { return step() && FileSystem::write_all(file, bytes); }
    bool sync(int file) override { return step() && FileSystem::sync(file); }
    bool close(int file) override
    {
        bool stepped = step();
        return FileSystem::close(file) && stepped; // a failed close still closes
    }
    bool rename(const std::string& from, const std::string& to) override { return step() && FileSystem::rename(from, to); }
    bool remove(const std::string& path) override { return step() && FileSystem::remove(path); }
    bool sync_folder(const std::string& folder) override { return step() && FileSystem::sync_folder(folder); }

private:
    bool step()
    {
        if (++m_steps != m_stop_at)
            return true;
        if (m_stop == Stop::end_process)
            _exit(0);
        errno = EIO;
        return false;
    }

    int m_steps = 0;
    int m_stop_at;
    Stop m_stop;
};

class FormCommitTest : public FormFileFixture {
public:
    // The versions: the caption lives in the text file, the control's blob in the side file.
    // A version without a blob has no control, and the side file goes.
    struct Version {
        const char* caption;
        const char* blob; // null: no control
    };
    static constexpr Version old_version { "old", "old" };

    void become(const Version& version)
    {
        m_form->set_caption(version.caption);
        if (!version.blob) {
            ASSERT_TRUE(m_form->remove_control(m_control).ok());
            return;
        }
        fake::states()[m_control.hctl()].has_blob = true;
        fake::states()[m_control.hctl()].blob = version.blob;
    }

    // Loads the form and answers which version it is: the old (0), the new (1), or -1 for a
    // mix or an error (with a failure recorded).
    int loaded_version(const Version& fresh)
    {
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        if (!loaded.ok())
            return -1;
        host::Form& form = *loaded.value();
        for (auto& warning : form.load_warnings())
            EXPECT_NE(warning.find("was cut short after it was committed"), std::string::npos) << warning;
        std::string blob = form.controls().empty() ? "(no control)" : fake::states()[form.controls()[0].hctl()].blob;
        int version = -1;
        for (int i : { 0, 1 }) {
            const Version& v = i == 0 ? old_version : fresh;
            if (form.caption() == v.caption && blob == (v.blob ? v.blob : "(no control)"))
                version = i;
        }
        EXPECT_NE(version, -1) << "a mix: caption " << form.caption() << ", blob " << blob;
        m_host->close_form(form);
        return version;
    }

    // Runs the save of `fresh` over the old form, stopped at every step in turn.
    void stop_at_every_step(const Version& fresh, SteppedFileSystem::Stop stop)
    {
        m_control = add();
        become(old_version);
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        const std::string old_frm = read(path("Form1.frm"));
        const std::string old_frx = read(path("Form1.frx"));
        become(fresh);
        SteppedFileSystem counter(0, stop);
        host::testing::set_file_system(&counter);
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        host::testing::set_file_system(nullptr);
        const std::string new_frm = read(path("Form1.frm"));
        const std::set<std::string> new_files = listing();
        ASSERT_GT(counter.steps(), 10);

        bool saw_old = false, saw_new = false;
        for (int step = 1; step <= counter.steps(); ++step) {
            SCOPED_TRACE("stopped at step " + std::to_string(step) + " of " + std::to_string(counter.steps()));
            std::filesystem::remove_all(m_directory);
            std::filesystem::create_directories(m_directory);
            write(path("Form1.frm"), old_frm);
            write(path("Form1.frx"), old_frx);
            SteppedFileSystem stepped(step, stop);
            int expected = -1; // what the save's answer says the form is now
            if (stop == SteppedFileSystem::Stop::fail) {
                host::testing::set_file_system(&stepped);
                host::Status status = m_form->save(path("Form1.frm"));
                host::testing::set_file_system(nullptr);
                if (status.ok())
                    expected = 1; // only the lock's removal failed
                else if (status.message.find("the form's files are as they were") != std::string::npos)
                    expected = 0;
                else if (status.message.find("the new form is saved, but") != std::string::npos)
                    expected = 1;
                EXPECT_NE(expected, -1) << status.message;
                EXPECT_NE(status.message.find("Input/output error"), status.ok() ? 0u : std::string::npos) << status.message;
            } else {
                pid_t child = fork();
                ASSERT_GE(child, 0);
                if (child == 0) {
                    host::testing::set_file_system(&stepped);
                    (void)m_form->save(path("Form1.frm"));
                    _exit(3); // the save ran past the step it should have ended at
                }
                int exit_status = 0;
                ASSERT_EQ(waitpid(child, &exit_status, 0), child);
                ASSERT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0) << "status " << exit_status;
            }
            int version = loaded_version(fresh);
            saw_old |= version == 0;
            saw_new |= version == 1;
            if (expected != -1) {
                EXPECT_EQ(version, expected);
            }
            if (version == 1) {
                EXPECT_EQ(read(path("Form1.frm")), new_frm);
            }
            if (version == 0) {
                EXPECT_EQ(read(path("Form1.frx")), old_frx);
            }
            if (stop == SteppedFileSystem::Stop::fail) {
                // Nothing of a failed save stays but a lock it could not remove (the next
                // taker removes it); a committed save the load has finished.
                std::set<std::string> files = listing();
                files.erase("Form1.frm.lock");
                EXPECT_EQ(files, version == 1 ? new_files : (std::set<std::string> { "Form1.frm", "Form1.frx" }));
            } else {
                // A killed save leaves its lock and fresh files; the next save clears them.
                EXPECT_TRUE(m_form->save(path("Form1.frm")).ok());
                EXPECT_EQ(listing(), new_files);
            }
        }
        EXPECT_TRUE(saw_old && saw_new);
    }

protected:
    host::Control m_control;
};

constexpr FormCommitTest::Version longer_blob { "new", "new and longer" };
constexpr FormCommitTest::Version no_blob { "bare", nullptr };

TEST_F(FormCommitTest, AFailureAtAnyStepLeavesTheOldFormOrTheNew)
{
    stop_at_every_step(longer_blob, SteppedFileSystem::Stop::fail);
}

TEST_F(FormCommitTest, AFailureAtAnyStepOfASaveWithoutSideFile)
{
    stop_at_every_step(no_blob, SteppedFileSystem::Stop::fail);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepLeavesTheOldFormOrTheNew)
{
    stop_at_every_step(longer_blob, SteppedFileSystem::Stop::end_process);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepOfASaveWithoutSideFile)
{
    stop_at_every_step(no_blob, SteppedFileSystem::Stop::end_process);
}

// Each child saves its own version many times over; both succeed, taking turns at the lock,
// and the form is one complete version afterwards.
TEST_F(FormCommitTest, TwoProcessesSavingOneFormTakeTurns)
{
    m_control = add();
    const Version versions[] = { { "first", "first's blob" }, { "second", "second's much longer blob" } };
    pid_t children[2];
    for (int i = 0; i < 2; ++i) {
        children[i] = fork();
        ASSERT_GE(children[i], 0);
        if (children[i] == 0) {
            become(versions[i]);
            int failed = 0;
            for (int round = 0; round < 40; ++round)
                failed += !m_form->save(path("Form1.frm")).ok();
            _exit(failed == 0 ? 0 : 1);
        }
    }
    for (pid_t child : children) {
        int exit_status = 0;
        ASSERT_EQ(waitpid(child, &exit_status, 0), child);
        EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0) << "a save failed in process " << child;
    }
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_TRUE(loaded.value()->load_warnings().empty());
    const std::string caption = loaded.value()->caption();
    const std::string blob = fake::states()[loaded.value()->controls().at(0).hctl()].blob;
    EXPECT_TRUE((caption == "first" && blob == "first's blob") || (caption == "second" && blob == "second's much longer blob")) << caption << " / " << blob;
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
}

TEST_F(FormCommitTest, ALockOfALiveProcessStopsASaveAndOneOfAGoneProcessDoesNot)
{
    add();
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    const std::string old_frm = read(path("Form1.frm"));
    m_form->set_caption("changed");
    host::testing::set_lock_wait_ms(100);
    write(path("Form1.frm.lock"), std::to_string(getppid()) + "\n"); // the test runner: alive
    host::Status status = m_form->save(path("Form1.frm"));
    EXPECT_EQ(status.number, host::ERR_SAVE);
    EXPECT_NE(status.message.find("process " + std::to_string(getppid()) + " is using this form's files (lock " + path("Form1.frm.lock")), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("the form's files are as they were"), std::string::npos) << status.message;
    EXPECT_EQ(read(path("Form1.frm")), old_frm);

    pid_t gone = fork();
    if (gone == 0)
        _exit(0);
    ASSERT_EQ(waitpid(gone, nullptr, 0), gone);
    write(path("Form1.frm.lock"), std::to_string(gone) + "\n");
    status = m_form->save(path("Form1.frm"));
    host::testing::set_lock_wait_ms(10000);
    EXPECT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
}

// The side file's and the folder's names come from the form's path as std::filesystem makes
// them, which the save's references and the load's lookup must agree on.
TEST(FormPathsTest, TheSideFileIsTheFormsPathWithItsExtensionReplaced)
{
    for (const char* frm : { "Form1.frm", "dir/Form1.frm", "/Form1.frm", "dir.x/form", "a.b.frm", ".frm", "dir/.frm", "a/..", "Form1.FRX", "dir/" }) {
        SCOPED_TRACE(frm);
        const host::FormPaths paths(frm);
        const std::filesystem::path path(frm);
        EXPECT_EQ(paths.frx, std::filesystem::path(path).replace_extension(".frx").string());
        EXPECT_EQ(paths.frx_name, std::filesystem::path(paths.frx).filename().string());
        EXPECT_EQ(paths.folder, path.has_parent_path() ? path.parent_path().string() : std::string("."));
    }
}

// A name planted as a symbolic link is never opened through the link.
TEST_F(FormCommitTest, ANewFileIsNeverMadeThroughAPlantedLink)
{
    write(path("target"), "kept");
    std::filesystem::create_symlink(path("target"), path("planted"));
    std::filesystem::create_symlink(path("nothing"), path("dangling"));
    for (const char* name : { "planted", "dangling" }) {
        SCOPED_TRACE(name);
        errno = 0;
        EXPECT_EQ(host::file_system().create_exclusive(path(name)), -1);
        EXPECT_EQ(errno, EEXIST);
    }
    EXPECT_EQ(read(path("target")), "kept");
    EXPECT_FALSE(std::filesystem::exists(path("nothing")));
}

} // namespace
} // namespace host_test
