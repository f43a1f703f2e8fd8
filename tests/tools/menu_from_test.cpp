// tarvik menu FORM --from MENU: a form's own menu (its Begin Menu blocks, in either dialect)
// becomes a Tarvik control's menu, read back from the saved form, and the rest of the form's
// text stays as it was; what the list cannot hold is refused with its line and writes nothing.
#include <filesystem>
#include <gtest/gtest.h>

#include "host/form_document.h"

#include "platform/sim/sim.h"
#include "tests/support/module_form.h"
#include "tests/tools/tool_runner.h"

namespace {

using support::Entry;
using tool_test::read_text;
using tool_test::run_tool;
using tool_test::scratch_directory;
using tool_test::write_text;

// Builds small forms with native menus in memory, runs the command line tool on them in a scratch
// folder, and judges the result by exit code, printed text and the bytes left on disk. Successful
// runs are also loaded again through the simulated host, so that the stored entries are compared
// as a control would hold them and not as the tool reports them. Tables of cases drive most tests,
// and their expected error lines depend on the exact line layout that the form and menu builders
// produce. Refused runs must leave the form and its side file byte for byte as they were.
enum class Dialect { classic,
    dotted };

// A form around the native menus `menus` (written with LF, `Begin Menu`): a Tarvik control with
// no Menu line yet, another control, and code after the form, in the dialect's shape and with
// the given line ends.
std::string form_text(Dialect dialect, const std::string& menus, const std::string& line_end)
{
    const bool dotted = dialect == Dialect::dotted;
    std::string text = dotted ? "VERSION 5.00\n"
                                "Begin VB.Form Main\n"
                                "   Caption         =   \"Main\"\n"
                                "   Begin VB.Frame Frame1\n"
                                "      Caption         =   \"Frame1\"\n"
                                "      Begin Tarvik.Tarvik Popup\n"
                                "         Left            =   120\n"
                                "      End\n"
                                "   End\n"
                              : "VERSION 2.00\n"
                                "Begin Form Shop\n"
                                "   Caption         =   \"Shop\"\n"
                                "   Begin Tarvik Popup\n"
                                "      Left            =   120\n"
                                "   End\n"
                                "   Begin CommandButton Buy\n"
                                "      Caption         =   \"&Buy\"\n"
                                "   End\n";
    std::string blocks = menus;
    if (dotted) {
        // The search goes on 13 characters further, the length of the text just put in, so each
        // block is changed once and its name is left alone. With no menus the first find fails and
        // the text stays empty.
        for (std::size_t at = 0; (at = blocks.find("Begin Menu", at)) != std::string::npos; at += 13)
            blocks.replace(at, 10, "Begin VB.Menu");
    }
    // The menus come last inside the form, and the End after them closes the form itself. The
    // lines behind it belong to no control and show whether a save keeps the code.
    text += blocks + "End\n" + (dotted ? "Attribute VB_Name = \"Main\"\n" : "") + "Sub Form_Load ()\nEnd Sub\n";
    std::string out;
    // Line ends are turned only here, after all parts are joined, so no part may carry a CR of its
    // own: with CRLF it would come out as two CRs before the LF.
    for (char c : text)
        out += c == '\n' ? line_end : std::string(1, c);
    return out;
}

// The entries of the first Tarvik control of a saved form, as a host loads them.
std::vector<Entry> loaded_entries(const std::string& file)
{
    // The reset comes before the module is loaded, because a test calls this several times and
    // each call loads its own module and form.
    sim::reset();
    support::ModuleForm module;
    // EXPECT is used and not ASSERT because this function returns a value, and ASSERT's bare
    // return would not compile here.
    EXPECT_TRUE(module.load(host::Environment::design).ok());
    auto form = module.host().load_form(file, host::Mode::design);
    EXPECT_TRUE(form.ok()) << form.error();
    // The failure is already recorded above. The empty list keeps the test running, and front()
    // must not be called on a form without controls.
    if (!form.ok() || form.value()->controls().empty())
        return {};
    return support::entries_of(form.value()->controls().front());
}

// The text without its first line that sets the Menu property: the line a save adds.
std::string without_menu_line(std::string text)
{
    // Each pass looks at one line, its line end included. A last line without LF ends at the end
    // of the text, so the loop stops there.
    for (std::size_t start = 0; start < text.size();) {
        std::size_t end = text.find('\n', start);
        end = end == std::string::npos ? text.size() : end + 1;
        std::string_view line(text.data() + start, end - start);
        std::size_t word = line.find_first_not_of(' ');
        // Only the first word counts: "      Menu            =" matches, while "   Begin Menu
        // mnuFile" starts with Begin and does not. Blank lines have no first word and are passed
        // over before substr could throw.
        if (word != std::string_view::npos && line.substr(word).starts_with("Menu ")) {
            // The line goes with its CR and LF, so an added line with the wrong line end or a
            // second Menu line would still show in the comparison. The view into the text is stale
            // after the erase, hence the return at once.
            text.erase(start, end - start);
            return text;
        }
        start = end;
    }
    return text;
}

// The cases are packed into one tree: flags written as -1, 0, True and False, a doubled quote
// inside a caption, a byte above 0x7F, a control array with its own submenu, and a shortcut that
// has no counterpart in the expected entries. mnuHelp stands beside mnuFile, so its item must not
// turn up in the menu made from mnuFile.
const std::string s_file_menu = "   Begin Menu mnuFile\n"
                                "      Caption         =   \"&File\"\n"
                                "      Begin Menu mnuNew\n"
                                "         Caption         =   \"&New\"\n"
                                "         Shortcut        =   ^N\n"
                                "      End\n"
                                "      Begin Menu mnuSep\n"
                                "         Caption         =   \"-\"\n"
                                "      End\n"
                                "      Begin Menu mnuRecent\n"
                                "         Caption         =   \"&Recent\"\n"
                                "         Enabled         =   0   'False\n"
                                "         Begin Menu mnuShop\n"
                                "            Caption         =   \"Caf\xE9 \"\"1\"\"\"\n"
                                "            Checked         =   -1  'True\n"
                                "            Index           =   0\n"
                                "         End\n"
                                "         Begin Menu mnuShop\n"
                                "            Caption         =   \"Shop 2\"\n"
                                "            Index           =   1\n"
                                "            Begin Menu mnuShopOpen\n"
                                "               Caption         =   \"&Open\"\n"
                                "               Visible         =   0   'False\n"
                                "            End\n"
                                "         End\n"
                                "      End\n"
                                "      Begin Menu mnuExit\n"
                                "         Caption         =   \"E&xit\"\n"
                                "         Checked         =   True\n"
                                "         Enabled         =   False\n"
                                "      End\n"
                                "   End\n"
                                "   Begin Menu mnuHelp\n"
                                "      Caption         =   \"&Help\"\n"
                                "      Begin Menu mnuAbout\n"
                                "         Caption         =   \"&About\"\n"
                                "      End\n"
                                "   End\n";

// The root gives no entry of its own: what lies directly below mnuFile has indention 0, and
// mnuShopOpen, three levels down, has 2. Array elements carry their index in the name, as
// mnuShop(0), which keeps the names unique. Fields not set here have the defaults of Entry.
const std::vector<Entry> s_file_entries = {
    { .indention = 0, .caption = "&New", .name = "mnuNew" },
    { .indention = 0, .caption = "-", .name = "mnuSep" },
    { .indention = 0, .caption = "&Recent", .name = "mnuRecent", .enabled = 0 },
    { .indention = 1, .caption = "Caf\xE9 \"1\"", .name = "mnuShop(0)", .checked = 1 },
    { .indention = 1, .caption = "Shop 2", .name = "mnuShop(1)" },
    { .indention = 2, .caption = "&Open", .name = "mnuShopOpen", .visible = 0 },
    { .indention = 0, .caption = "E&xit", .name = "mnuExit", .enabled = 0, .checked = 1 },
};

// One successful run: the form's shape and line ends, the menu to take, and the entries the
// control must hold afterwards.
struct FromCase {
    const char* label;
    Dialect dialect;
    const char* line_end;
    const char* menu; // the --from argument
    std::vector<Entry> entries;
};

// Levels count from the chosen root: &Open has indention 2 below mnuFile, 1 below mnuRecent and 0
// below mnuShop(1). The rows copy s_file_entries while the table is initialised, so that list has
// to be defined above it.
const FromCase s_from_cases[] = {
    { "classic, CRLF", Dialect::classic, "\r\n", "mnuFile", s_file_entries },
    { "dotted, LF", Dialect::dotted, "\n", "mnuFile", s_file_entries },
    { "a submenu as the root", Dialect::classic, "\n", "mnuRecent",
        { { .indention = 0, .caption = "Caf\xE9 \"1\"", .name = "mnuShop(0)", .checked = 1 },
            { .indention = 0, .caption = "Shop 2", .name = "mnuShop(1)" },
            { .indention = 1, .caption = "&Open", .name = "mnuShopOpen", .visible = 0 } } },
    { "an element of a control array, letter case of the name ignored", Dialect::dotted, "\r\n", "MNUSHOP(1)",
        { { .indention = 0, .caption = "&Open", .name = "mnuShopOpen", .visible = 0 } } },
    { "the second menu title", Dialect::dotted, "\n", "mnuHelp", { { .indention = 0, .caption = "&About", .name = "mnuAbout" } } },
};

TEST(MenuFrom, MakesTheMenuAndKeepsTheRestOfTheForm)
{
    for (const FromCase& c : s_from_cases) {
        SCOPED_TRACE(c.label);
        std::string folder = scratch_directory("menu-from");
        std::string file = folder + "/Shop.frm";
        // Kept to compare with the saved text later; it already has the case's line ends.
        const std::string before = form_text(c.dialect, s_file_menu, c.line_end);
        write_text(file, before);
        auto run = run_tool(std::string("menu Shop.frm --from '") + c.menu + "'", folder);
        // ASSERT ends the whole test here, since the checks that follow need a saved form.
        ASSERT_EQ(run.exit_code, 0) << run.output;
        EXPECT_NE(run.output.find("saved Shop.frm"), std::string::npos) << run.output;
        EXPECT_EQ(loaded_entries(file), c.entries) << support::describe(loaded_entries(file));
        // The save added the control's Menu line, in the form's line ends, and nothing else.
        const std::string after = read_text(file);
        // Equality covers the native menu blocks too: they are read as the source and stay in the
        // form.
        EXPECT_EQ(without_menu_line(after), before);
        // The dotted dialect quotes the side file's name and the classic one does not. The offset
        // is 0 because the menu is the first blob of a new side file. The line end is searched
        // together with the reference, so nothing may follow it on the line.
        const std::string reference = c.dialect == Dialect::dotted ? "\"Shop.frx\":0000" : "Shop.frx:0000";
        EXPECT_NE(after.find(reference + c.line_end), std::string::npos) << after;
    }
}

// The example forms of both dialects, other controls' blobs and all: only the text's Menu
// line of the control may change, and the stored menu is the native one.
TEST(MenuFrom, WorksOnTheExampleForms)
{
    // One example form and the control in it that is to get the menu. An index of -1 stands for a
    // control that is no array element.
    struct Example {
        const char* folder;
        const char* frm;
        const char* frx;
        const char* control; // its name, and the index of an element of a control array
        int index;
        std::size_t entries; // of mnuFile
        const char* last_name;
    };
    // Main.frm comes twice, with a different control each time, and each run starts from a new
    // copy of the example.
    for (const Example& e : { Example { "classic", "SHOP.FRM", "SHOP.FRX", "OrderMenu", -1, 6, "mnuFileExit" },
             Example { "dotted", "Main.frm", "MAIN.FRX", "Tarvik1", -1, 8, "mnuZoom(1)" },
             Example { "dotted", "Main.frm", "MAIN.FRX", "Popup", 0, 8, "mnuZoom(1)" } }) {
        SCOPED_TRACE(std::string(e.folder) + " " + e.control);
        std::string folder = scratch_directory("menu-from-example");
        const std::string from = std::string(TARVIK_SOURCE_DIR) + "/examples/forms/" + e.folder + "/";
        const std::string before = read_text(from + e.frm);
        write_text(folder + "/" + e.frm, before);
        // The side file is copied under its own letter case, MAIN.FRX beside Main.frm, as the
        // example folder has it.
        write_text(folder + "/" + e.frx, read_text(from + e.frx));
        // The inner parentheses make a std::string first, since two character pointers cannot be
        // added. Popup with index 0 gives "Popup(0)", and Tarvik1 with -1 stays "Tarvik1".
        const std::string label = e.index < 0 ? e.control : e.control + ("(" + std::to_string(e.index) + ")");
        auto run = run_tool(std::string("menu ") + e.frm + " --from mnuFile --control '" + label + "'", folder);
        EXPECT_NE(run.output.find(label + ": the menu from mnuFile"), std::string::npos) << run.output;
        ASSERT_EQ(run.exit_code, 0) << run.output;
        const std::string after = read_text(folder + "/" + e.frm);
        // Counts the positions where the texts differ. The loop stops at the shorter text, so the
        // count means something only together with the check of equal sizes below.
        std::size_t changed = 0;
        for (std::size_t i = 0; i < std::min(before.size(), after.size()); ++i)
            changed += before[i] != after[i];
        EXPECT_EQ(before.size(), after.size());
        // These controls have a Menu line already, so no line is added and only its reference
        // moves. An offset is four digits, as in :0000, so at most 4 characters can differ.
        EXPECT_LE(changed, 4u) << "only the offset of a Menu reference may change";
        sim::reset();
        support::ModuleForm module;
        ASSERT_TRUE(module.load(host::Environment::design).ok());
        auto form = module.host().load_form(folder + "/" + e.frm, host::Mode::design);
        ASSERT_TRUE(form.ok()) << form.error();
        // A reference that the save left pointing at the wrong place in the side file could show
        // up as a warning of the load.
        EXPECT_TRUE(form.value()->load_warnings().empty());
        // The control named gets the menu; every other Tarvik control keeps its own.
        for (host::Control control : form.value()->controls()) {
            const host::LiveControl* live = form.value()->document()->live_control(control.hctl());
            ASSERT_NE(live, nullptr);
            // Name and index are both needed, since elements of a control array share one name. A
            // control without an index becomes -1 here and so matches the table's -1.
            const bool named = control.name() == e.control && live->block->index().value_or(-1) == e.index;
            auto entries = support::entries_of(control);
            if (!named) {
                // The last entry's name is the mark of the new menu: a control that was not named
                // may be empty or hold another menu, but must not end with that entry.
                EXPECT_TRUE(entries.empty() || entries.back().name != e.last_name) << control.name();
                continue;
            }
            // The size is asserted first because back() on an empty list is undefined.
            ASSERT_EQ(entries.size(), e.entries) << support::describe(entries);
            EXPECT_EQ(entries.back().name, e.last_name);
        }
    }
}

// A native menu of n items, each one level below the one before when `nested`.
std::string generated_menu(int n, bool nested)
{
    std::string text = "   Begin Menu mnuTop\n      Caption         =   \"Top\"\n";
    for (int i = 0; i < n; ++i) {
        text += "Begin Menu m" + std::to_string(i) + "\nCaption = \"Item " + std::to_string(i) + "\"\n";
        if (!nested)
            text += "End\n";
    }
    // Nested items stay open until all are written, so m1 lies inside m0, m2 inside m1, and their
    // Ends come together here.
    if (nested) {
        for (int i = 0; i < n; ++i)
            text += "End\n";
    }
    return text + "   End\n";
}

// The counterpart of the first two refusals: the largest menu that fits, first in number of
// entries and then in depth, where one more of either is refused.
TEST(MenuFrom, TheLimitsOfTheListAreTaken)
{
    const std::string folder = scratch_directory("menu-from-limits");
    const std::string file = folder + "/Big.frm";
    // 667 entries, and levels down to 30: what the list and the design window hold.
    write_text(file, form_text(Dialect::classic, generated_menu(tarvik::MAX_MENU_ITEMS, false), "\r\n"));
    auto run = run_tool("menu Big.frm --from mnuTop", folder);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_EQ(loaded_entries(file).size(), static_cast<std::size_t>(tarvik::MAX_MENU_ITEMS));
    // One more item than the highest level, because levels start at 0: 31 items reach level 30.
    // The form is written anew, so it has no Menu line from the first run.
    write_text(file, form_text(Dialect::dotted, generated_menu(tarvik::MAX_MENU_LEVEL + 1, true), "\n"));
    run = run_tool("menu Big.frm --from mnuTop", folder);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    auto entries = loaded_entries(file);
    ASSERT_EQ(entries.size(), static_cast<std::size_t>(tarvik::MAX_MENU_LEVEL + 1));
    EXPECT_EQ(entries.back().indention, tarvik::MAX_MENU_LEVEL);
}

// One menu that cannot be taken over, with the place and the words of the error. The menus are a
// std::string because some rows generate them.
struct Refusal {
    const char* label;
    std::string menus;
    const char* menu; // the --from argument
    // 0 when the error names no line, as for a menu that is not in the form at all.
    int line; // of the form text the error names
    const char* says;
};

// With a caption size of 50 this is 50 characters, one more than the 49 an entry holds.
const std::string s_long_caption = std::string(tarvik::MENU_CAPTION_SIZE, 'c');
// With a name size of 40 this is 37 characters, which fits alone; the four of "(10)" bring it to
// 41, over the limit of 39. Only the name joined with its index is too long.
const std::string s_long_name = std::string(tarvik::MENU_NAME_SIZE - 3, 'n');

// Line numbers count the classic form's 9 lines before the menus.
const Refusal s_refusals[] = {
    { "one entry too many", generated_menu(tarvik::MAX_MENU_ITEMS + 1, false), "mnuTop", 12 + 3 * tarvik::MAX_MENU_ITEMS,
        "menu m667: it would be entry 668 of mnuTop; a menu holds at most 667 entries; nothing written" },
    { "one level too deep", generated_menu(tarvik::MAX_MENU_LEVEL + 2, true), "mnuTop", 12 + 2 * (tarvik::MAX_MENU_LEVEL + 1),
        "menu m31: it is at level 31 below mnuTop; a menu's levels go from 0 to 30" },
    { "a caption too long", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"" + s_long_caption + "\"\nEnd\nEnd\n", "a", 13,
        "menu b: the caption has 50 characters; an entry's caption holds at most 49" },
    // A name of 37 characters fits; as an element of an array, "name(10)", it has 41.
    { "an array element's name too long", "Begin Menu a\nCaption = \"A\"\nBegin Menu " + s_long_name + "\nCaption = \"x\"\nIndex = 10\nEnd\nEnd\n", "a", 12,
        "the name has 41 characters; an entry's name holds at most 39" },
    { "an empty caption", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"\"\nEnd\nEnd\n", "a", 13, "menu b: the caption is empty" },
    { "a caption that would be drawn as a separator", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"-5%\"\nEnd\nEnd\n", "a", 13,
        "menu b: the caption \"-5%\" starts with '-', which makes a separator of it" },
    { "no caption", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nEnd\nEnd\n", "a", 12, "menu b: it has no caption" },
    { "a flag that is no flag", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"B\"\nChecked = Maybe\nEnd\nEnd\n", "a", 14,
        "menu b: Checked: expected -1, 0, True or False, found \"Maybe\"" },
    { "two entries of one name", "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"B\"\nEnd\nBegin Menu b\nCaption = \"C\"\nEnd\nEnd\n", "a", 12,
        "menu b: the design window's OK refuses the menu: \"All menu items must have unique names\"" },
    { "a menu of no items", "Begin Menu a\nCaption = \"A\"\nEnd\n", "a", 10, "menu a has no items to make a pop-up of" },
    { "a control array without an index", "Begin Menu a\nCaption = \"A\"\nIndex = 0\nEnd\nBegin Menu a\nCaption = \"B\"\nIndex = 1\nEnd\n", "a", 10,
        "menu a is a control array of 2 menus: name one, as a(0)" },
    { "no element of that index", "Begin Menu a\nCaption = \"A\"\nIndex = 0\nEnd\n", "a(3)", 10, "menu a has no element 3" },
    { "no menu of that name", "Begin Menu a\nCaption = \"A\"\nEnd\nBegin Menu b\nCaption = \"B\"\nEnd\n", "c", 0,
        "the form has no menu named c; its menus: a, b" },
};

TEST(MenuFrom, WhatTheListCannotHoldIsRefusedAndNothingWritten)
{
    for (const Refusal& r : s_refusals) {
        SCOPED_TRACE(r.label);
        const std::string folder = scratch_directory("menu-from-refused");
        const std::string text = form_text(Dialect::classic, r.menus, "\r\n");
        write_text(folder + "/Shop.frm", text);
        // Side file bytes that are no valid blob: the form does not refer to them, and a refusal
        // has to leave them as they are.
        const std::string side = "side file bytes";
        write_text(folder + "/SHOP.FRX", side);
        auto run = run_tool(std::string("menu Shop.frm --from '") + r.menu + "'", folder);
        EXPECT_EQ(run.exit_code, 1) << run.output;
        const std::string where = r.line > 0 ? "Shop.frm:" + std::to_string(r.line) + ": " : "Shop.frm: ";
        EXPECT_NE(run.output.find(where), std::string::npos) << "expected " << where << ", got " << run.output;
        EXPECT_NE(run.output.find(r.says), std::string::npos) << run.output;
        // Checked for every row, since most of the expected texts stop before these words.
        EXPECT_NE(run.output.find("; nothing written"), std::string::npos) << run.output;
        EXPECT_EQ(read_text(folder + "/Shop.frm"), text);
        EXPECT_EQ(read_text(folder + "/SHOP.FRX"), side);
        // Two files were written above, so a third would be a temporary file or a second side file
        // that the run left behind.
        std::size_t files = 0;
        for ([[maybe_unused]] auto& entry : std::filesystem::directory_iterator(folder))
            ++files;
        EXPECT_EQ(files, 2u) << "a refusal leaves no other file";
    }
}

// The form and the menu name are good, as the cases above show, so the exit code 2 comes from the
// two options together. A refused menu gives 1 instead.
TEST(MenuFrom, WithLintIsAUsageError)
{
    const std::string folder = scratch_directory("menu-from-lint");
    const std::string text = form_text(Dialect::dotted, s_file_menu, "\n");
    write_text(folder + "/Shop.frm", text);
    auto run = run_tool("menu Shop.frm --from mnuFile --lint", folder);
    EXPECT_EQ(run.exit_code, 2) << run.output;
    EXPECT_NE(run.output.find("--lint and --from: expected one of them"), std::string::npos) << run.output;
    EXPECT_EQ(read_text(folder + "/Shop.frm"), text);
}

// A stored menu that did not load would be replaced by the save: the form is left alone.
TEST(MenuFrom, AFormWithAStoredMenuThatDidNotLoadIsNotWritten)
{
    const std::string folder = scratch_directory("menu-from-unloaded");
    std::string text = form_text(Dialect::classic, "Begin Menu a\nCaption = \"A\"\nBegin Menu b\nCaption = \"B\"\nEnd\nEnd\n", "\n");
    // Replacing 0 characters inserts the line before Left, behind that line's indentation. The
    // classic text holds this Left line once; if its spacing changed in form_text, find would give
    // npos and replace would throw.
    text.replace(text.find("Left            =   120\n"), 0, "Menu            =   Shop.frx:0100\n");
    write_text(folder + "/Shop.frm", text);
    // Five bytes, so the offset 0100 lies past the end and the stored menu cannot be read.
    write_text(folder + "/Shop.frx", "short");
    auto run = run_tool("menu Shop.frm --from a", folder);
    EXPECT_EQ(run.exit_code, 1) << run.output;
    EXPECT_NE(run.output.find("Shop.frm: the stored Popup.Menu did not load (see the warning), and saving would replace it; nothing written"), std::string::npos) << run.output;
    // The menu named by --from is a good one, so only the unread stored menu stands in the way.
    // Both files are compared, because a save would write to both.
    EXPECT_EQ(read_text(folder + "/Shop.frm"), text);
    EXPECT_EQ(read_text(folder + "/Shop.frx"), "short");
}

} // namespace
