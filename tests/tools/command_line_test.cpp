// The tarvik command's command line: help and version, usage errors on standard error with
// exit 2 and a suggestion for a misspelling, --opt=value, -- and a quiet run.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

namespace {

using tool_test::run_tool;
using tool_test::run_tool_split;
using tool_test::scratch_directory;

// The single quotes are part of the value: the arguments go through a shell, and quoting keeps a
// source folder with a space in its path as one argument.
const std::string s_form = "'" TARVIK_SOURCE_DIR "/examples/forms/file_menu.frm'";

// One run and what it must leave on each stream. The streams are matched differently: out must
// stand at the very start of standard output, while err may stand anywhere in standard error. The
// arguments are a std::string, not a char pointer, because many rows are joined with s_form at run
// time.
struct CommandLineCase {
    std::string arguments;
    int exit_code;
    const char* out; // what standard output starts with, or nullptr for nothing at all
    const char* err; // what standard error contains, or nullptr for nothing at all
};

TEST(TarvikCommandLine, HelpVersionAndUsageErrors)
{
    // Rows with exit code 2 are command lines the tool refuses. The last row ends with 1 instead:
    // its options are well formed, but the path they give turns out to be a folder.
    const CommandLineCase cases[] = {
        { "--version", 0, "tarvik " TARVIK_VERSION "\n", nullptr },
        { "-h", 0, "usage: tarvik", nullptr },
        { "help design", 0, "usage: tarvik design", nullptr },
        { "show -h", 0, "usage: tarvik show", nullptr },
        { "", 2, nullptr, "usage: tarvik" },
        { "shwo", 2, nullptr, "unknown command 'shwo'; did you mean show?" },
        { "--verison", 2, nullptr, "unknown option --verison; did you mean --version?" },
        { "show " + s_form + " --pik=File", 2, nullptr, "unknown option --pik; did you mean --pick?" },
        { "menu " + s_form + " --frobnicate", 2, nullptr, "unknown option --frobnicate\n" },
        // An option's dashes are no letters: two letters may be one wrong, not two.
        { "show " + s_form + " --pz", 2, nullptr, "unknown option --pz\n" },
        { "menu " + s_form + " extra.frm", 2, nullptr, "unexpected argument 'extra.frm'" },
        { "new", 2, nullptr, "FORM is required" },
        { "design " + s_form, 2, nullptr, "--keys is required" },
        { "show " + s_form, 2, nullptr, "expected one of --pick PATH, --dismiss and --user ACTIONS" },
        { "show " + s_form + " --pick File --dismiss", 2, nullptr, "expected one of --pick PATH, --dismiss and --user ACTIONS" },
        { "show " + s_form + " --x", 2, nullptr, "--x needs a value (TWIPS)" },
        { "show " + s_form + " --pick", 2, nullptr, "--pick needs a value (PATH)" },
        { "show " + s_form + " --pick File --pick Edit", 2, nullptr, "--pick was given 2 times; give it once" },
        // A bad option value is a usage error like the others.
        { "show " + s_form + " --x 99999 --dismiss", 2, nullptr, "--x: expected a number of twips from -32768 to 32767, found \"99999\"" },
        { "show " + s_form + " --region 0,0,0,-40000 --dismiss", 2, nullptr, "--region: expected a number of twips from -32768 to 32767" },
        { "show " + s_form + " --x abc --dismiss", 2, nullptr, "--x: expected a number of twips" },
        { "show " + s_form + " --align middle --dismiss", 2, nullptr, "--align: expected left, right or center, found \"middle\"" },
        { "show " + s_form + " --user 'key Entr'", 2, nullptr, "found \"Entr\"; did you mean Enter?" },
        { "new x.frm --controls 0", 2, nullptr, "--controls: expected a number from 1 to 100" },
        { "help", 0, "usage: tarvik [OPTIONS] [COMMAND]", nullptr },
        { "-V", 2, nullptr, "unknown option -V; did you mean --version?\n" },
        { "show -V", 2, nullptr, "unknown option -V\n" },
        { "show --version", 2, nullptr, "unknown option --version; --version belongs before the command: tarvik --version\n" },
        { "mnue", 2, nullptr, "unknown command 'mnue'; did you mean menu?" },
        { "info --module '" TARVIK_SOURCE_DIR "'", 1, nullptr, "it is a folder, not a module file" },
    };
    for (auto& c : cases) {
        auto run = run_tool_split(c.arguments);
        // EXPECT, not ASSERT, here and below, so one wrong row doesn't hide the results of the
        // rows after it.
        EXPECT_EQ(run.exit_code, c.exit_code) << c.arguments << ":\n"
                                              << run.output << run.errors;
        // rfind with position 0 can only match at the start, so it answers 0 for a prefix and npos
        // otherwise, without searching the rest of the text.
        if (c.out)
            EXPECT_EQ(run.output.rfind(c.out, 0), 0u) << c.arguments << ":\n"
                                                      << run.output;
        else
            EXPECT_EQ(run.output, "") << c.arguments;
        if (c.err) {
            EXPECT_NE(run.errors.find(c.err), std::string::npos) << c.arguments << ":\n"
                                                                 << run.errors;
        } else {
            EXPECT_EQ(run.errors, "") << c.arguments;
        }
        // Every usage error says where to read the options, on its last line.
        const std::string hint = c.arguments.rfind("show", 0) == 0 ? "\nRun 'tarvik show --help' for its options.\n" : "\nRun 'tarvik";
        // Rows that begin with "show" must get the hint for that command, closing newline
        // included. For the others, such as "shwo", which names no command, only the beginning of
        // the hint is compared. Rows with exit code 0 or 1 are left out.
        if (c.exit_code == 2 && c.err) {
            EXPECT_NE(run.errors.find(hint), std::string::npos) << c.arguments << ":\n"
                                                                << run.errors;
        }
    }
}

TEST(TarvikCommandLine, EqualsFormAndNegativeValuesMeanTheSame)
{
    // The value -300 starts with a dash like an option, so this also checks that --x takes the
    // next word as its value.
    auto spaced = run_tool("show " + s_form + " --x -300 --align right --pick Edit/Paste");
    auto joined = run_tool("show " + s_form + " --x=-300 --align=right --pick=Edit/Paste");
    EXPECT_EQ(spaced.exit_code, 0) << spaced.output;
    EXPECT_EQ(joined.output, spaced.output);
}

TEST(TarvikCommandLine, DoubleDashEndsTheOptions)
{
    std::string dir = scratch_directory("double-dash");
    // Without the bare -- the form's name would be read as an option, since it starts with two
    // dashes itself.
    auto run = run_tool("new -- --odd.frm", dir);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/--odd.frm"));
}

TEST(TarvikCommandLine, QuietRunPrintsNothingButFailures)
{
    std::string dir = scratch_directory("quiet");
    // The print line would normally write to standard output, so the empty output expected below
    // comes from --quiet and not from a scenario with nothing to say.
    tool_test::write_text(dir + "/pass.scn", "new\nadd Tarvik M\nprint M.MenuItems\n");
    // The control was just added and given no menu, so expecting 5 items fails. The expectation is
    // on the third line, which is the 3 in "fail.scn:3" below.
    tool_test::write_text(dir + "/fail.scn", "new\nadd Tarvik M\nexpect M.MenuItems = 5\n");
    auto passed = run_tool_split("run --quiet pass.scn", dir);
    EXPECT_EQ(passed.exit_code, 0) << passed.errors;
    // Joining the two streams checks with one comparison that both are empty.
    EXPECT_EQ(passed.output + passed.errors, "");
    auto failed = run_tool_split("run -q fail.scn", dir);
    EXPECT_EQ(failed.exit_code, 1);
    EXPECT_EQ(failed.output, "");
    EXPECT_NE(failed.errors.find("fail.scn:3"), std::string::npos) << failed.errors;
}

// The temporary folder of a run without --out, when a signal ends the run or a quiet run
// saves: nothing empty and nothing unnamed stays in the temporary folder.
TEST(TarvikCommandLine, TemporaryFoldersDoNotOutliveTheRun)
{
    std::string dir = scratch_directory("temporary-folders");
    std::string temporary = dir + "/tmp";
    std::filesystem::create_directories(temporary);
    // Set in the test's own process so that the commands started below inherit it. ASSERT, because
    // without it the tool would use another folder and left() would look in the wrong place.
    ASSERT_EQ(::setenv("TMPDIR", temporary.c_str(), 1), 0);
    // A transcript longer than a pipe holds, so that the run is still writing when the
    // reader goes away or the signal comes.
    std::string prints;
    for (int i = 0; i < 5000; ++i)
        prints += "print M.MenuItems\n";
    tool_test::write_text(dir + "/long.scn", "new\nadd Tarvik M\n" + prints);
    // The save comes before the long run of prints, so an interruption during the prints finds a
    // file already written.
    tool_test::write_text(dir + "/saving.scn", "new\nadd Tarvik M\nsave \"f.frm\"\n" + prints);
    const std::string tarvik = "cd '" + dir + "' && '" TARVIK_BINARY_DIR "/bin/tarvik' ";
    // Names whatever is in the temporary folder at the moment of the call. The cases share that
    // folder, so something left by one would show up in the next ones too.
    auto left = [&] {
        std::vector<std::string> names;
        for (auto& entry : std::filesystem::directory_iterator(temporary))
            names.push_back(entry.path().filename().string());
        return names;
    };
    struct Case {
        const char* label;
        std::string command;
    };
    // For Ctrl-C, timeout can start a program but not the shell's cd, so substr drops everything
    // up to and including "&& ", and the scenario is given by its full path instead. The sleep
    // never reads, so the pipe fills and the tool is still writing when SIGINT comes after 0.5
    // seconds; at 1.5 seconds, sleep outlasts the signal.
    const Case cases[] = {
        { "a closed pipe", tarvik + "run long.scn | head -c 1 >/dev/null" },
        { "Ctrl-C", "timeout -s INT 0.5 " + tarvik.substr(tarvik.find("&& ") + 3) + "run '" + dir + "/long.scn' | sleep 1.5" },
        { "a quiet run that saved", tarvik + "run -q saving.scn" },
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.label);
        // The status isn't checked: for the two pipelines it is that of head or sleep, not of the
        // tool.
        [[maybe_unused]] int status = std::system(c.command.c_str());
        EXPECT_EQ(left(), std::vector<std::string> {});
    }
    // Interrupted after saving: the folder stays, and the message names it.
    tool_test::run_tool("run saving.scn 2>errors.txt | head -c 1 >/dev/null", dir);
    auto stays = left();
    // ASSERT, because front() below is undefined on an empty vector.
    ASSERT_EQ(stays.size(), 1u);
    // The whole file is compared, so the message must be the only thing written to standard error.
    EXPECT_EQ(tool_test::read_text(dir + "/errors.txt"), "tarvik: interrupted; saved files are in " + temporary + "/" + stays.front() + "\n");
    EXPECT_TRUE(std::filesystem::exists(temporary + "/" + stays.front() + "/f.frm"));
    ::unsetenv("TMPDIR");
}

TEST(TarvikCommandLine, OutFolderIsCreated)
{
    std::string dir = scratch_directory("out-folder");
    tool_test::write_text(dir + "/save.scn", "new\nadd Tarvik M\nsave \"f.frm\"\n");
    // Two levels are given so that the missing parent must be created as well; the path is
    // relative to the scenario's folder.
    auto run = run_tool("run save.scn --out made/here", dir);
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_TRUE(std::filesystem::exists(dir + "/made/here/f.frm"));
    EXPECT_FALSE(std::filesystem::exists(dir + "/f.frm"));
    // Without --out nothing lands beside the scenario: a temporary folder, named at the end.
    auto elsewhere = run_tool("run save.scn", dir);
    EXPECT_EQ(elsewhere.exit_code, 0) << elsewhere.output;
    EXPECT_FALSE(std::filesystem::exists(dir + "/f.frm"));
    const std::string said = "saved files are in ";
    auto at = elsewhere.output.find(said);
    // Has to stop the test here: npos plus the 19 characters of the marker wraps round to 18, and
    // substr would then cut an unrelated piece of the output as the folder.
    ASSERT_NE(at, std::string::npos) << elsewhere.output;
    std::string folder = elsewhere.output.substr(at + said.size());
    // Keeps the path up to the end of its line. Were there no newline, find would give npos and
    // substr would keep the whole rest.
    folder = folder.substr(0, folder.find('\n'));
    EXPECT_TRUE(std::filesystem::exists(folder + "/f.frm")) << folder;
    // The tool leaves this folder in place for its user, so the test has to remove it.
    std::filesystem::remove_all(folder);
}

} // namespace
