// A program's whole round trip: a three-level menu opened relative to the form's window, a
// checked entry two levels deep picked by the scripted user, Click handled, nothing left.
#include "tests/popup/program_fixture.h"

namespace popup_test {
namespace {

using ScenarioTest = ProgramFixture;

TEST_F(ScenarioTest, AThreeLevelMenuRelativeToAWindow)
{
    host::Control tarvik = add_tarvik("Tarvik1", {
                                                     { 0, "&File", "mnuFile" },
                                                     { 1, "&New", "mnuNew" },
                                                     { 1, "Open &Recent", "mnuRecent" },
                                                     { 2, "report.txt", "mnuRecent1" },
                                                     { .indention = 2, .caption = "notes.txt", .name = "mnuRecent2", .checked = 1 },
                                                     { 1, "-", "" },
                                                     { 1, "E&xit", "mnuExit" },
                                                     { 0, "&Edit", "mnuEdit" },
                                                     { .indention = 1, .caption = "&Undo", .name = "mnuUndo", .enabled = 0 },
                                                     { 0, "&Help", "mnuHelp" },
                                                 });
    // The point (120, 96) on the screen, given in twips relative to the form's client area.
    POINT origin { 0, 0 };
    ClientToScreen(form().hwnd(), &origin);
    set(tarvik, "MenuHWnd", static_cast<std::int16_t>(window_handle_to_word(form().hwnd())));
    set(tarvik, "MenuX", (120 - origin.x) * 15);
    set(tarvik, "MenuY", (96 - origin.y) * 15);
    const auto before = sim::accounting();

    ProgramFixture::user({ sim::PickPath { { "File", "Open Recent", "notes.txt" } } });
    set(tarvik, "Action", 1);

    ASSERT_EQ(clicks().size(), 1u);
    EXPECT_EQ(clicks()[0].index, 4);
    EXPECT_EQ(clicks()[0].command, "mnuRecent2");

    const sim::TrackRecord& record = *sim::last_track();
    EXPECT_EQ(record.x, 120);
    EXPECT_EQ(record.y, 96);
    // File, Edit, Help: 62 x 57 at the point. File's submenu opens 4 pixels inside its right
    // edge, 3 above File; Open Recent's submenu likewise beside Open Recent (116..133).
    ASSERT_EQ(record.placement.size(), 3u);
    const RECT expected[] = { { 120, 96, 182, 153 }, { 178, 96, 285, 162 }, { 281, 113, 366, 153 } };
    for (std::size_t i = 0; i < 3; ++i) {
        SCOPED_TRACE("level " + std::to_string(i));
        const RECT& r = record.placement[i].rect;
        EXPECT_EQ((std::vector<LONG> { r.left, r.top, r.right, r.bottom }), (std::vector<LONG> { expected[i].left, expected[i].top, expected[i].right, expected[i].bottom }));
    }
    // Columns of 8 pixels, a row per entry: File's submenu at column 26 beside File, Open
    // Recent's at column 45 beside Open Recent; the chosen path highlighted.
    const std::string top(15, ' ');
    const std::string rendering = std::string(6, '\n')
        + top + "+----------++-----------------+\n"
        + top + "[   _File >]|   _New          |+----------------+\n"
        + top + "|   _Edit >|[   Open _Recent >]|   report.txt   |\n"
        + top + "|   _Help  ||-----------------|[*  notes.txt    ]\n"
        + top + "+----------+|   E_xit         |+----------------+\n"
        + top + "            +-----------------+\n";
    EXPECT_EQ(record.rendering, rendering) << record.rendering;

    const auto after = sim::accounting();
    EXPECT_EQ(after.windows, before.windows) << sim::describe(after);
    EXPECT_EQ(after.menus, before.menus) << sim::describe(after);
    EXPECT_EQ(after.heap_blocks, before.heap_blocks) << sim::describe(after);
}

} // namespace
} // namespace popup_test
