// Hostile and unlucky inputs to the tarvik command: files that are not regular files, side
// files that are FIFOs or links out of the form's folder, byte-order marks, control bytes,
// and files the command must not overwrite. Each gets a clear error or warning, the exit code
// says so, and nothing is lost.
#include <cstdio>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include "tests/tools/tool_runner.h"

namespace {

using tool_test::read_text;
using tool_test::run_tool;
using tool_test::run_tool_split;
using tool_test::scratch_directory;
using tool_test::write_text;

// These three bytes are U+FEFF in UTF-8, the mark some editors put at the start of a text file.
const std::string s_bom = "\xEF\xBB\xBF";

// The rows share one folder and differ only in the command, so everything they name is made before
// the loop. Paths in the rows are relative because run_tool changes into that folder first.
TEST(TarvikInputs, FilesThatAreNoScenarioOrKeysAreRefused)
{
    std::string dir = scratch_directory("inputs-refused");
    // The design rows need a form that exists, so that the keys file is the only thing left to
    // refuse.
    ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    std::filesystem::create_directory(dir + "/folder.scn");
    // The file is not empty, yet a comment and a blank line leave nothing to run.
    write_text(dir + "/comments.scn", "' only a comment\n\n");
    // Nothing opens this FIFO for writing, so a plain open for reading would block. run_tool has
    // no time limit, and the test would hang with the command instead of failing.
    ASSERT_EQ(mkfifo((dir + "/fifo.scn").c_str(), 0600), 0);
    struct Case {
        const char* command;
        const char* says;
    };
    // /dev/zero never reaches an end, so a command that read it to the end would not return. Each
    // expected text repeats the path just as the command line gave it.
    const Case cases[] = {
        { "run /dev/zero", "cannot read /dev/zero: it is not a regular file" },
        { "run fifo.scn", "cannot read fifo.scn: it is not a regular file" },
        { "run folder.scn", "cannot read folder.scn: it is a directory" },
        { "run comments.scn", "comments.scn: the scenario holds no statement" },
        { "design f.frm --keys /dev/zero", "cannot read /dev/zero: it is not a regular file" },
        { "design f.frm --keys folder.scn", "cannot read folder.scn: it is a directory" },
    };
    for (const Case& c : cases) {
        auto run = run_tool(c.command, dir);
        EXPECT_EQ(run.exit_code, 1) << c.command << ":\n"
                                    << run.output;
        // run_tool joins both streams, so the text is found whichever one the command printed it
        // to.
        EXPECT_NE(run.output.find(c.says), std::string::npos) << c.command << ":\n"
                                                              << run.output;
    }
}

// A side file in the form's place that is a FIFO, a directory or a link leading out of the
// folder is refused without reading it: a warning, the default menu, no byte of it printed.
TEST(TarvikInputs, ASideFileThatIsNoFileOfTheFolderIsAWarning)
{
    std::string dir = scratch_directory("inputs-side");
    // The two folders need different names, because scratch_directory deletes whatever an earlier
    // call with the same name made.
    std::string outside = scratch_directory("inputs-outside") + "/secret.bin";
    // The marker stands after 64 filler bytes; finding it in a run's output would show that the
    // link's target was read.
    write_text(outside, std::string(64, 'S') + "SECRET");
    ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    // The lambdas capture nothing, so they convert to this plain function pointer. The return type
    // is void because ASSERT_EQ, used in the FIFO row, returns from the function it stands in
    // without a value.
    struct Case {
        const char* label;
        void (*make)(const std::string& side, const std::string& outside);
        const char* says;
    };
    const Case cases[] = {
        { "fifo", [](const std::string& side, const std::string&) { ASSERT_EQ(mkfifo(side.c_str(), 0600), 0); }, "it is not a regular file" },
        { "directory", [](const std::string& side, const std::string&) { std::filesystem::create_directory(side); }, "it is a directory" },
        { "link out", [](const std::string& side, const std::string& target) { std::filesystem::create_symlink(target, side); }, "a symbolic link that leads out of the form's folder" },
    };
    const std::string frx = dir + "/f.frx";
    // The side file written by "new" is saved here, before the loop deletes it, for the last part
    // of the test.
    const std::string kept = read_text(frx);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // This clears the side file of the row before, which may be a directory; mkfifo and the
        // others need the name free. For a symbolic link it removes the link and leaves the target
        // alone.
        std::filesystem::remove_all(frx);
        c.make(frx, outside);
        // The streams are kept apart because the reason is expected on standard error and the lint
        // report on standard output.
        auto lint = run_tool_split("menu f.frm --lint", dir);
        EXPECT_EQ(lint.exit_code, 1) << lint.output << lint.errors;
        EXPECT_NE(lint.errors.find(c.says), std::string::npos) << lint.errors;
        EXPECT_NE(lint.output.find("the stored menu was not loaded"), std::string::npos) << lint.output;
        EXPECT_NE(lint.output.find("warning: the form loaded with a warning"), std::string::npos) << lint.output;
        auto show = run_tool_split("show f.frm --dismiss", dir);
        EXPECT_NE(show.errors.find("warning: "), std::string::npos) << show.errors;
        // Both streams of both commands are searched, since the bytes could leak through either.
        for (const auto* run : { &lint, &show })
            EXPECT_EQ((run->output + run->errors).find("SECRET"), std::string::npos) << run->output << run->errors;
    }
    // A link to a file of the folder is followed.
    std::filesystem::remove_all(frx);
    // The saved side file goes back under another name, and the relative link target is resolved
    // from the link's own folder, so it stays inside.
    write_text(dir + "/kept.frx", kept);
    std::filesystem::create_symlink("kept.frx", frx);
    auto run = run_tool_split("menu f.frm --lint", dir);
    EXPECT_EQ(run.errors, "");
    EXPECT_NE(run.output.find("the stored menu was loaded"), std::string::npos) << run.output;
}

TEST(TarvikInputs, AByteOrderMarkIsIgnoredAndControlBytesAreEscaped)
{
    std::string dir = scratch_directory("inputs-text");
    ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    // read_text has returned the whole text before write_text truncates the same file.
    write_text(dir + "/f.frm", s_bom + read_text(dir + "/f.frm"));
    // The marked scenario loads the marked form, so this run meets a mark in both kinds of file.
    write_text(dir + "/load.scn", s_bom + "load f.frm\n");
    auto menu = run_tool("menu f.frm", dir);
    EXPECT_EQ(menu.exit_code, 0) << menu.output;
    auto scenario = run_tool("run load.scn", dir);
    EXPECT_EQ(scenario.exit_code, 0) << scenario.output;

    // ESC [2J clears a terminal's screen and 07 rings its bell, so printing the line raw would act
    // on the user's terminal.
    write_text(dir + "/bad.frm", "VERSION 1.00\nBegin Form Form1\n   Caption = \"a\" \x1B[2J\x07\nEnd\n");
    auto bad = run_tool("menu bad.frm", dir);
    EXPECT_EQ(bad.exit_code, 1);
    // The doubled backslashes look for the escapes as visible text; the printable [2J between them
    // stays as it is.
    EXPECT_NE(bad.output.find("\\x1B[2J\\x07"), std::string::npos) << bad.output;
    EXPECT_EQ(bad.output.find('\x1B'), std::string::npos) << bad.output;
}

// A word of the command line comes back in an error as the user typed it, but a control byte
// in it (DEL and carriage return as much as the bytes below blank) reaches the terminal only
// as its escape.
TEST(TarvikInputs, ControlBytesOfTheCommandLineAreEscapedInErrors)
{
    const std::string form = "'" TARVIK_SOURCE_DIR "/examples/forms/file_menu.frm'";
    for (char byte : { '\x7F', '\r', '\x1B', '\x01' }) {
        char escaped[8];
        std::snprintf(escaped, sizeof escaped, "\\x%02X", static_cast<unsigned char>(byte));
        SCOPED_TRACE(escaped);
        auto run = run_tool_split("show " + form + " --user 'pi" + std::string(1, byte) + "ck'");
        EXPECT_EQ(run.exit_code, 2);
        EXPECT_NE(run.errors.find(std::string("\"pi") + escaped + "ck\""), std::string::npos) << run.errors;
        EXPECT_EQ(run.errors.find(byte), std::string::npos) << run.errors;
    }
    // Tabs and line breaks are text and pass as they are.
    auto tab = run_tool_split("show " + form + " --user 'pi\tck'");
    EXPECT_NE(tab.errors.find("pi\tck"), std::string::npos) << tab.errors;
}

TEST(TarvikInputs, NewAndSaveRefuseToLoseAFile)
{
    std::string dir = scratch_directory("inputs-new");
    // Only the side file exists, not x.frm, so checking the form's name alone would miss the
    // clash.
    write_text(dir + "/x.frx", "kept");
    auto existing = run_tool("new x.frm", dir);
    EXPECT_EQ(existing.exit_code, 1);
    EXPECT_NE(existing.output.find("x.frx: the file exists already; nothing written"), std::string::npos) << existing.output;
    EXPECT_EQ(read_text(dir + "/x.frx"), "kept");
    EXPECT_FALSE(std::filesystem::exists(dir + "/x.frm"));

    // The side file takes the form's name with the extension frx, so for y.frx both names are the
    // same.
    auto itself = run_tool("new y.frx", dir);
    EXPECT_EQ(itself.exit_code, 1);
    EXPECT_NE(itself.output.find("the form's side file would be the form file itself"), std::string::npos) << itself.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/y.frx"));
}

} // namespace
