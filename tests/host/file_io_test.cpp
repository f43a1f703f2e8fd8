// Reading input files: a held file is the one read, whatever takes its name afterwards; a
// read says when nothing had the name; a folder's names are listed without "." and "..".
#include "host/file_io.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Gives each test a scratch folder of its own, made before the test body and removed after it, so
// that files are named by short names and no test sees another's.
class FileIoTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        // The process id keeps test programs running at the same time apart, and the test's name
        // keeps the tests of one process apart.
        m_folder = fs::temp_directory_path() / ("file-io-test-" + std::to_string(getpid()) + "-" + info->name());
        // A folder left by a run that ended early would add its files to the listing test's names.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }

    std::string path(const char* name) const { return (m_folder / name).string(); }
    // The temporary stream closes at the end of the statement, so the bytes are in the file before
    // the next step reads it.
    void write(const char* name, const std::string& text) const { std::ofstream(path(name), std::ios::binary) << text; }

    fs::path m_folder;
};

TEST_F(FileIoTest, AHoldReadsTheFileItHoldsNotTheOneThatTookItsName)
{
    write("Form1.frm", "held");
    write("fresh", "fresh bytes");
    const host::FileHold held(path("Form1.frm"));
    // The rename replaces the directory entry while the hold is already taken; taken after it, the
    // hold would read "fresh bytes".
    fs::rename(path("fresh"), path("Form1.frm"));
    auto bytes = held.read(1024);
    ASSERT_TRUE(bytes) << bytes.error();
    EXPECT_EQ(bytes->text(), "held");
    EXPECT_NE(host::identity_of(path("Form1.frm")), bytes->identity()) << "the path names the new file now";
}

// A hold answers what a read of its path answers; `missing` is set only when nothing had the name.
TEST_F(FileIoTest, AHoldAndAReadRefuseAlikeAndSayWhenNothingHadTheName)
{
    fs::create_directory(path("folder"));
    fs::create_symlink(path("nowhere"), path("dangling"));
    write("big", std::string(10, 'x'));
    struct Case {
        const char* name;
        bool missing;
        const char* why;
    };
    for (const Case& c : { Case { "absent", true, "No such file or directory" }, Case { "folder", false, "it is a directory" }, Case { "big", false, "larger than 4 bytes" } }) {
        SCOPED_TRACE(c.name);
        // Starts as the opposite of the expected answer, so the read has to set it both ways: for
        // "folder" from true to false.
        bool missing = !c.missing;
        auto read = host::read_regular_file(path(c.name), 4, host::Links::follow, &missing);
        auto held = host::FileHold(path(c.name)).read(4);
        ASSERT_FALSE(read);
        ASSERT_FALSE(held);
        EXPECT_EQ(read.error(), held.error());
        EXPECT_NE(read.error().find(c.why), std::string::npos) << read.error();
        EXPECT_EQ(missing, c.missing);
    }
    bool missing = true;
    EXPECT_FALSE(host::read_regular_file(path("dangling"), 4, host::Links::refuse, &missing));
    EXPECT_FALSE(missing) << "a symbolic link to nothing is something";
}

TEST_F(FileIoTest, AFoldersNamesAreListedWithoutItselfAndItsParent)
{
    write("Form1.frm", "");
    write("FORM1.FRX", "");
    std::vector<std::string> names;
    host::for_each_name_in(m_folder.string(), [&](std::string_view name) { names.emplace_back(name); });
    // A directory gives its names in no set order; sorted by byte, 'O' (0x4F) comes before 'o'
    // (0x6F), so FORM1.FRX is first.
    std::ranges::sort(names);
    EXPECT_EQ(names, (std::vector<std::string> { "FORM1.FRX", "Form1.frm" }));
    // Emptied so that a name passed for the absent folder would show.
    names.clear();
    host::for_each_name_in(path("absent"), [&](std::string_view name) { names.emplace_back(name); });
    EXPECT_TRUE(names.empty());
}

} // namespace
