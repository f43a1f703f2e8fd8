// A form with two Tarvik controls, each given a nested menu in the design window by one
// process, is loaded and saved again by another: the menu bytes of the side file are the same.
#include <gtest/gtest.h>

#include "tests/tools/tool_runner.h"

namespace {

using tool_test::read_text;
using tool_test::run_tool;
using tool_test::write_text;

TEST(FormRoundTrip, TwoNestedMenusSurviveANewProcessByteForByte)
{
    std::string dir = tool_test::scratch_directory("round-trip");
    ASSERT_EQ(run_tool("new a.frm --controls 2", dir).exit_code, 0);
    write_text(dir + "/first.keys",
        "type \"&File\"\nkey Tab\ntype \"mnuFile\"\nkey Enter\n"
        "key Shift+Home\ntype \"&Open\"\nkey Tab\ntype \"mnuOpen\"\npress 1001\npress \"&Next\"\n"
        "key Shift+Home\ntype \"Recent\"\nkey Tab\ntype \"mnuRecent\"\nkey Enter\n"
        "key Shift+Home\ntype \"a.txt\"\nkey Tab\ntype \"mnuA\"\npress 1001\npress \"&Checked\"\npress \"&OK\"\n");
    write_text(dir + "/second.keys",
        "type \"&Edit\"\nkey Tab\ntype \"mnuEdit\"\nkey Enter\n"
        "key Shift+Home\ntype \"&Copy, then paste\"\nkey Tab\ntype \"mnuCopy\"\npress 1001\npress \"&Enabled\"\npress \"&OK\"\n");
    auto first = run_tool("design a.frm --control Tarvik1 --keys first.keys", dir);
    ASSERT_EQ(first.exit_code, 0) << first.output;
    auto second = run_tool("design a.frm --control Tarvik2 --keys second.keys", dir);
    ASSERT_EQ(second.exit_code, 0) << second.output;

    write_text(dir + "/copy.scn", "load a.frm\nsave b.frm\n");
    auto copied = run_tool("run copy.scn --out .", dir);
    ASSERT_EQ(copied.exit_code, 0) << copied.output;

    std::string a = read_text(dir + "/a.frx");
    std::string b = read_text(dir + "/b.frx");
    // Blobs of a 4-byte length, a 2-byte count and 98-byte records. Each menu grew out of its
    // empty blob (4 + 2 bytes) and went to the end, where no other control's reference had to
    // change: 12 zeroed bytes, then the first menu (4 + 2 + 4 * 98), then the second (4 + 2 + 2 * 98).
    EXPECT_EQ(a.size(), 12u + 4 + 2 + 4 * 98 + 4 + 2 + 2 * 98);
    EXPECT_EQ(a.substr(0, 12), std::string(12, '\0')) << "the freed blobs are zeroed";
    EXPECT_EQ(a, b);
    auto menu = run_tool("menu b.frm --control Tarvik2", dir);
    EXPECT_EQ(menu.exit_code, 0) << menu.output;
    EXPECT_NE(menu.output.find("   1    &Copy, then paste                    mnuCopy  grayed"), std::string::npos) << menu.output;
    auto other = run_tool("menu b.frm --control Tarvik1", dir);
    EXPECT_EQ(other.exit_code, 0) << other.output;
    EXPECT_NE(other.output.find("   3      a.txt                              mnuA  checked"), std::string::npos) << other.output;
}

} // namespace
