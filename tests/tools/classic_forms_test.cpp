// The example forms of the classic designer (examples/forms/classic, examples/forms/dotted)
// in every command: the Tarvik controls are found wherever they sit and by array element,
// `menu` lists them all, and what `design` and a scenario save keeps every other byte.
#include <filesystem>
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

namespace {

using tool_test::read_text;
using tool_test::run_tool;
using tool_test::scratch_directory;
using tool_test::write_text;

const std::string s_forms = TARVIK_SOURCE_DIR "/examples/forms/";

// A scratch folder holding a copy of one example.
std::string copy_of(const std::string& example)
{
    std::string folder = scratch_directory("classic-" + example);
    for (auto& entry : std::filesystem::directory_iterator(s_forms + example))
        std::filesystem::copy_file(entry.path(), folder + "/" + entry.path().filename().string());
    return folder;
}

TEST(ClassicForms, MenuListsEveryTarvikControlWithWhereItSits)
{
    std::string dir = copy_of("dotted");
    auto all = run_tool("menu Main.frm", dir);
    EXPECT_EQ(all.exit_code, 0) << all.output;
    for (const char* line : { "Main.frm: 3 Tarvik controls\n", "\n== Popup(2) in Main/SSTab1/Frame1/Picture1\nPopup(2)\nMenu = Defined, 2 entries\n",
             "\n== Popup(0) in Main/SSTab1/Frame1/Picture1\nPopup(0)\nMenu = Defined, 4 entries\n", "\n== Tarvik1 in Main\nTarvik1\nMenu = Defined, 1 entry\n" })
        EXPECT_NE(all.output.find(line), std::string::npos) << line << "in:\n"
                                                            << all.output;

    struct Case {
        const char* arguments;
        int exit_code;
        const char* expected;
    };
    const Case cases[] = {
        { "menu Main.frm --control 'popup(0)'", 0, "Popup(0)\nMenu = Defined, 4 entries\n   0  &Zoom" },
        { "menu Main.frm --control Tarvik1 --lint", 0, "lint: no warnings" },
        { "menu Main.frm --control Popup", 1, "Main.frm: Popup is a control array of 2 (Popup(2), Popup(0)): name one of them" },
        { "menu Main.frm --control 'Popup(1)'", 1, "Main.frm: the form has no control named Popup(1)" },
        { "show Main.frm --control 'Popup(2)' --pick '&Copy'", 0, "Popup_Click 0, \"mnuCopy\"" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.arguments);
        auto run = run_tool(c.arguments, dir);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
        EXPECT_NE(run.output.find(c.expected), std::string::npos) << run.output;
    }

    write_text(dir + "/None.frm", "VERSION 5.00\r\nBegin VB.Form None\r\n   Begin VB.CommandButton Go\r\n   End\r\nEnd\r\n");
    auto none = run_tool("menu None.frm", dir);
    EXPECT_EQ(none.exit_code, 1);
    EXPECT_EQ(none.output, "None.frm: the form has no Tarvik control\n");
}

// The design window stores a menu into an older form: only that control's bytes change, and
// a scenario's load and save of the form gives back both files.
TEST(ClassicForms, DesignAndRunKeepEveryOtherByte)
{
    std::string dir = copy_of("classic");
    const std::string frm = read_text(dir + "/SHOP.FRM"), frx = read_text(dir + "/SHOP.FRX");
    write_text(dir + "/same.scn", "load SHOP.FRM\nsave SHOP.FRM\n");
    auto same = run_tool("run same.scn --out .", dir);
    ASSERT_EQ(same.exit_code, 0) << same.output;
    EXPECT_EQ(read_text(dir + "/SHOP.FRM"), frm);
    EXPECT_EQ(read_text(dir + "/SHOP.FRX"), frx);

    write_text(dir + "/rename.keys", "type \"&Bestellen\"\npress \"&OK\"\n");
    auto design = run_tool("design SHOP.FRM --control OrderMenu --keys rename.keys", dir);
    ASSERT_EQ(design.exit_code, 0) << design.output;
    EXPECT_EQ(read_text(dir + "/SHOP.FRM"), frm) << "a menu of the same size changes no line";
    const std::string now = read_text(dir + "/SHOP.FRX");
    ASSERT_EQ(now.size(), frx.size());
    const std::size_t menu = 0x03E0; // where the form's Menu line points
    EXPECT_EQ(now.substr(0, menu), frx.substr(0, menu)) << "the icon and the picture keep their bytes";
    EXPECT_EQ(now.substr(menu + 8, 10), std::string("&Bestellen"));
    auto shown = run_tool("menu SHOP.FRM", dir);
    EXPECT_NE(shown.output.find("OrderMenu\nMenu = Defined, 5 entries\n   0  &Bestellen"), std::string::npos) << shown.output;
}

} // namespace
