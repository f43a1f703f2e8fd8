// The tarvik command as a user runs it: every example scenario passes, the demo runs, and
// malformed input gives an error naming the file and the line, with nothing written.
#include <algorithm>
#include <filesystem>
#include <regex>
#include <gtest/gtest.h>

#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "tests/support/module_form.h"
#include "tests/tools/tool_runner.h"

namespace {

using tool_test::read_text;
using tool_test::run_tool;
using tool_test::scratch_directory;
using tool_test::write_text;

// Held without quotes because it also goes to directory_iterator, where quotes would become part
// of the path; the tests that build a command line add them.
const std::string s_examples = TARVIK_SOURCE_DIR "/examples";

TEST(TarvikCommand, EveryExampleScenarioPasses)
{
    // Counts the scenarios really run, since a folder without any would otherwise let the loop
    // finish with nothing checked.
    int scenarios = 0;
    // Looks at the top folder only, not into subfolders such as forms. Each scenario gets an
    // output folder named after its stem, so files saved by one are not mixed with those of
    // another.
    for (auto& entry : std::filesystem::directory_iterator(s_examples)) {
        if (entry.path().extension() != ".scn")
            continue;
        ++scenarios;
        std::string out = scratch_directory("example-" + entry.path().stem().string());
        auto run = run_tool("run '" + entry.path().string() + "' --out '" + out + "'");
        EXPECT_EQ(run.exit_code, 0) << entry.path() << ":\n"
                                    << run.output;
        EXPECT_NE(run.output.find("scenario passed"), std::string::npos) << entry.path();
    }
    EXPECT_GT(scenarios, 0) << "no scenario found in " << s_examples;
}

TEST(TarvikCommand, DemoRunsToTheEnd)
{
    auto run = run_tool("demo");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("event Menu1.Click(2, \"mnuSaveAs\")"), std::string::npos) << run.output;
}

TEST(TarvikCommand, EverySubcommandHasHelp)
{
    for (const char* command : { "info", "new", "menu", "show", "design", "run", "demo" }) {
        auto run = run_tool(std::string(command) + " --help");
        EXPECT_EQ(run.exit_code, 0) << command;
        EXPECT_EQ(run.output.rfind(std::string("usage: tarvik ") + command, 0), 0u) << command << ":\n"
                                                                                    << run.output;
    }
    // A word that is no subcommand counts as a usage error, exit 2, rather than a failed run,
    // which gives 1.
    EXPECT_EQ(run_tool("frobnicate").exit_code, 2);
}

TEST(TarvikCommand, InfoListsTheRegisteredClass)
{
    auto run = run_tool("info");
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The rows are matched with their column spacing, so a change of the table's layout fails here
    // as surely as a change of a value.
    for (const char* row : { "   14  MenuAlignment   ENUM     0x00012206  10      yes    by host",
             "    9  Menu            HLSTR    0x0006000D  0       yes    by message",
             "0  Click(MenuIndex As Integer, MenuCommand As String)  parameters I2 SD",
             // Read back from the built file, not from the loaded module.
             ": description \"Visual Basic Tarvik Custom Control\"\n" })
        EXPECT_NE(run.output.find(row), std::string::npos) << "missing row: " << row << "\n"
                                                           << run.output;
}

struct MalformedScenario {
    const char* label;
    const char* text;
    int line; // the line the error must name
    const char* says; // part of the error text
};

const MalformedScenario s_malformed_scenarios[] = {
    { "unknown statement", "new\nfrobnicate now\n", 2, "expected a statement" },
    { "bad value", "new\nadd Tarvik M\nM.MenuItems = 12x\n", 3, "expected an integer" },
    { "unterminated string", "new\nadd Tarvik M\nM.MenuCaption = \"abc\n", 3, "closing quote" },
    { "unknown key", "' comment\nuser key Hyper\n", 2, "expected a key" },
    { "a move without Y", "new\nuser move 10\n", 2, "expected move X Y" },
    // A misspelt word gets the word it was probably meant to be, even with two letters wrong.
    { "misspelt key", "new\nuser key Shift+Entr\n", 2, "found \"Shift+Entr\"; did you mean Shift+Enter?" },
    { "misspelt action", "new\nuser typ \"a\"\n", 2, "found \"typ\"; did you mean type?" },
    { "misspelt statement", "new\nadd Tarvik M\nexpct M.MenuItems = 0\n", 3, "found \"expct\"; did you mean expect?" },
    { "two letters wrong", "new\nlode forms/file_menu.frm\n", 2, "found \"lode\"; did you mean load?" },
    { "misspelt answer", "new\nuser answer Yse\n", 2, "found \"Yse\"; did you mean Yes?" },
    { "expect menu without a block", "new\nexpect menu\nnew\n", 2, "rendering" },
    { "add without a name", "new\nadd Tarvik\n", 2, "expected add CLASS NAME" },
    { "missing control", "new\nNope.MenuItems = 1\n", 2, "no control named Nope" },
    { "unexpected error", "new\nadd Tarvik M\nrun\nM.MenuIndex = 3\nprint M.MenuItems\n", 5, "run-time error 30002" },
    { "expected error missing", "new\nadd Tarvik M\nrun\nM.MenuItems = 2\nexpect error 380\n", 5, "got no error" },
    { "Action in design mode", "new\nadd Tarvik M\nM.Action = 1\nprint M.MenuItems\n", 4, "run-time error 383 of line 3: M.Action: the property cannot be set at design time" },
    { "failed expectation", "new\nadd Tarvik M\nexpect M.MenuItems = 2\n", 3, "expected M.MenuItems = 2, got 0" },
    { "unused user action", "new\nuser dismiss\n", 2, "never taken" },
    { "empty script for a menu", "load " TARVIK_SOURCE_DIR "/examples/forms/file_menu.frm\nrun\nTarvik1.Action = 1\n", 3, "the menu: no user action was left for it" },
    // The failure names the user action's own line, not the statement that opened the window.
    { "press a missing button", "new\nadd Tarvik M\nuser press Indnt\nuser press Cancel\nedit M.Menu\n", 3,
        "user press Indnt: the design window: no control \"Indnt\" to click; did you mean Indent?" },
};

TEST(TarvikCommand, MalformedScenariosNameTheirLine)
{
    std::string dir = scratch_directory("malformed-scenarios");
    for (auto& row : s_malformed_scenarios) {
        SCOPED_TRACE(row.label);
        write_text(dir + "/bad.scn", row.text);
        auto run = run_tool("run bad.scn", dir);
        EXPECT_EQ(run.exit_code, 1) << run.output;
        std::string where = "bad.scn:" + std::to_string(row.line) + ":";
        EXPECT_NE(run.output.find(where), std::string::npos) << "expected " << where << ", got:\n"
                                                             << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << "expected \"" << row.says << "\", got:\n"
                                                                << run.output;
    }
}

// Each limit a value has, through the tool: the value at the limit is kept, the one past it
// is refused with the error of whoever enforces it (the control, the host or the tool's own
// reader), and the run's exit status says which happened.
struct LimitRow {
    const char* label;
    std::string statement; // run on a running control M with one entry
    std::string check; // what must hold afterwards, when the value is kept
    int exit_code;
    const char* says; // part of the output
};

TEST(TarvikCommand, ValuesAtTheirLimitAreKeptAndOnePastIsRefused)
{
    const std::string c49(49, 'c'), c50(50, 'c'), n39(39, 'n'), n40(40, 'n');
    const LimitRow rows[] = {
        { "entries at 667", "M.MenuItems = 667", "expect M.MenuItems = 1", 0, "scenario passed" },
        { "entries at 668", "M.MenuItems = 668", "", 1, "run-time error 380 of line 6" },
        { "caption of 49", "M.MenuCaption = \"" + c49 + "\"", "expect M.MenuCaption = \"" + c49 + "\"", 0, "scenario passed" },
        { "caption of 50", "M.MenuCaption = \"" + c50 + "\"", "", 1, "run-time error 380 of line 6" },
        { "name of 39", "M.MenuName = \"" + n39 + "\"", "expect M.CurrentMenu = \"" + n39 + "\"", 0, "scenario passed" },
        { "name of 40", "M.MenuName = \"" + n40 + "\"", "", 1, "run-time error 380 of line 6" },
        { "alignment 2", "M.MenuAlignment = 2", "expect M.MenuAlignment = 2", 0, "scenario passed" },
        { "alignment 3", "M.MenuAlignment = 3", "", 1, "run-time error 380 of line 6" },
        { "mouse button 1", "M.MouseButton = 1", "expect M.MouseButton = 1", 0, "scenario passed" },
        { "mouse button 2", "M.MouseButton = 2", "", 1, "run-time error 380 of line 6" },
        { "level 32767", "M.MenuIndention = 32767", "expect M.MenuIndention = 32767", 0, "scenario passed" },
        { "level 32768", "M.MenuIndention = 32768", "", 1, "run-time error 380 of line 6" },
        { "level -32768", "M.MenuIndention = -32768", "expect M.MenuIndention = -32768", 0, "scenario passed" },
        { "level -32769", "M.MenuIndention = -32769", "", 1, "run-time error 380 of line 6" },
        { "literal 2147483647", "M.Tag = 2147483647", "expect M.Tag = \"2147483647\"", 0, "scenario passed" },
        { "literal 2147483648", "M.Tag = 2147483648", "", 1, "bad.scn:6:" },
    };
    std::string dir = scratch_directory("limits");
    for (const LimitRow& row : rows) {
        SCOPED_TRACE(row.label);
        write_text(dir + "/bad.scn", "new\nadd Tarvik M\nrun\nM.MenuItems = 1\nM.MenuCaption = \"a\"\n" + row.statement + "\n" + (row.check.empty() ? "print M.MenuItems" : row.check) + "\n");
        auto run = run_tool("run bad.scn", dir);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << "expected \"" << row.says << "\", got:\n"
                                                                << run.output;
    }
}

TEST(TarvikCommand, MalformedFormNamesItsLineAndNothingIsWritten)
{
    std::string dir = scratch_directory("malformed-form");
    const std::string text = "VERSION 1.00\nBegin Form Form1\n   Begin Tarvik Tarvik1\n      Left = 12x\n   End\nEnd\n";
    write_text(dir + "/bad.frm", text);
    // The key file has to exist, or the design run could fail over it and not over the form.
    write_text(dir + "/none.keys", "");
    for (const char* command : { "menu bad.frm", "show bad.frm --dismiss", "design bad.frm --keys none.keys" }) {
        auto run = run_tool(command, dir);
        EXPECT_EQ(run.exit_code, 1) << command << ":\n"
                                    << run.output;
        EXPECT_NE(run.output.find("bad.frm:4"), std::string::npos) << command << ":\n"
                                                                   << run.output;
    }
    EXPECT_EQ(read_text(dir + "/bad.frm"), text);
    EXPECT_FALSE(std::filesystem::exists(dir + "/bad.frx"));
}

TEST(TarvikCommand, NewRefusesToOverwriteAndMenuReadsTheNewForm)
{
    std::string dir = scratch_directory("new-form");
    auto created = run_tool("new two.frm --controls 2", dir);
    ASSERT_EQ(created.exit_code, 0) << created.output;
    std::string before = read_text(dir + "/two.frm");
    // Exit 1, not the 2 of a usage error: the command is well formed and only the existing file
    // stands in its way. The text read above shows whether the refusal came before anything was
    // written.
    EXPECT_EQ(run_tool("new two.frm", dir).exit_code, 1);
    EXPECT_EQ(read_text(dir + "/two.frm"), before);
    auto menu = run_tool("menu two.frm --control Tarvik2", dir);
    EXPECT_EQ(menu.exit_code, 0) << menu.output;
    EXPECT_NE(menu.output.find("Tarvik2\nMenu = Undefined"), std::string::npos) << menu.output;
    EXPECT_NE(menu.output.find("Menu = Undefined (...)"), std::string::npos) << menu.output;
}

TEST(TarvikCommand, ShowPicksAndPrintsTheClick)
{
    auto run = run_tool("show '" + s_examples + "/forms/file_menu.frm' --x 1500 --y 1200 --align right --pick 'Edit/Paste'");
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // The --align right option shows up in the flags as 0x8, the value Windows gives
    // TPM_RIGHTALIGN.
    EXPECT_NE(run.output.find("flags 0x8"), std::string::npos) << run.output;
    EXPECT_NE(run.output.find("Tarvik1_Click 10, \"mnuPaste\""), std::string::npos) << run.output;
    auto dismissed = run_tool("show '" + s_examples + "/forms/file_menu.frm' --dismiss");
    EXPECT_EQ(dismissed.exit_code, 0) << dismissed.output;
    EXPECT_NE(dismissed.output.find("no Click"), std::string::npos) << dismissed.output;
    EXPECT_EQ(run_tool("show '" + s_examples + "/forms/file_menu.frm' --align up --dismiss").exit_code, 2);
}

// The menus still open after the user's actions, one line each, then dismissed; with
// --pick, the menus open just before the pick.
TEST(TarvikCommand, ShowPrintsTheOpenMenusAfterTheUsersActions)
{
    const std::string form = "show '" + s_examples + "/forms/file_menu.frm' --x 1500 --y 1200 ";
    const std::regex line("open menu ([0-9]+): (-?[0-9]+),(-?[0-9]+),(-?[0-9]+),(-?[0-9]+) highlight (-?[0-9]+)");
    auto open_lines = [&](const std::string& output) {
        std::vector<std::string> lines;
        for (auto it = std::sregex_iterator(output.begin(), output.end(), line); it != std::sregex_iterator(); ++it)
            lines.push_back("menu " + (*it)[1].str() + " highlight " + (*it)[6].str());
        return lines;
    };
    struct Row {
        const char* label;
        std::string options;
        int exit_code;
        std::vector<std::string> open; // "menu N highlight I"; the rectangles are the conformance suite's
        const char* says;
    };
    const Row rows[] = {
        { "a cascade left open", "--user 'key Down : key Right'", 0, { "menu 0 highlight 0", "menu 1 highlight 0" }, "no Click" },
        { "typed text picks", "--user 'key Down : key Right : type \"x\"'", 0, {}, "Tarvik1_Click 7, \"mnuExit\"" },
        // Just before a pick: the moment the drawing shows, the entry highlighted at each level.
        { "before a pick", "--pick Edit/Paste", 0, { "menu 0 highlight 1", "menu 1 highlight 1" }, "Tarvik1_Click 10, \"mnuPaste\"" },
        { "before a pick three levels deep", "--pick 'File/Open Recent/notes.txt'", 0,
            { "menu 0 highlight 0", "menu 1 highlight 2", "menu 2 highlight 1" }, "Tarvik1_Click 5, \"mnuRecent2\"" },
        { "before a dismissal", "--dismiss", 0, { "menu 0 highlight -1" }, "no Click" },
        { "a failed pick", "--pick File/Nope", 1, { "menu 0 highlight 0", "menu 1 highlight -1" },
            "menu closed without a pick: the user actions had run out\nuser: the menu: pick File/Nope: no entry \"Nope\" in the menu at level 1\nno Click\n" },
        { "actions after the menu closed", "--user 'key Esc : key Down'", 1, {}, "closed before the last 1 of the --user actions" },
        { "a malformed action", "--user 'key Down : jump'", 2, {}, "--user: action 2 \"jump\"" },
        { "a move onto a submenu parent opens it", "--user 'move 120 91'", 0, { "menu 0 highlight 0", "menu 1 highlight -1" }, "no Click" },
        { "a move, a wait, then the keys in the submenu", "--user 'move 120 91 : wait 200 : key Down : key Enter'", 0, {},
            "Tarvik1_Click 1, \"mnuNew\"" },
        { "a move without Y", "--user 'move 120'", 2, {}, "expected move X Y" },
        { "a negative wait", "--user 'wait -1'", 2, {}, "expected wait MS" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto run = run_tool(form + row.options);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.output;
        EXPECT_EQ(open_lines(run.output), row.open) << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
    }
}

// --region L,T,R,B in twips: a click inside the rectangle keeps the menu open, one outside it
// (right and bottom edges excluded) closes it with no Click. Its four sides all differ, so a
// click that only a rectangle with two sides exchanged would hold closes the menu.
TEST(TarvikCommand, ShowRegionKeepsTheMenuOpenForClicksInsideIt)
{
    // 3000,300,9000,1500 twips: pixels 200,20 to 600,100; the menu stands at 100,80.
    const std::string show = "show '" + s_examples + "/forms/file_menu.frm' --x 1500 --y 1200 --region 3000,300,9000,1500 --user ";
    struct Row {
        const char* label;
        const char* click;
        bool stays_open;
    };
    const Row rows[] = {
        { "inside", "click 300 50", true },
        { "the last pixel inside", "click 599 99", true },
        { "on the right edge", "click 600 50", false },
        { "on the bottom edge", "click 300 100", false },
        { "left of it", "click 150 50", false },
        { "inside right and bottom exchanged", "click 50 300", false },
        { "above it", "click 300 10", false },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto run = run_tool(show + "'" + row.click + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        EXPECT_EQ(run.output.find("open menu 0: ") != std::string::npos, row.stays_open) << run.output;
        EXPECT_NE(run.output.find("no Click"), std::string::npos) << run.output;
    }
}

// --user splits its actions at the colons outside quotes: a quoted colon is typed, a quote
// inside a string is doubled, and a backslash is a character like any other.
TEST(TarvikCommand, ShowUserActionsSplitOnlyAtColonsOutsideQuotes)
{
    const std::string show = "show '" + s_examples + "/forms/file_menu.frm' --user ";
    struct Row {
        const char* label;
        const char* actions; // File's submenu opened by the first two; x picks Exit from it
        int exit_code;
        const char* says;
    };
    const Row rows[] = {
        { "a quoted colon", R"(key Down : key Right : type ":x")", 0, "Tarvik1_Click 7, \"mnuExit\"" },
        { "a doubled quote around a colon", R"(key Down : key Right : type """:""" : type "x")", 0, "Tarvik1_Click 7, \"mnuExit\"" },
        { "a backslash before the closing quote", R"(key Down : key Right : type "\" : type "x")", 0, "Tarvik1_Click 7, \"mnuExit\"" },
        { "an unquoted colon splits", R"(key Down : key Right : type "a" : x)", 2, "--user: action 4 \"x\"" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto run = run_tool(show + "'" + row.actions + "'");
        EXPECT_EQ(run.exit_code, row.exit_code) << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
    }
}

// A control's name is an identifier of at most 40 characters: one of 40 is taken by `add`, by
// CtlName and by a form file, and saved and loaded back whole; one of 41 is refused by each,
// naming the line.
TEST(TarvikCommand, NamesOfFortyCharactersAreKeptAndFortyOneRefused)
{
    const std::string n40 = "M" + std::string(39, 'n'), n41 = n40 + "x";
    std::string dir = scratch_directory("name-limits");
    struct Row {
        const char* label;
        std::string scenario;
        int exit_code;
        std::string says;
    };
    const Row rows[] = {
        { "added with 40", "new\nadd Tarvik " + n40 + "\n" + n40 + ".Tag = \"x\"\nsave f.frm\nload f.frm\nexpect " + n40 + ".Tag = \"x\"\n", 0, "scenario passed" },
        { "added with 41", "new\nadd Tarvik " + n41 + "\n", 1, "s.scn:2: '" + n41 + "' is not a valid control name" },
        { "renamed to 40", "new\nadd Tarvik M\nM.CtlName = \"" + n40 + "\"\nexpect " + n40 + ".CtlName = \"" + n40 + "\"\n", 0, "scenario passed" },
        { "renamed to 41", "new\nadd Tarvik M\nM.CtlName = \"" + n41 + "\"\n", 1, "s.scn:3: run-time error 380" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        write_text(dir + "/s.scn", row.scenario);
        auto run = run_tool("run s.scn --out .", dir);
        EXPECT_EQ(run.exit_code, row.exit_code) << run.output;
        EXPECT_NE(run.output.find(row.says), std::string::npos) << run.output;
    }
    const std::string saved = read_text(dir + "/f.frm");
    EXPECT_NE(saved.find("Begin Tarvik " + n40 + "\n"), std::string::npos) << saved;
    std::string longer = saved;
    const std::size_t at = longer.find(n40);
    ASSERT_NE(at, std::string::npos);
    longer.replace(at, n40.size(), n41);
    write_text(dir + "/g.frm", longer);
    const std::string line = std::to_string(std::count(longer.begin(), longer.begin() + static_cast<std::ptrdiff_t>(at), '\n') + 1);
    auto refused = run_tool("menu g.frm", dir);
    EXPECT_EQ(refused.exit_code, 1) << refused.output;
    EXPECT_NE(refused.output.find("g.frm:" + line + ": "), std::string::npos) << refused.output;
}

// The menus open after `actions` as the platform itself places them: the form run in this
// process, its menu opened at (x, y) twips; one "menu N: L,T,R,B highlight I" each.
std::vector<std::string> placed_menus(const std::string& form_path, int x, int y, const std::vector<sim::Action>& actions)
{
    support::ModuleForm world;
    EXPECT_EQ(world.load(host::Environment::design).number, 0);
    auto design = world.host().load_form(form_path, host::Mode::design);
    if (!design)
        return { "the form did not load: " + design.error() };
    auto running = world.host().run(*design.value());
    if (!running)
        return { "the form did not run: " + running.error() };
    host::Control control = running.value()->controls().front();
    EXPECT_TRUE(host::set_property(control, "MenuX", host::Value { x }).ok());
    EXPECT_TRUE(host::set_property(control, "MenuY", host::Value { y }).ok());
    std::vector<std::string> lines;
    for (const sim::Action& action : actions)
        sim::queue_action(action);
    sim::queue_action(sim::Observe { "open menus", [&] {
                                        const auto placement = sim::open_menu_placement();
                                        const auto highlights = sim::open_menu_highlights();
                                        for (std::size_t level = 0; level < placement.size(); ++level) {
                                            const win16::RECT& r = placement[level].rect;
                                            lines.push_back("menu " + std::to_string(level) + ": " + std::to_string(r.left) + "," + std::to_string(r.top) + ","
                                                + std::to_string(r.right) + "," + std::to_string(r.bottom) + " highlight " + std::to_string(highlights.at(level)));
                                        }
                                    } });
    sim::queue_action(sim::Dismiss {});
    EXPECT_TRUE(host::set_property(control, "Action", host::Value { 1 }).ok());
    host::pump();
    sim::clear_actions();
    return lines;
}

// Each open menu's line carries its whole rectangle in screen pixels, as the platform placed
// it: cascades that open to the right, to the left at the right edge, moved up at the bottom,
// three levels deep.
TEST(TarvikCommand, ShowPrintsEachOpenMenusRectangle)
{
    const std::string form_path = s_examples + "/forms/file_menu.frm";
    const std::regex line("open menu ([0-9]+: -?[0-9]+,-?[0-9]+,-?[0-9]+,-?[0-9]+ highlight -?[0-9]+)");
    using sim::Key;
    struct Row {
        const char* label;
        int x, y; // twips
        std::string keys; // as --user takes them
        std::vector<sim::Action> actions; // the same keys, for the platform
        std::size_t open; // menus left open
    };
    const Row rows[] = {
        { "to the right", 1500, 1200, "key Down : key Right", { Key { "Down" }, Key { "Right" } }, 2 },
        { "to the left at the right edge", 8700, 1200, "key Down : key Right", { Key { "Down" }, Key { "Right" } }, 2 },
        { "moved up at the bottom", 1500, 7050, "key Up : key Right", { Key { "Up" }, Key { "Right" } }, 2 },
        { "three levels", 3000, 3000, "key Down : key Right : key Down : key Down : key Right", { Key { "Down" }, Key { "Right" }, Key { "Down" }, Key { "Down" }, Key { "Right" } }, 3 },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        auto run = run_tool("show '" + form_path + "' --x " + std::to_string(row.x) + " --y " + std::to_string(row.y) + " --user '" + row.keys + "'");
        EXPECT_EQ(run.exit_code, 0) << run.output;
        std::vector<std::string> printed;
        for (auto it = std::sregex_iterator(run.output.begin(), run.output.end(), line); it != std::sregex_iterator(); ++it)
            printed.push_back("menu " + (*it)[1].str());
        EXPECT_EQ(printed.size(), row.open) << run.output;
        EXPECT_EQ(printed, placed_menus(form_path, row.x, row.y, row.actions)) << run.output;
    }
}

TEST(TarvikCommand, DesignSavesOnlyWhenOkStoresTheMenu)
{
    std::string dir = scratch_directory("design");
    ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
    std::string before = read_text(dir + "/f.frm");
    // Cancel: nothing saved.
    write_text(dir + "/cancel.keys", "type \"&File\"\nkey Tab\ntype \"mnuFile\"\npress \"&Cancel\"\n");
    auto cancelled = run_tool("design f.frm --keys cancel.keys", dir);
    EXPECT_EQ(cancelled.exit_code, 0) << cancelled.output;
    EXPECT_EQ(read_text(dir + "/f.frm"), before);
    // A key file with a bad line: nothing runs.
    write_text(dir + "/bad.keys", "type \"&File\"\nkey Hyper\n");
    auto bad = run_tool("design f.frm --keys bad.keys", dir);
    EXPECT_EQ(bad.exit_code, 1);
    EXPECT_NE(bad.output.find("bad.keys:2:"), std::string::npos) << bad.output;
    // OK: saved, and the menu reads back.
    write_text(dir + "/ok.keys", "type \"&File\"\nkey Tab\ntype \"mnuFile\"\nrender\npress \"&OK\"\n");
    auto ok = run_tool("design f.frm --keys ok.keys", dir);
    EXPECT_EQ(ok.exit_code, 0) << ok.output;
    // The caret stands at 5 because &File has five characters, and the star has moved to the Name
    // field with Tab. The render action has to come before OK, which closes the window.
    EXPECT_NE(ok.output.find("  edit 101 Caption \"&File\" caret 5\n  static -1 \"Na&me:\"\n* edit 102 Name \"mnuFile\""), std::string::npos) << ok.output;
    EXPECT_NE(ok.output.find("  owner-drawn 1001 Indent \"Button\"\n"), std::string::npos) << ok.output;
    auto menu = run_tool("menu f.frm", dir);
    EXPECT_EQ(menu.exit_code, 0) << menu.output;
    EXPECT_NE(menu.output.find("   0  &File"), std::string::npos) << menu.output;
    EXPECT_NE(menu.output.find("verdict: OK accepts the menu"), std::string::npos) << menu.output;
}

// A blank line with entries behind it: OK refuses it in a message box naming the line, the
// run fails and the form stays as it was; a blank line at the end is dropped and the rest is
// stored.
TEST(TarvikCommand, DesignRefusesABlankLineBeforeEntries)
{
    std::string dir = scratch_directory("design-blank-line");
    for (const char* file : { "file_menu.frm", "file_menu.frx" })
        std::filesystem::copy_file(s_examples + "/forms/" + file, dir + "/" + file, std::filesystem::copy_options::overwrite_existing);
    const std::string frm = read_text(dir + "/file_menu.frm");
    const std::string frx = read_text(dir + "/file_menu.frx");
    const std::string entries = run_tool("menu file_menu.frm", dir).output;
    write_text(dir + "/gap.keys", "press List#2\npress Insert\npress OK\n");
    auto gap = run_tool("design file_menu.frm --keys gap.keys", dir);
    EXPECT_EQ(gap.exit_code, 1) << gap.output;
    EXPECT_NE(gap.output.find("message box \"Tarvik Error\": Line 3 has no caption, but menu items follow it"), std::string::npos) << gap.output;
    EXPECT_EQ(gap.output.find("stored"), std::string::npos) << gap.output;
    EXPECT_EQ(read_text(dir + "/file_menu.frm"), frm);
    EXPECT_EQ(read_text(dir + "/file_menu.frx"), frx);
    // A blank line appended at the end: the entries are stored as they were.
    write_text(dir + "/end.keys", "press List#0\nkey End\npress Next\npress OK\n");
    auto end = run_tool("design file_menu.frm --keys end.keys", dir);
    EXPECT_EQ(end.exit_code, 0) << end.output;
    EXPECT_EQ(run_tool("menu file_menu.frm", dir).output, entries);
}

// A button named by its name (any case), its caption or its id does the same; a name that
// fits no control fails at its own line.
TEST(TarvikCommand, KeyFilesNameTheDesignWindowsButtons)
{
    std::string dir = scratch_directory("button-names");
    std::string indented;
    for (const char* indent : { "press Indent", "press indent", "press 1001" }) {
        SCOPED_TRACE(indent);
        std::filesystem::remove(dir + "/f.frm");
        std::filesystem::remove(dir + "/f.frx");
        ASSERT_EQ(run_tool("new f.frm", dir).exit_code, 0);
        write_text(dir + "/k.keys", std::string("type \"&File\"\nkey Tab\ntype \"mnuFile\"\npress next\nkey Shift+Home\ntype \"&Open\"\n") + indent + "\npress Name\nkey Shift+Home\ntype \"mnuOpen\"\npress ok\n");
        auto run = run_tool("design f.frm --keys k.keys", dir);
        ASSERT_EQ(run.exit_code, 0) << run.output;
        auto menu = run_tool("menu f.frm", dir);
        if (indented.empty())
            indented = menu.output;
        EXPECT_NE(menu.output.find("    &Open"), std::string::npos) << menu.output;
        EXPECT_EQ(menu.output, indented);
    }
    write_text(dir + "/bad.keys", "type \"&File\"\n' a comment\npress Indnt\n");
    auto bad = run_tool("design f.frm --keys bad.keys", dir);
    EXPECT_EQ(bad.exit_code, 1);
    // One line: the window then waiting for actions that were never written is no news.
    EXPECT_EQ(bad.output, "bad.keys:3: press Indnt: the design window: no control \"Indnt\" to click; did you mean Indent?\n");
    write_text(dir + "/late.keys", "press Cancel\ntype \"x\"\n");
    auto late = run_tool("design f.frm --keys late.keys", dir);
    EXPECT_EQ(late.exit_code, 1);
    EXPECT_NE(late.output.find("late.keys:2: type \"x\": never taken: the design window had closed"), std::string::npos) << late.output;
}

} // namespace
