// Saves that fail or are killed at each file-system step in turn: afterwards a load gives the
// complete old form or the complete new one, never a mix and never an error, and nothing of
// the save stays behind once the form is loaded. Two processes saving one form take turns.
#include "tests/host/form_fixture.h"

#include <cerrno>
#include <csignal>
#include <map>
#include <sys/stat.h>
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
    bool sync_file(const std::string& path) override { return step() && FileSystem::sync_file(path); }
    bool sync_folder(const std::string& folder) override { return step() && FileSystem::sync_folder(folder); }
    bool keep_mode_and_owner(int file, const std::string& like) override { return step() && FileSystem::keep_mode_and_owner(file, like); }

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

    // A form of another designer's making, with a control and a blob of another class, and
    // the fake control among them.
    static constexpr const char* others_form = "VERSION 5.00\r\n"
                                               "Begin VB.Form Form1 \r\n"
                                               "   Icon            =   \"Form1.frx\":0000\r\n"
                                               "   Begin VB.PictureBox Picture1 \r\n"
                                               "      Picture         =   \"Form1.frx\":0000\r\n"
                                               "      Begin Lib.Fake Fake1 \r\n"
                                               "      End\r\n"
                                               "   End\r\n"
                                               "End\r\n"
                                               "Attribute VB_Name = \"Form1\"\r\n";
    static constexpr std::string_view others_blob { "lt\0\0\4\0\0\0ICON", 12 };

    // The other controls' lines and bytes are there, as they were.
    void expect_others_kept()
    {
        const std::string frm = read(path("Form1.frm")), frx = read(path("Form1.frx"));
        for (const char* line : { "   Begin VB.PictureBox Picture1 \r\n      Picture         =   \"Form1.frx\":0000\r\n", "   Icon            =   \"Form1.frx\":0000\r\n", "End\r\nAttribute VB_Name = \"Form1\"\r\n" })
            EXPECT_NE(frm.find(line), std::string::npos) << "lost: " << line;
        EXPECT_EQ(frx.substr(0, others_blob.size()), others_blob) << "the other control's blob moved or changed";
    }

    // Runs the save of `fresh` over the old form, stopped at every step in turn. With
    // `others`, the form is one loaded with other controls, which every outcome must keep.
    void stop_at_every_step(const Version& fresh, SteppedFileSystem::Stop stop, bool others = false)
    {
        if (others) {
            write(path("Form1.frm"), others_form);
            write(path("Form1.frx"), std::string(others_blob));
            auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            m_form = loaded.value();
            m_control = m_form->controls().at(0);
        } else {
            m_control = add();
        }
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
            if (others)
                expect_others_kept();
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
// A blob of the old one's size goes over its bytes: only the side file changes.
constexpr FormCommitTest::Version same_size_blob { "old", "new" };
constexpr FormCommitTest::Version new_caption { "new", "old" }; // only the text file changes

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

TEST_F(FormCommitTest, AFailureAtAnyStepKeepsTheOtherControls)
{
    stop_at_every_step(longer_blob, SteppedFileSystem::Stop::fail, true);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepKeepsTheOtherControls)
{
    stop_at_every_step(longer_blob, SteppedFileSystem::Stop::end_process, true);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepOfASaveThatRemovesTheControlKeepsTheOthers)
{
    stop_at_every_step(no_blob, SteppedFileSystem::Stop::end_process, true);
}

// A save that changes one file commits by that file's rename alone: failed or ended at any of
// its steps, it leaves the old form or the new one too.
TEST_F(FormCommitTest, AFailureAtAnyStepOfASaveThatChangesOnlyTheSideFile)
{
    stop_at_every_step(same_size_blob, SteppedFileSystem::Stop::fail);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepOfASaveThatChangesOnlyTheSideFile)
{
    stop_at_every_step(same_size_blob, SteppedFileSystem::Stop::end_process);
}

TEST_F(FormCommitTest, AFailureAtAnyStepOfASaveThatChangesOnlyTheText)
{
    stop_at_every_step(new_caption, SteppedFileSystem::Stop::fail);
}

TEST_F(FormCommitTest, AProcessEndedAtAnyStepOfASaveThatChangesOnlyTheTextKeepsTheOthers)
{
    stop_at_every_step(new_caption, SteppedFileSystem::Stop::end_process, true);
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

// A reader beside a saver: one process saves versions in turn, another loads the form over
// and over meanwhile. Every load is one whole version. The saver either changes both files
// each time, every other save killed right after its commit (the next save finishes it), or
// one file at a time: a file put in place in any way but whole and at once shows, and so
// would a pair that was never saved ("a" with "blob z").
TEST_F(FormCommitTest, ALoadBesideASaverReadsOneWholeVersion)
{
    m_control = add();
    // A reader that may not write the folder: it never takes the lock.
    class ReaderFileSystem : public host::FileSystem {
    public:
        int create_exclusive(const std::string&) override { return errno = EACCES, -1; }
        bool remove(const std::string&) override { return errno = EACCES, false; }
    };
    struct Saving {
        const char* what;
        std::vector<Version> versions; // saved in turn, round after round
        bool cut; // every other save ends after its commit
        std::size_t rounds; // enough for the reader to load many times meanwhile
    };
    const Saving savings[] = {
        { "both files, cut saves", { { "first", "first's blob" }, { "second", "second's much longer blob" } }, true, 60 },
        { "one file at a time", { { "a", "blob x" }, { "a", "blob y" }, { "b", "blob y" }, { "b", "blob z" }, { "c", "blob z" }, { "c", "blob x" } }, false, 240 },
    };
    ReaderFileSystem no_write;
    for (const Saving& saving : savings) {
        for (host::FileSystem* reader : { static_cast<host::FileSystem*>(nullptr), static_cast<host::FileSystem*>(&no_write) }) {
            SCOPED_TRACE(std::string(saving.what) + (reader ? ", a reader that cannot take the lock" : ", a reader that can"));
            become(saving.versions[0]);
            ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
            pid_t saver = fork();
            ASSERT_GE(saver, 0);
            if (saver == 0) {
                int failed = 0;
                for (std::size_t round = 1; round <= saving.rounds; ++round) {
                    become(saving.versions[round % saving.versions.size()]);
                    failed += saving.cut && round % 2 == 1 ? !save_ended_after_commit() : !m_form->save(path("Form1.frm")).ok();
                }
                _exit(failed == 0 ? 0 : 1);
            }
            host::testing::set_file_system(reader);
            int loads = 0, exit_status = 0;
            std::string failure;
            while (failure.empty() && waitpid(saver, &exit_status, WNOHANG) == 0) {
                auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
                ++loads;
                if (!loaded.ok()) {
                    failure = loaded.error();
                    break;
                }
                const std::string caption = loaded.value()->caption();
                const std::string blob = fake::states()[loaded.value()->controls().at(0).hctl()].blob;
                m_host->close_form(*loaded.value());
                bool whole = false;
                for (const Version& version : saving.versions)
                    whole |= caption == version.caption && blob == version.blob;
                if (!whole)
                    failure = "mixed caption \"" + caption + "\" with blob \"" + blob + "\"";
            }
            host::testing::set_file_system(nullptr);
            if (!failure.empty()) {
                kill(saver, SIGKILL);
                waitpid(saver, &exit_status, 0);
                FAIL() << "load " << loads << ": " << failure;
            }
            EXPECT_TRUE(WIFEXITED(exit_status) && WEXITSTATUS(exit_status) == 0) << "status " << exit_status;
            EXPECT_GT(loads, 10);
        }
    }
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

// The real file system, writing down each call by the name of the file it is about: "sync
// frm.tmp", "rename commit.tmp commit" (a fresh name's digits are left out).
class RecordingFileSystem : public host::FileSystem {
public:
    explicit RecordingFileSystem(std::string folder)
        : m_folder(std::move(folder) + "/")
    {
    }
    std::vector<std::string> calls;

    int create_exclusive(const std::string& path) override
    {
        int file = FileSystem::create_exclusive(path);
        m_names[file] = role(path);
        calls.push_back("create " + role(path));
        return file;
    }
    bool write_all(int file, std::span<const std::uint8_t> bytes) override { return note("write", file), FileSystem::write_all(file, bytes); }
    bool sync(int file) override { return note("sync", file), FileSystem::sync(file); }
    void start_sync(int file) override { note("start sync", file), FileSystem::start_sync(file); }
    bool sync_file(const std::string& path) override { return calls.push_back("sync " + role(path)), FileSystem::sync_file(path); }
    bool close(int file) override { return note("close", file), FileSystem::close(file); }
    bool rename(const std::string& from, const std::string& to) override
    {
        calls.push_back("rename " + role(from) + " " + role(to));
        return FileSystem::rename(from, to);
    }
    bool remove(const std::string& path) override { return calls.push_back("remove " + role(path)), FileSystem::remove(path); }
    bool sync_folder(const std::string& folder) override { return calls.push_back("sync folder"), FileSystem::sync_folder(folder); }
    bool keep_mode_and_owner(int file, const std::string& like) override { return note("keep mode", file), FileSystem::keep_mode_and_owner(file, like); }

private:
    void note(const char* what, int file) { calls.push_back(std::string(what) + " " + m_names[file]); }
    // "Form1.frm.0123456789abcdef.tmp" -> "frm.tmp"; the record's fresh name is "commit.tmp"
    // once it has been written as one.
    std::string role(const std::string& path) const
    {
        std::string name = path.starts_with(m_folder) ? path.substr(m_folder.size()) : path;
        if (name.ends_with(".tmp"))
            name = name.substr(0, name.size() - 21) + ".tmp";
        if (name.starts_with("Form1."))
            name = name.substr(6);
        return name;
    }
    std::string m_folder;
    std::map<int, std::string> m_names;
};

// The order a save's calls must keep (docs/FORM_FILES.md): the record may go into place
// before its files are synced (a load checks their sizes and hashes before it believes it),
// but every file it names, the record and the folder are synced before a file is renamed into
// place; the side file goes into place before the text file; the record goes last.
TEST_F(FormCommitTest, ASaveSyncsEachFileBeforeItGoesIntoPlaceAndRenamesInOrder)
{
    m_control = add();
    become({ "first", "first" });
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    become({ "second", "second" });
    RecordingFileSystem recording(m_directory.string());
    host::testing::set_file_system(&recording);
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    host::testing::set_file_system(nullptr);
    // The three fresh files are all "frm.tmp" or "frx.tmp"; the record is the third created.
    const std::vector<std::string> expected = {
        "create frm.lock", "write frm.lock", "close frm.lock",
        "create frx.tmp", "keep mode frx.tmp", "write frx.tmp", "start sync frx.tmp",
        "create frm.tmp", "keep mode frm.tmp", "write frm.tmp", "start sync frm.tmp",
        "create frm.tmp", "write frm.tmp", "start sync frm.tmp", "close frm.tmp",
        "rename frm.tmp frm.commit",
        "sync frx.tmp", "close frx.tmp", "sync frm.tmp", "close frm.tmp", "sync frm.commit",
        "sync folder",
        "rename frx.tmp frx", "rename frm.tmp frm",
        "sync folder",
        "remove frm.commit",
        "remove frm.lock"
    };
    std::string trace;
    for (auto& call : recording.calls)
        trace += "\n  " + call;
    EXPECT_EQ(recording.calls, expected) << "calls:" << trace;
}

// A save that changes one file writes only that one, syncs the kept one and the new one before
// the rename that is its commit, and writes no record; one that changes nothing syncs what is
// there and renames nothing.
TEST_F(FormCommitTest, ASaveOfOneChangedFileRenamesItAloneAfterItsSyncs)
{
    const std::vector<std::string> lock = { "create frm.lock", "write frm.lock", "close frm.lock" };
    struct Case {
        const char* what;
        Version version;
        std::vector<std::string> calls; // between taking the lock and removing it
    };
    const Case cases[] = {
        { "only the side file", { "first", "other" }, { "create frx.tmp", "keep mode frx.tmp", "write frx.tmp", "start sync frx.tmp", "sync frm", "sync frx.tmp", "close frx.tmp", "rename frx.tmp frx", "sync folder" } },
        { "only the text", { "other", "first" }, { "create frm.tmp", "keep mode frm.tmp", "write frm.tmp", "start sync frm.tmp", "sync frx", "sync frm.tmp", "close frm.tmp", "rename frm.tmp frm", "sync folder" } },
        { "nothing", { "first", "first" }, { "sync frm", "sync frx", "sync folder" } },
    };
    m_control = add();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        become({ "first", "first" });
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        become(c.version);
        RecordingFileSystem recording(m_directory.string());
        host::testing::set_file_system(&recording);
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        host::testing::set_file_system(nullptr);
        std::vector<std::string> expected = lock;
        expected.insert(expected.end(), c.calls.begin(), c.calls.end());
        expected.push_back("remove frm.lock");
        std::string trace;
        for (auto& call : recording.calls)
            trace += "\n  " + call;
        EXPECT_EQ(recording.calls, expected) << "calls:" << trace;
        EXPECT_EQ(loaded_version(c.version), 1);
    }
}

// A save compares the bytes it is to write with the files in place now, not with those it
// loaded: a file changed on the disk since is written again, the other one is kept.
TEST_F(FormCommitTest, AFileChangedOnTheDiskSinceTheLoadIsWrittenAgain)
{
    auto file_number = [&](const char* name) {
        struct stat status { };
        return ::stat(path(name).c_str(), &status) == 0 ? status.st_ino : 0;
    };
    m_control = add();
    become({ "kept", "kept" });
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    const std::string frm = read(path("Form1.frm")), frx = read(path("Form1.frx"));
    for (const char* name : { "Form1.frm", "Form1.frx" }) {
        SCOPED_TRACE(name);
        const char* other = name == std::string("Form1.frm") ? "Form1.frx" : "Form1.frm";
        const auto other_number = file_number(other);
        std::string changed = read(path(name));
        changed.back() = static_cast<char>(changed.back() ^ 1); // the same size, another byte
        write(path(name), changed);
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        EXPECT_EQ(read(path("Form1.frm")), frm);
        EXPECT_EQ(read(path("Form1.frx")), frx);
        EXPECT_EQ(file_number(other), other_number) << "the unchanged file was written again";
        EXPECT_EQ(loaded_version({ "kept", "kept" }), 1);
    }
}

// A fresh name that exists already (made by someone else between the draw and the create)
// is left alone: another name is drawn.
TEST_F(FormCommitTest, AFreshNameThatExistsIsDrawnAgain)
{
    class Planting : public host::FileSystem {
    public:
        std::vector<std::string> planted;
        int create_exclusive(const std::string& path) override
        {
            if (path.ends_with(".tmp") && planted.size() < 2) {
                std::ofstream(path) << "planted";
                planted.push_back(path);
            }
            return FileSystem::create_exclusive(path);
        }
    } planting;
    m_control = add();
    become({ "saved", "saved" });
    host::testing::set_file_system(&planting);
    host::Status status = m_form->save(path("Form1.frm"));
    host::testing::set_file_system(nullptr);
    ASSERT_TRUE(status.ok()) << status.message;
    ASSERT_EQ(planting.planted.size(), 2u);
    for (auto& planted : planting.planted)
        EXPECT_EQ(read(planted), "planted") << planted;
    EXPECT_EQ(loaded_version({ "saved", "saved" }), 1);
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
