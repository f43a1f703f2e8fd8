// The tarvik command against hostile files and limits: a stored menu that did not load (the
// design window must not overwrite it unasked), pictures written onto planted names and onto
// what is no regular file, a file-size limit, and the output buffer's blocks.
#include <filesystem>
#include <functional>
#include <map>
#include <gtest/gtest.h>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

#include "tests/tools/tool_runner.h"
#include "tools/tarvik/escaping_buffer.h"

namespace {

namespace fs = std::filesystem;
using tool_test::read_text;
using tool_test::run_tool;
using tool_test::run_tool_split;
using tool_test::scratch_directory;
using tool_test::write_text;

// The folder's names and the bytes of each regular file in it.
std::map<std::string, std::string> snapshot(const std::string& dir)
{
    std::map<std::string, std::string> files;
    for (auto& entry : fs::directory_iterator(dir))
        files[entry.path().filename().string()] = fs::is_regular_file(fs::symlink_status(entry.path())) ? read_text(entry.path().string()) : "(not a file)";
    return files;
}

const char* s_ok_keys = "type \"&Edit\"\nkey Tab\ntype \"mnuEdit\"\npress \"&OK\"\n";

// A form whose stored menu holds "&File", and the keys that store another menu over it.
std::string form_with_menu(const std::string& name)
{
    std::string dir = scratch_directory(name);
    EXPECT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    write_text(dir + "/file.keys", "type \"&File\"\nkey Tab\ntype \"mnuFile\"\npress \"&OK\"\n");
    EXPECT_EQ(run_tool("design f.frm --keys file.keys", dir).exit_code, 0);
    write_text(dir + "/ok.keys", s_ok_keys);
    return dir;
}

// The design window shows why the stored menu did not load, and OK does not overwrite it
// unless asked in words; `menu` and `show` load the form with the warning and exit 1.
TEST(TarvikFiles, AStoredMenuThatDidNotLoadIsNotOverwrittenUnasked)
{
    struct Case {
        const char* label;
        std::function<void(const std::string& frx)> spoil;
        const char* says;
        bool needs_non_root = false;
    };
    const Case cases[] = {
        { "cut short", [](const std::string& frx) { fs::resize_file(frx, fs::file_size(frx) - 3); }, "at offset 0x0000" },
        { "missing", [](const std::string& frx) { fs::remove(frx); }, "No such file or directory" },
        { "past its end", [](const std::string& frx) { fs::resize_file(frx, 2); }, "at offset 0x0000" },
        { "a FIFO", [](const std::string& frx) { fs::remove(frx); ASSERT_EQ(mkfifo(frx.c_str(), 0600), 0); }, "it is not a regular file" },
        { "unreadable", [](const std::string& frx) { fs::permissions(frx, fs::perms::none); }, "Permission denied", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.needs_non_root && geteuid() == 0)
            continue; // root reads a file of any mode
        std::string dir = form_with_menu(std::string("unloaded-") + c.label);
        c.spoil(dir + "/f.frx");
        const auto before = snapshot(dir);

        auto refused = run_tool_split("design f.frm --keys ok.keys", dir);
        EXPECT_EQ(refused.exit_code, 1) << refused.output << refused.errors;
        EXPECT_NE(refused.errors.find("warning: "), std::string::npos) << refused.errors;
        EXPECT_NE(refused.errors.find(c.says), std::string::npos) << refused.errors;
        EXPECT_NE(refused.errors.find("f.frm: not saved: the stored Tarvik1.Menu did not load (see the warning)"), std::string::npos) << refused.errors;
        EXPECT_NE(refused.errors.find("--replace-unreadable"), std::string::npos) << refused.errors;
        EXPECT_EQ(refused.output.find("OK: the menu was stored"), std::string::npos) << refused.output;
        EXPECT_EQ(snapshot(dir), before);

        for (const char* command : { "menu f.frm", "show f.frm --dismiss" }) {
            auto run = run_tool_split(command, dir);
            EXPECT_EQ(run.exit_code, 1) << command << ":\n"
                                        << run.output << run.errors;
            EXPECT_NE(run.errors.find(c.says), std::string::npos) << command << ":\n"
                                                                  << run.errors;
        }

        if (!fs::is_regular_file(fs::symlink_status(dir + "/f.frx")))
            fs::remove(dir + "/f.frx"); // a FIFO is refused by the save itself
        auto replaced = run_tool("design f.frm --keys ok.keys --replace-unreadable", dir);
        EXPECT_EQ(replaced.exit_code, 0) << replaced.output;
        EXPECT_NE(replaced.output.find("OK: the menu was stored"), std::string::npos) << replaced.output;
        auto menu = run_tool("menu f.frm", dir);
        EXPECT_EQ(menu.exit_code, 0) << menu.output;
        EXPECT_NE(menu.output.find("&Edit"), std::string::npos) << menu.output;
    }
}

// A picture is written to a new file the command makes itself (never through a name planted
// beside the target), and only over a regular file: nothing else is changed.
TEST(TarvikFiles, APictureIsWrittenOnlyToAFileTheCommandMade)
{
    std::string dir = scratch_directory("pictures");
    ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    const std::string outside = scratch_directory("pictures-outside") + "/kept.txt";
    struct Case {
        const char* label;
        std::function<void(const std::string& picture)> plant;
        const char* says; // null: written
    };
    const Case cases[] = {
        { "a link at the old partial name", [&](const std::string& picture) { fs::create_symlink(outside, picture + ".partial"); }, nullptr },
        { "a FIFO", [](const std::string& picture) { ASSERT_EQ(mkfifo(picture.c_str(), 0600), 0); }, "it is not a regular file" },
        { "a folder", [](const std::string& picture) { fs::create_directory(picture); }, "it is a directory" },
        { "a link", [&](const std::string& picture) { fs::create_symlink(outside, picture); }, "it is a symbolic link" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_text(outside, "kept");
        for (const char* name : { "pic.png", "pic.png.partial" })
            fs::remove_all(dir + "/" + name);
        c.plant(dir + "/pic.png");
        const auto before = snapshot(dir);
        auto run = run_tool("show f.frm --dismiss --png pic.png", dir);
        EXPECT_EQ(read_text(outside), "kept");
        if (!c.says) {
            EXPECT_EQ(run.exit_code, 0) << run.output;
            EXPECT_TRUE(fs::is_regular_file(fs::symlink_status(dir + "/pic.png")));
            EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir + "/pic.png.partial")));
            continue;
        }
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("pic.png: ") + c.says), std::string::npos) << run.output;
        EXPECT_EQ(snapshot(dir), before);
    }
}

// Under a file-size limit the command reports the failed write and leaves nothing behind; it
// is not ended by the limit's signal.
TEST(TarvikFiles, AFileSizeLimitIsAnErrorWithNothingLeft)
{
    std::string dir = form_with_menu("file-size");
    const auto before = snapshot(dir);
    auto design = run_tool("design f.frm --keys ok.keys", dir, "ulimit -f 0");
    EXPECT_EQ(design.exit_code, 1) << design.output;
    EXPECT_NE(design.output.find("File too large; the form's files are as they were"), std::string::npos) << design.output;
    EXPECT_EQ(snapshot(dir), before);
    write_text(dir + "/picture.keys", "png pic.png\npress \"&Cancel\"\n");
    const auto with_keys = snapshot(dir);
    auto picture = run_tool("design f.frm --keys picture.keys", dir, "ulimit -f 0");
    EXPECT_EQ(picture.exit_code, 1) << picture.output;
    EXPECT_NE(picture.output.find("tarvik: cannot write the picture"), std::string::npos) << picture.output;
    EXPECT_EQ(snapshot(dir), with_keys);
}

// Escaped output reaches its target in blocks, not a byte a call.
TEST(TarvikFiles, TheEscapingBufferWritesInBlocks)
{
    // Takes what it is given and counts the calls it was given it in.
    class Counting : public std::streambuf {
    public:
        int calls = 0;
        std::string text;
        const std::string& str() const { return text; }

    protected:
        std::streamsize xsputn(const char* bytes, std::streamsize count) override
        {
            ++calls;
            text.append(bytes, static_cast<std::size_t>(count));
            return count;
        }
        int_type overflow(int_type c) override
        {
            ++calls;
            text += traits_type::to_char_type(c);
            return c;
        }
    } target;
    std::string line(1 << 20, 'a');
    line[10] = '\x1B';
    line[5000] = '\x7F';
    {
        tarvik_tool::EscapingBuffer escaping(&target);
        std::ostream out(&escaping);
        out << line << "\n";
    }
    std::string expected = line;
    expected.replace(5000, 1, "\\x7F");
    expected.replace(10, 1, "\\x1B");
    EXPECT_EQ(target.str(), expected + "\n");
    EXPECT_LE(target.calls, static_cast<int>(line.size() / 4096) + 4) << "one call a block";
}

} // namespace
