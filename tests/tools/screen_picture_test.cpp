// The screen pictures of the tarvik command: `show --png`, the design action `png FILE` and
// the scenario statement `png FILE` write the sim's screen as PNG files taken while the menu
// or the design window is open; a picture that cannot be written is an error that leaves no
// file behind.
#include <filesystem>
#include <gtest/gtest.h>

#include "platform/sim/gdi_inspect.h"
#include "tests/tools/tool_runner.h"

namespace {

using tool_test::run_tool;
using tool_test::scratch_directory;
using tool_test::write_text;

const std::string s_form = TARVIK_SOURCE_DIR "/examples/forms/file_menu.frm";

// The picture is the whole screen, and something other than the desktop stands at `x`, `y`
// (the desktop's colour is taken from the far corner, which nothing covers here).
void expect_covered(const std::string& path, int x, int y)
{
    base::Result<sim::PixelImage> picture = sim::read_png(path);
    ASSERT_TRUE(picture) << picture.error();
    EXPECT_EQ(picture->width, 640);
    EXPECT_EQ(picture->height, 480);
    EXPECT_NE(picture->at(x, y), picture->at(639, 479)) << path << ": nothing painted at " << x << "," << y;
}

TEST(ScreenPicture, ShowWritesTheMenusOpenAfterTheUsersActions)
{
    const std::string dir = scratch_directory("show_png");
    auto run = run_tool("show '" + s_form + "' --x 1500 --y 1200 --pick 'File/New' --png menus.png", dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The menu opens at 100,80; its submenu opened from File stands to its right.
    expect_covered(dir + "/menus.png", 101, 81);
    expect_covered(dir + "/menus.png", 140, 85);
    // After the user's own actions: File's submenu opened by the keyboard.
    auto keys = run_tool("show '" + s_form + "' --x 1500 --y 1200 --user 'key Down : key Right' --png keys.png", dir);
    ASSERT_EQ(keys.exit_code, 0) << keys.output;
    expect_covered(dir + "/keys.png", 160, 85);
}

TEST(ScreenPicture, ScenarioStatementTakesThePictureWhereTheUserStands)
{
    const std::string dir = scratch_directory("run_png");
    write_text(dir + "/pictures.scn",
        "load \"" + s_form + "\"\nrun\nTarvik1.MenuX = 1500 : Tarvik1.MenuY = 1200\n"
                             "user key Down : png open.png : user dismiss\nTarvik1.Action = 1\n");
    auto run = run_tool("run pictures.scn --out .", dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    EXPECT_NE(run.output.find("picture of the screen written to"), std::string::npos) << run.output;
    expect_covered(dir + "/open.png", 101, 81);
}

TEST(ScreenPicture, DesignActionTakesThePictureOfTheOpenWindow)
{
    const std::string dir = scratch_directory("design_png");
    write_text(dir + "/picture.keys", "png window.png\npress \"&Cancel\"\n");
    auto run = run_tool("design '" + s_form + "' --keys picture.keys", dir);
    ASSERT_EQ(run.exit_code, 0) << run.output;
    // The design window stands in the middle of the screen.
    expect_covered(dir + "/window.png", 320, 240);
}

// Each refusal: the exit code, a message that says what went wrong, and no file.
TEST(ScreenPicture, PicturesThatCannotBeWrittenAreErrors)
{
    const std::string dir = scratch_directory("png_errors");
    struct Case {
        const char* label;
        std::string arguments;
        int exit_code;
        const char* message;
    };
    write_text(dir + "/no_name.keys", "png\npress \"&Cancel\"\n");
    write_text(dir + "/no_folder.keys", "png missing/design.png\npress \"&Cancel\"\n");
    write_text(dir + "/no_name.scn", "load \"" + s_form + "\"\npng\n");
    const Case cases[] = {
        { "show into a missing folder", "show '" + s_form + "' --dismiss --png missing/menu.png", 1, "cannot write the picture" },
        { "design action without a file", "design '" + s_form + "' --keys no_name.keys", 1, "no_name.keys:1: png: expected" },
        { "design action into a missing folder", "design '" + s_form + "' --keys no_folder.keys", 1, "cannot write the picture" },
        { "scenario statement without a file", "run no_name.scn", 1, "expected png FILE.png" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        auto run = run_tool(c.arguments, dir);
        EXPECT_EQ(run.exit_code, c.exit_code) << run.output;
        EXPECT_NE(run.output.find(c.message), std::string::npos) << run.output;
    }
    EXPECT_FALSE(std::filesystem::exists(dir + "/missing"));
}

} // namespace
