// Saves and loads against hostile targets and states: a form path that is a device, FIFO,
// folder or link; planted commit records and lock files; a read-only folder; a file-size
// limit; modes and owners. Each is refused with a clear error or handled, and nothing of the
// form is lost or changed but what a save means to change.
#include "tests/host/form_fixture.h"

#include <cerrno>
#include <chrono>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>

#include "host/file_system.h"

namespace host_test {
namespace {

namespace fs = std::filesystem;

// A folder on a read-only mount: nothing can be made, removed or renamed there.
class ReadOnlyFileSystem : public host::FileSystem {
public:
    int create_exclusive(const std::string& path) override
    {
        std::error_code error;
        if (fs::exists(fs::symlink_status(path, error)))
            errno = EEXIST; // as the system answers: the name is looked up first
        else
            refuse();
        return -1;
    }
    bool rename(const std::string&, const std::string&) override { return refuse(); }
    bool remove(const std::string&) override { return refuse(); }

private:
    static bool refuse()
    {
        errno = EROFS;
        return false;
    }
};

bool is_root() { return ::geteuid() == 0; }

class FormTargetsTest : public FormFileFixture {
public:
    void make_version(const char* caption, const char* blob) { set_version(m_control, caption, blob); }

    // The saved form's caption and its control's blob, "caption/blob"; the load's error
    // otherwise.
    std::string loaded(std::vector<std::string>* warnings = nullptr)
    {
        auto form = m_host->load_form(path("Form1.frm"), host::Mode::design);
        if (!form)
            return "error: " + form.error();
        std::string seen = form.value()->caption() + "/" + (form.value()->controls().empty() ? std::string("-") : fake::states()[form.value()->controls()[0].hctl()].blob);
        if (warnings)
            *warnings = form.value()->load_warnings();
        m_host->close_form(*form.value());
        return seen;
    }

    // The old form on disk, and the form object changed to a new version.
    void old_form_and_new_version()
    {
        m_control = add();
        make_version("old", "old blob");
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        make_version("new", "new, longer blob");
    }

    // A save of the new version ended right after its commit, in another process.
    void committed_and_cut_short()
    {
        ASSERT_TRUE(save_ended_after_commit());
        ASSERT_TRUE(fs::exists(path("Form1.frm.commit")));
        ASSERT_TRUE(fs::exists(path("Form1.frm.lock")));
    }

    static std::string fresh_name(const std::string& target) { return target + ".0123456789abcdef.tmp"; }

protected:
    host::Control m_control;
};

// Whatever sits at the form's or the side file's name that is not a regular file stays as it
// is: the save is refused, nothing of it is left behind, and once the thing is gone a save
// works again (a save onto a folder does not block later ones).
TEST_F(FormTargetsTest, ASaveOntoAnythingButARegularFileIsRefused)
{
    struct Case {
        const char* label;
        const char* name; // where the thing is put
        std::function<void(const std::string&)> make;
        const char* says;
        bool needs_root = false;
    };
    const std::string outside = path("outside.txt");
    const Case cases[] = {
        { "FIFO as the form", "Form1.frm", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "is not a regular file" },
        { "folder as the form", "Form1.frm", [](const std::string& at) { fs::create_directory(at); }, "is a directory" },
        { "link as the form", "Form1.frm", [&](const std::string& at) { fs::create_symlink(outside, at); }, "is a symbolic link" },
        { "device as the form", "Form1.frm", [](const std::string& at) { ASSERT_EQ(mknod(at.c_str(), S_IFCHR | 0600, makedev(1, 3)), 0); }, "is not a regular file", true },
        { "FIFO as the side file", "Form1.frx", [](const std::string& at) { ASSERT_EQ(mkfifo(at.c_str(), 0600), 0); }, "is not a regular file" },
        { "folder as the side file", "Form1.frx", [](const std::string& at) { fs::create_directory(at); }, "is a directory" },
        { "link loop as the side file", "Form1.frx", [](const std::string& at) { fs::create_symlink(at, at); }, "is a symbolic link" },
    };
    m_control = add();
    make_version("saved", "blob");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needs_root && !is_root())
            continue; // making a device node needs root
        fs::remove_all(m_directory);
        fs::create_directories(m_directory);
        write(outside, "outside");
        c.make(path(c.name));
        const auto type = fs::symlink_status(path(c.name)).type();
        const std::set<std::string> before = listing();
        host::Status status = m_form->save(path("Form1.frm"));
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.message.find(path(c.name) + " " + c.says), std::string::npos) << status.message;
        EXPECT_NE(status.message.find("the form's files are as they were"), std::string::npos) << status.message;
        EXPECT_EQ(fs::symlink_status(path(c.name)).type(), type);
        EXPECT_EQ(listing(), before);
        EXPECT_EQ(read(outside), "outside");
        fs::remove_all(path(c.name));
        status = m_form->save(path("Form1.frm"));
        EXPECT_TRUE(status.ok()) << status.message;
        EXPECT_EQ(loaded(), "saved/blob");
    }
}

// A load believes a commit record only for files a save makes: its own regular files of one
// name. A record planted beside the form, naming a link or a second name of another file,
// is ignored (a warning) and removed: the old form loads, nothing is renamed into its place.
TEST_F(FormTargetsTest, ARecordNamingFilesNoSaveMadeIsNotBelieved)
{
    struct Case {
        const char* label;
        void (*plant)(const std::string& planted, const std::string& target);
        const char* says;
    };
    const Case cases[] = {
        { "symbolic link", [](const std::string& planted, const std::string& target) { fs::create_symlink(target, planted); }, "is a symbolic link" },
        { "hard link", [](const std::string& planted, const std::string& target) { fs::create_hard_link(target, planted); }, "has other names" },
    };
    old_form_and_new_version();
    const std::string old_frm = read(path("Form1.frm"));
    const std::string elsewhere = (m_directory.parent_path() / (m_directory.filename().string() + "-elsewhere.frm")).string();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(elsewhere, "VERSION 5.00\nBegin VB.Form Planted\n   Caption = \"planted\"\nEnd\n");
        const std::string planted = fresh_name(path("Form1.frm"));
        c.plant(planted, elsewhere);
        write(path("Form1.frm.commit"), "tarvik form commit 1\nfrm " + fs::path(planted).filename().string() + "\nfrx -\nend\n");
        std::vector<std::string> warnings;
        EXPECT_EQ(loaded(&warnings), "old/old blob");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find("ignored a damaged commit record"), std::string::npos) << warnings[0];
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
        EXPECT_EQ(read(path("Form1.frm")), old_frm);
        EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(path("Form1.frm"))));
        EXPECT_FALSE(fs::exists(path("Form1.frm.commit"))) << "the lock holder removes it";
        EXPECT_NE(read(elsewhere).find("planted"), std::string::npos);
        fs::remove(planted);
        fs::remove(elsewhere);
    }
}

// Another user's file is not one this user's save made (changing a file's owner needs root).
TEST_F(FormTargetsTest, ARecordNamingAnotherUsersFileIsNotBelieved)
{
    if (!is_root())
        GTEST_SKIP() << "giving a file to another user needs root";
    old_form_and_new_version();
    const std::string planted = fresh_name(path("Form1.frm"));
    write(planted, "VERSION 5.00\nBegin VB.Form Planted\n   Caption = \"planted\"\nEnd\n");
    ASSERT_EQ(::chown(planted.c_str(), 54321, 54321), 0);
    write(path("Form1.frm.commit"), "tarvik form commit 1\nfrm " + fs::path(planted).filename().string() + "\nfrx -\nend\n");
    std::vector<std::string> warnings;
    EXPECT_EQ(loaded(&warnings), "old/old blob");
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("belongs to another user"), std::string::npos) << warnings[0];
}

// A lock is live only while it names a running process, or is empty for less than a second
// (its taker is writing it). Text no taker writes names no process and is removed at once.
TEST_F(FormTargetsTest, ALockIsLiveOnlyForARunningProcessOrAFreshEmptyFile)
{
    struct Case {
        const char* text;
        int age_seconds;
        bool live;
    };
    const Case cases[] = {
        { "4294967295\n", 0, false },
        { "0\n", 0, false },
        { "-1\n", 0, false },
        { "-4294967295\n", 0, false },
        { "99999999999999999999999\n", 0, false },
        { "+12\n", 0, false },
        { "garbage\n", 0, false },
        { "12 34\n", 0, false },
        { "", 0, true }, // a taker between making and writing it
        { "", 5, false }, // a taker killed there
    };
    old_form_and_new_version();
    host::testing::set_lock_wait_ms(200);
    for (const Case& c : cases) {
        SCOPED_TRACE("lock holding \"" + std::string(c.text) + "\", " + std::to_string(c.age_seconds) + " s old");
        write(path("Form1.frm.lock"), c.text);
        fs::last_write_time(path("Form1.frm.lock"), fs::file_time_type::clock::now() - std::chrono::seconds(c.age_seconds));
        host::Status status = m_form->save(path("Form1.frm"));
        EXPECT_EQ(status.ok(), !c.live) << status.message;
        if (c.live) {
            EXPECT_NE(status.message.find("another program is using this form's files"), std::string::npos) << status.message;
            fs::remove(path("Form1.frm.lock"));
        }
        EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
    }
    host::testing::set_lock_wait_ms(10000);
}

// On a read-only mount a dead saver's lock cannot be removed: a load reads without the lock
// by the recovery rule (at once, not after waiting for the dead process), and a save says why
// it cannot lock.
TEST_F(FormTargetsTest, AReadOnlyFolderWithADeadSaversLockAndRecordLoads)
{
    old_form_and_new_version();
    committed_and_cut_short();
    const std::set<std::string> before = listing();
    ReadOnlyFileSystem read_only;
    host::testing::set_file_system(&read_only);
    host::testing::set_lock_wait_ms(5000);
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> warnings;
    EXPECT_EQ(loaded(&warnings), "new/new, longer blob");
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2)) << "the load waited for a dead process";
    ASSERT_EQ(warnings.size(), 1u);
    EXPECT_NE(warnings[0].find("was cut short after it was committed"), std::string::npos) << warnings[0];
    host::Status status = m_form->save(path("Form1.frm"));
    EXPECT_NE(status.message.find("cannot remove the stale lock " + path("Form1.frm.lock")), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("is gone): Read-only file system; the form's files are as they were"), std::string::npos) << status.message;
    host::testing::set_file_system(nullptr);
    host::testing::set_lock_wait_ms(10000);
    EXPECT_EQ(listing(), before);
}

// A write past the file-size limit fails the save with EFBIG; the process is not ended by the
// signal, and nothing of the save stays behind.
TEST_F(FormTargetsTest, AFileSizeLimitFailsTheSaveAndLeavesTheForm)
{
    old_form_and_new_version();
    make_version("new", std::string(4000, 'x').c_str());
    const std::string old_frm = read(path("Form1.frm"));
    const std::string old_frx = read(path("Form1.frx"));
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        rlimit limit { 1000, 1000 };
        if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
            _exit(4);
        host::Status status = m_form->save(path("Form1.frm"));
        _exit(!status.ok() && status.message.find("File too large; the form's files are as they were") != std::string::npos ? 0 : 5);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << (WIFSIGNALED(status) ? "ended by signal " + std::to_string(WTERMSIG(status)) : "exit " + std::to_string(WEXITSTATUS(status)));
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
    EXPECT_EQ(read(path("Form1.frm")), old_frm);
    EXPECT_EQ(read(path("Form1.frx")), old_frx);
}

// A save replaces the files' bytes and nothing else: the permission bits stay (a new side
// file takes the form file's), and another name of the old file keeps the old bytes.
TEST_F(FormTargetsTest, ASaveKeepsModeAndAnotherNameKeepsTheOldForm)
{
    old_form_and_new_version();
    const std::string old_frm = read(path("Form1.frm"));
    ASSERT_EQ(::chmod(path("Form1.frm").c_str(), 0600), 0);
    ASSERT_EQ(::chmod(path("Form1.frx").c_str(), 0640), 0);
    fs::create_hard_link(path("Form1.frm"), path("other.frm"));
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    EXPECT_EQ(fs::status(path("Form1.frm")).permissions(), fs::perms(0600));
    EXPECT_EQ(fs::status(path("Form1.frx")).permissions(), fs::perms(0640));
    EXPECT_EQ(read(path("other.frm")), old_frm);
    EXPECT_NE(read(path("Form1.frm")), old_frm);

    fs::remove(path("Form1.frx"));
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    EXPECT_EQ(fs::status(path("Form1.frx")).permissions(), fs::perms(0600)) << "a new side file is made like the form file";

    // A text file with another name is written again even when its bytes stay (only the
    // blob changes, in its old place): the other name keeps the old file.
    fs::create_hard_link(path("Form1.frm"), path("again.frm"));
    const std::string frm = read(path("Form1.frm"));
    make_version("new", "new, other  blob");
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    EXPECT_EQ(read(path("Form1.frm")), frm);
    EXPECT_FALSE(fs::equivalent(path("Form1.frm"), path("again.frm")));
    EXPECT_EQ(loaded(), "new/new, other  blob");
}

TEST_F(FormTargetsTest, ASaveKeepsTheOwner)
{
    if (!is_root())
        GTEST_SKIP() << "giving a file to another user needs root";
    old_form_and_new_version();
    for (const char* name : { "Form1.frm", "Form1.frx" })
        ASSERT_EQ(::chown(path(name).c_str(), 54321, 54322), 0);
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    for (const char* name : { "Form1.frm", "Form1.frx" }) {
        struct stat status { };
        ASSERT_EQ(::stat(path(name).c_str(), &status), 0);
        EXPECT_EQ(status.st_uid, 54321u) << name;
        EXPECT_EQ(status.st_gid, 54322u) << name;
    }
    // The record of a save that root made for that owner is believed.
    make_version("third", "third blob");
    committed_and_cut_short();
    EXPECT_EQ(loaded(), "third/third blob");
}

// A side file of exactly the largest size loads; one byte more is refused with a warning.
TEST_F(FormTargetsTest, ASideFileOfTheLargestSizeLoadsAndOneByteMoreIsRefused)
{
    m_control = add();
    make_version("big", "blob");
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    constexpr std::uintmax_t largest = 16u * 1024 * 1024;
    for (std::uintmax_t size : { largest, largest + 1 }) {
        SCOPED_TRACE(size);
        fs::resize_file(path("Form1.frx"), size);
        std::vector<std::string> warnings;
        std::string seen = loaded(&warnings);
        if (size == largest) {
            EXPECT_EQ(seen, "big/blob");
            EXPECT_TRUE(warnings.empty());
        } else {
            EXPECT_EQ(seen, "big/") << "the stored blob is not loaded";
            ASSERT_EQ(warnings.size(), 1u);
            EXPECT_NE(warnings[0].find("the file is larger than 16777216 bytes"), std::string::npos) << warnings[0];
        }
    }
}

// A side file that is a link the load cannot follow says why.
TEST_F(FormTargetsTest, ASideFileLinkThatCannotBeFollowedSaysWhy)
{
    m_control = add();
    make_version("linked", "blob");
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    struct Case {
        const char* label;
        std::function<void()> make;
        const char* says;
    };
    const Case cases[] = {
        { "loop", [&] { fs::create_symlink("Form1.frx", path("Form1.frx")); }, "it is a symbolic link in a loop of links" },
        { "two-link loop", [&] { fs::create_symlink("b.frx", path("Form1.frx")); fs::create_symlink("Form1.frx", path("b.frx")); }, "it is a symbolic link in a loop of links" },
        { "dangling", [&] { fs::create_symlink("nothing.frx", path("Form1.frx")); }, "it is a symbolic link to nothing" },
        { "out of the folder", [&] { fs::create_symlink("/etc/hostname", path("Form1.frx")); }, "it is a symbolic link that leads out of the form's folder" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        fs::remove(path("Form1.frx"));
        fs::remove(path("b.frx"));
        c.make();
        std::vector<std::string> warnings;
        EXPECT_EQ(loaded(&warnings), "linked/");
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_NE(warnings[0].find(c.says), std::string::npos) << warnings[0];
    }
}

} // namespace
} // namespace host_test
