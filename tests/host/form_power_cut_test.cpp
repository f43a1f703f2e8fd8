// What a power cut can leave of a save that renamed its record into place before its files
// were on the disk: a fresh file named without its bytes, a name that never got there, a
// record without its bytes, or some of the renames into place. A load must give the old form
// or the new one by the record's sizes and hashes, never a mix, and leave only the form.
#include "tests/host/form_fixture.h"

namespace host_test {
namespace {

class PowerCutTest : public FormFileFixture {
protected:
    void become(const char* caption, const char* blob) { set_version(m_control, caption, blob); }

    // The old form saved, then a save of the new one whose process ends right after its
    // record is renamed into place: the fresh files and the record are there, unsynced.
    void save_cut_after_commit()
    {
        m_control = add();
        become("old", "old");
        ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
        old_frm = read(path("Form1.frm"));
        old_frx = read(path("Form1.frx"));
        become("new", "new and longer");
        ASSERT_TRUE(save_ended_after_commit());
        for (const std::string& name : listing()) {
            if (name.starts_with("Form1.frm.") && name.ends_with(".tmp"))
                fresh_frm = path(name);
            if (name.starts_with("Form1.frx.") && name.ends_with(".tmp"))
                fresh_frx = path(name);
        }
        ASSERT_FALSE(fresh_frm.empty() || fresh_frx.empty());
        new_frm = read(fresh_frm);
        new_frx = read(fresh_frx);
    }

    host::Control m_control;
    std::string old_frm, old_frx, new_frm, new_frx, fresh_frm, fresh_frx;
};

enum class Form { old_one,
    new_one };

// Each row changes the folder the cut save left into one a power cut can leave.
struct Cut {
    const char* what;
    void (*cut)(const std::string& frm, const std::string& frx, const std::string& record);
    Form loaded;
    const char* warning;
};

constexpr const char* undone = "was cut short before its new files were on the disk; the form was loaded as it was before that save";
constexpr const char* finished = "was cut short after it was committed; the saved form was loaded";

// The file's bytes zeroed, its size kept, as some file systems leave a file whose size reached
// the disk and its bytes did not.
void zero(const std::string& path)
{
    const auto size = static_cast<std::size_t>(std::filesystem::file_size(path));
    std::ofstream(path, std::ios::binary | std::ios::trunc) << std::string(size, '\0');
}

// The fresh files' paths are passed in; the form's own are beside them.
std::string beside(const std::string& fresh, const char* name) { return (std::filesystem::path(fresh).parent_path() / name).string(); }

const Cut cuts[] = {
    { "nothing lost: the save is finished", [](const std::string&, const std::string&, const std::string&) {}, Form::new_one, finished },
    { "the side file's name there, its bytes not", [](const std::string&, const std::string& frx, const std::string&) { std::filesystem::resize_file(frx, 0); }, Form::old_one, undone },
    { "the text file's bytes zeroed in place", [](const std::string& frm, const std::string&, const std::string&) { zero(frm); }, Form::old_one, undone },
    { "the text file's name lost", [](const std::string& frm, const std::string&, const std::string&) { std::filesystem::remove(frm); }, Form::old_one, undone },
    { "the side file's name lost", [](const std::string&, const std::string& frx, const std::string&) { std::filesystem::remove(frx); }, Form::old_one, undone },
    { "the record's name there, its bytes not", [](const std::string&, const std::string&, const std::string& record) { std::filesystem::resize_file(record, 0); }, Form::old_one, "ignored a damaged commit record" },
    { "the side file renamed into place", [](const std::string&, const std::string& frx, const std::string&) { std::filesystem::rename(frx, beside(frx, "Form1.frx")); }, Form::new_one, finished },
    { "both renamed into place, the record left", [](const std::string& frm, const std::string& frx, const std::string&) {
         std::filesystem::rename(frx, beside(frx, "Form1.frx"));
         std::filesystem::rename(frm, beside(frm, "Form1.frm"));
     },
        Form::new_one, finished },
};

TEST_F(PowerCutTest, ALoadGivesTheOldFormOrTheNewByWhatTheRecordSaysOfItsFiles)
{
    for (const Cut& cut : cuts) {
        SCOPED_TRACE(cut.what);
        std::filesystem::remove_all(m_directory);
        std::filesystem::create_directories(m_directory);
        m_form = &m_host->new_form("Form1", host::Mode::design);
        save_cut_after_commit();
        if (HasFatalFailure())
            return;
        cut.cut(fresh_frm, fresh_frx, path("Form1.frm.commit"));
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        const bool fresh = cut.loaded == Form::new_one;
        EXPECT_EQ(loaded.value()->caption(), fresh ? "new" : "old");
        EXPECT_EQ(fake::states()[loaded.value()->controls().at(0).hctl()].blob, fresh ? "new and longer" : "old");
        ASSERT_EQ(loaded.value()->load_warnings().size(), 1u);
        EXPECT_NE(loaded.value()->load_warnings()[0].find(cut.warning), std::string::npos) << loaded.value()->load_warnings()[0];
        m_host->close_form(*loaded.value());
        EXPECT_EQ(read(path("Form1.frm")), fresh ? new_frm : old_frm);
        EXPECT_EQ(read(path("Form1.frx")), fresh ? new_frx : old_frx);
        EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
    }
}

// A save finds the record a power cut left and undoes or finishes it as a load would, then
// saves over it.
TEST_F(PowerCutTest, ASaveUndoesARecordWhoseFileNeverReachedTheDisk)
{
    save_cut_after_commit();
    std::filesystem::remove(fresh_frx);
    become("third", "third");
    ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value()->caption(), "third");
    EXPECT_TRUE(loaded.value()->load_warnings().empty());
}

// A record of the first version (names only) is read as before: a fresh name that is gone was
// renamed into place.
TEST_F(PowerCutTest, ARecordOfTheFirstVersionIsStillFinished)
{
    save_cut_after_commit();
    std::filesystem::rename(fresh_frx, path("Form1.frx"));
    write(path("Form1.frm.commit"), "tarvik form commit 1\nfrm " + std::filesystem::path(fresh_frm).filename().string() + "\nfrx " + std::filesystem::path(fresh_frx).filename().string() + "\nend\n");
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    EXPECT_EQ(loaded.value()->caption(), "new");
    EXPECT_EQ(fake::states()[loaded.value()->controls().at(0).hctl()].blob, "new and longer");
    EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
}

// What a power cut can leave of a save that changes one file: it syncs the new file before
// renaming it into place, so the rename is there with the file's bytes, or the old file is
// in place beside the fresh one in any state. A load gives the old form or the new, without a
// warning, and the next save leaves only the form.
TEST_F(PowerCutTest, ASaveOfOneFileCutAnywhereLeavesTheOldFormOrTheNew)
{
    // The process ends just before the fresh file is renamed into place: its commit.
    class EndBeforeRename : public host::FileSystem {
    public:
        bool rename(const std::string&, const std::string&) override { _exit(0); }
    };
    struct Cut {
        const char* what;
        void (*cut)(const std::string& fresh, const std::string& place);
        Form loaded;
    };
    const Cut one_file_cuts[] = {
        { "the fresh file whole", [](const std::string&, const std::string&) {}, Form::old_one },
        { "the fresh file's bytes zeroed", [](const std::string& fresh, const std::string&) { zero(fresh); }, Form::old_one },
        { "the fresh file's name there, its bytes not", [](const std::string& fresh, const std::string&) { std::filesystem::resize_file(fresh, 0); }, Form::old_one },
        { "the fresh file's name lost", [](const std::string& fresh, const std::string&) { std::filesystem::remove(fresh); }, Form::old_one },
        { "the rename on the disk", [](const std::string& fresh, const std::string& place) { std::filesystem::rename(fresh, place); }, Form::new_one },
    };
    struct Change {
        const char* what;
        const char* caption;
        const char* blob;
        const char* file; // the one that changes
    };
    for (const Change& change : { Change { "only the side file", "old", "new", "Form1.frx" }, Change { "only the text", "new", "old", "Form1.frm" } }) {
        for (const Cut& cut : one_file_cuts) {
            SCOPED_TRACE(std::string(change.what) + ": " + cut.what);
            std::filesystem::remove_all(m_directory);
            std::filesystem::create_directories(m_directory);
            m_form = &m_host->new_form("Form1", host::Mode::design);
            m_control = add();
            become("old", "old");
            ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
            const std::string before[2] = { read(path("Form1.frm")), read(path("Form1.frx")) };
            become(change.caption, change.blob);
            EndBeforeRename ending;
            ASSERT_TRUE(save_ended_by(ending));
            std::string fresh;
            for (const std::string& name : listing()) {
                if (name.ends_with(".tmp"))
                    fresh = path(name);
            }
            ASSERT_TRUE(std::filesystem::path(fresh).filename().string().starts_with(std::string(change.file) + ".")) << fresh;
            EXPECT_EQ(listing().count("Form1.frm.commit"), 0u) << "a save of one file writes no record";
            const std::string written = read(fresh);
            cut.cut(fresh, path(change.file));
            auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            const bool fresh_form = cut.loaded == Form::new_one;
            EXPECT_EQ(loaded.value()->caption(), fresh_form ? change.caption : "old");
            EXPECT_EQ(fake::states()[loaded.value()->controls().at(0).hctl()].blob, fresh_form ? change.blob : "old");
            EXPECT_TRUE(loaded.value()->load_warnings().empty());
            m_host->close_form(*loaded.value());
            const bool frm_changed = change.file == std::string("Form1.frm");
            EXPECT_EQ(read(path("Form1.frm")), fresh_form && frm_changed ? written : before[0]);
            EXPECT_EQ(read(path("Form1.frx")), fresh_form && !frm_changed ? written : before[1]);
            // The next save clears what the cut one left.
            ASSERT_TRUE(m_form->save(path("Form1.frm")).ok());
            EXPECT_EQ(listing(), (std::set<std::string> { "Form1.frm", "Form1.frx" }));
        }
    }
}

} // namespace
} // namespace host_test
