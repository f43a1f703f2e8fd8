// The design dialog's life: its template, opening it through the designer window, its
// initialisation, the routing of its commands, and what OK and Cancel leave in the control.
#include "tests/designer/design_fixture.h"
#include "platform/sim/dialog_inspect.h"

namespace designer_test {
namespace {

using sim::ClickControl;
using sim::Key;
using sim::TypeText;

// The template as the dialog is built from it: one row per control, in tab order.
TEST(DesignTemplate, MatchesTheDialogLayout)
{
    // Without a fixture, this test registers the module's resources itself and unregisters them as
    // its last step. No dialog is opened; the template is read purely as data.
    sim::reset();
    ASSERT_TRUE(sim::register_module_resources(test_instance(), &SIM_RESOURCES).ok());
    const sim::DialogTemplate* design = sim::find_dialog_template(test_instance(), "DESIGN");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->style, 0x90C800C0u);
    // Positions and sizes are in dialog units, not pixels. They scale with the dialog's font, so
    // the font checked below is as much a part of the layout as these numbers.
    EXPECT_EQ((std::vector<int> { design->x, design->y, design->cx, design->cy }), (std::vector<int> { 40, 32, 176, 147 }));
    EXPECT_EQ(design->caption, "Tarvik Design Window");
    EXPECT_EQ(design->font_points, 8);
    EXPECT_EQ(design->font_name, "MS Sans Serif");
    struct Row {
        int id;
        const char* class_name;
        const char* text;
        int x, y, cx, cy;
        DWORD style;
    };
    // The order matters as much as the values, since row i is compared with item i. A label comes
    // directly before its edit field, so that its mnemonic (Alt+P, Alt+M) moves the focus to that
    // field.
    const Row rows[] = {
        { -1, "STATIC", "Ca&ption:", 5, 6, 37, 9, 0x50020000 },
        { 101, "EDIT", "", 45, 5, 127, 12, 0x50810000 },
        { -1, "STATIC", "Na&me:", 5, 20, 37, 9, 0x50020000 },
        { 102, "EDIT", "", 45, 20, 127, 12, 0x50810000 },
        { 1004, "BUTTON", "&Checked", 6, 36, 41, 9, 0x50010003 },
        { 1005, "BUTTON", "&Enabled", 70, 36, 41, 9, 0x50010003 },
        { 1006, "BUTTON", "&Visible", 129, 36, 41, 9, 0x50010003 },
        { 1000, "BUTTON", "Button", 5, 49, 15, 15, 0x5001000B },
        { 1001, "BUTTON", "Button", 21, 49, 15, 15, 0x5001000B },
        { 1002, "BUTTON", "Button", 37, 49, 15, 15, 0x5001000B },
        { 1003, "BUTTON", "Button", 53, 49, 15, 15, 0x5001000B },
        { 1008, "BUTTON", "&Next", 71, 50, 28, 14, 0x50010001 },
        { 1007, "BUTTON", "&Insert", 103, 50, 28, 14, 0x50010000 },
        { 1009, "BUTTON", "&Delete", 135, 50, 28, 14, 0x50010000 },
        { 1010, "LISTBOX", "", 4, 68, 164, 55, 0x50A11041 },
        { 1, "BUTTON", "&OK", 4, 125, 41, 18, 0x50010000 },
        { 2, "BUTTON", "&Cancel", 50, 125, 41, 18, 0x50010000 },
    };
    // This has to stop the test, because the loop indexes the template's items by the row count
    // and a shorter template would be read past its end.
    ASSERT_EQ(design->items.size(), std::size(rows));
    for (std::size_t i = 0; i < std::size(rows); ++i) {
        const Row& r = rows[i];
        const sim::DialogItemTemplate& item = design->items[i];
        SCOPED_TRACE("control " + std::to_string(i) + " (id " + std::to_string(r.id) + ")");
        // The cast to a signed 16-bit value makes an id of 0xFFFF compare equal to the -1 in the
        // label rows.
        EXPECT_EQ(static_cast<std::int16_t>(item.id), r.id);
        EXPECT_EQ(item.class_name, r.class_name);
        EXPECT_EQ(item.text, r.text);
        EXPECT_EQ((std::vector<int> { item.x, item.y, item.cx, item.cy }), (std::vector<int> { r.x, r.y, r.cx, r.cy }));
        EXPECT_EQ(item.style, r.style);
    }
    sim::unregister_module_resources(test_instance());
}

using DesignDialog = DesignFixture;

// Without a control's record the dialog opens empty, placed at the centre and a third down,
// with Visible and Enabled set and the focus in the caption field.
TEST_F(DesignDialog, OpensEmptyWithTheDefaults)
{
    // Esc arrives as the Cancel command. The snapshot is taken before TARVIK's procedure handles
    // it, so the state is read while the controls still exist, and 0 is the result of a cancelled
    // dialog.
    EXPECT_EQ(run_design({ Key { "Esc" } }), 0);
    ASSERT_TRUE(cancel_snapshot().has_value());
    const Snapshot& s = *cancel_snapshot();
    EXPECT_TRUE(s.lines.empty());
    EXPECT_EQ(s.selection, -1);
    // Both sides go through describe so that a failure prints readable fields. The numbers are
    // checked, enabled and visible, in that order.
    EXPECT_EQ(describe(s.fields), describe(Fields { "", "", 0, 1, 1 }));
    EXPECT_EQ(s.focus_id, IDC_CAPTION);
    // The rectangle comes from the snapshot because the window is gone by now. Both divisions are
    // integer ones: a dialog 301 wide on a screen 640 wide has its left edge at 339 / 2 = 169.
    const LONG width = s.rect.right - s.rect.left;
    const LONG height = s.rect.bottom - s.rect.top;
    EXPECT_EQ(s.rect.left, (sim::screen_width() - width) / 2);
    EXPECT_EQ(s.rect.top, (sim::screen_height() - height) / 3);
}

// The fields take what an entry holds and refuse the rest as it is typed.
TEST_F(DesignDialog, FieldsRefuseTextBeyondTheEntry)
{
    // Typing needs no click first because the focus starts in the caption field; Tab then moves it
    // to the name. 60 characters exceed both limits, 49 for the caption and 39 for the name.
    run_design({ TypeText { std::string(60, 'c') }, Key { "Tab" }, TypeText { std::string(60, 'n') }, Key { "Esc" } });
    ASSERT_TRUE(cancel_snapshot().has_value());
    EXPECT_EQ(cancel_snapshot()->fields.caption, std::string(49, 'c'));
    EXPECT_EQ(cancel_snapshot()->fields.name, std::string(39, 'n'));
    // Every keystroke rewrote the one line the typing made.
    EXPECT_EQ(cancel_snapshot()->lines, lines_of({ entry(0, std::string(49, 'c'), std::string(39, 'n')) }));
}

// Enter in the caption field presses Next, the default button, and not OK.
TEST_F(DesignDialog, EnterInTheCaptionFieldRunsNext)
{
    // The line is committed while its text is typed, and Shift+Tab brings the focus back to the
    // caption before Enter. Had Enter ended the dialog through OK, Cancel would not have come and
    // the snapshot would be empty.
    run_design({ TypeText { "File" }, Key { "Tab" }, TypeText { "mnuFile" }, Key { "Shift+Tab" }, Key { "Enter" }, Key { "Esc" } });
    ASSERT_TRUE(cancel_snapshot().has_value());
    const Snapshot& s = *cancel_snapshot();
    // Next has kept the typed line, appended a blank one at the same level, selected it and put
    // the focus back in the caption, ready for the next entry.
    EXPECT_EQ(s.lines, lines_of({ entry(0, "File", "mnuFile"), blank(0) }));
    EXPECT_EQ(s.selection, 1);
    EXPECT_EQ(s.focus_id, IDC_CAPTION);
}

// Which notification runs what: a button's command only on a click, the list box's
// selection change loads, any field change commits.
TEST_F(DesignDialog, CommandsAreRoutedByIdAndNotification)
{
    const LineEntry A = entry(0, "File", "mnuFile");
    const LineEntry B = entry(1, "Open", "mnuOpen");
    // These values differ from line A in both texts and in two of the flags, so a commit cannot be
    // mistaken for no change. Fields carry no level; in T0 the level 0 comes from the line that
    // was selected.
    const Fields typed { "Typed", "typed", 1, 1, 0 };
    const LineEntry T0 = entry(0, "Typed", "typed", 1, 1, 0);
    struct Case {
        const char* label;
        int id;
        WORD code;
        std::vector<LineEntry> after;
        int selected_after;
        LRESULT answer;
    };
    // An outcome with T0 means the command committed the fields; one with A means it did not. So
    // Insert, Delete and the arrows work on the lines as they stand and ignore the typed fields.
    // Left at level 0 and up at the top change nothing, yet answer 1 because the command was
    // handled; an answer of 0 means the notification was not taken up.
    const Case cases[] = {
        { "Next commits and moves on", IDC_NEXT, BN_CLICKED, { T0, B }, 1, 1 },
        { "Next double-clicked", IDC_NEXT, BN_DOUBLECLICKED, { A, B }, 0, 0 },
        { "Insert", IDC_INSERT, BN_CLICKED, { blank(0), A, B }, 0, 1 },
        { "Delete", IDC_DELETE, BN_CLICKED, { B }, 0, 1 },
        { "right arrow", IDC_INDENT, BN_CLICKED, { at_level(A, 1), B }, 0, 1 },
        { "right arrow double-clicked", IDC_INDENT, BN_DOUBLECLICKED, { A, B }, 0, 0 },
        { "left arrow at level 0", IDC_OUTDENT, BN_CLICKED, { A, B }, 0, 1 },
        { "down arrow", IDC_MOVEDOWN, BN_CLICKED, { B, A }, 1, 1 },
        { "up arrow at the top", IDC_MOVEUP, BN_CLICKED, { A, B }, 0, 1 },
        { "Checked commits", IDC_CHECKED, BN_CLICKED, { T0, B }, 0, 1 },
        { "Visible commits", IDC_VISIBLE, BN_CLICKED, { T0, B }, 0, 1 },
        { "a field change commits", IDC_NAME, EN_CHANGE, { T0, B }, 0, 1 },
        { "a field update does not", IDC_NAME, EN_UPDATE, { A, B }, 0, 0 },
        { "an unknown control's click", 1234, BN_CLICKED, { A, B }, 0, 0 },
        { "selection change loads, from any control", IDC_CAPTION, LBN_SELCHANGE, { A, B }, 0, 1 },
        { "a list double-click", IDC_LIST, LBN_DBLCLK, { A, B }, 0, 0 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case gets a new dialog, so no lines or selection carry over from the case before.
        with_dialog([&](HWND dialog) {
            fill(dialog, { A, B });
            select(dialog, 0);
            set_fields(dialog, typed);
            EXPECT_EQ(send_command(dialog, c.id, c.code), c.answer);
            EXPECT_EQ(lines(dialog), lines_of(c.after));
            EXPECT_EQ(selection(dialog), c.selected_after);
        });
    }
    // The selection change loads the selected line over the typed fields.
    with_dialog([&](HWND dialog) {
        fill(dialog, { A, B });
        select(dialog, 1);
        set_fields(dialog, typed);
        send_command(dialog, IDC_LIST, LBN_SELCHANGE);
        EXPECT_EQ(describe(fields(dialog)), describe(fields_of(B)));
    });
}

TEST_F(DesignDialog, NextDoesNothingOnAFreshBlankLine)
{
    with_dialog([](HWND dialog) {
        // INSERTLINE is called directly on an empty list and leaves one blank line, selected at
        // index 0. Next still answers 1 for it, but adds no second blank line, so pressing it
        // repeatedly cannot pile them up.
        TARVIK::INSERTLINE(dialog);
        const std::vector<std::string> before = lines(dialog);
        EXPECT_EQ(send_command(dialog, IDC_NEXT, BN_CLICKED), 1);
        EXPECT_EQ(lines(dialog), before);
        EXPECT_EQ(selection(dialog), 0);
    });
}

// The empty list: a change makes line 0, Next makes it and a blank line after it, and the
// commands that need a line do nothing.
TEST_F(DesignDialog, EmptyList)
{
    struct Case {
        const char* label;
        int id;
        WORD code;
        std::vector<LineEntry> after;
        int selected_after;
    };
    const LineEntry typed = entry(0, "Help", "mnuHelp", 0, 1, 1);
    // Insert leaves just a blank line, without the typed fields, because it does not commit them.
    // A selection of -1 is the list box's answer when nothing is selected.
    const Case cases[] = {
        { "a field change", IDC_CAPTION, EN_CHANGE, { typed }, 0 },
        { "a check box click", IDC_ENABLED, BN_CLICKED, { typed }, 0 },
        { "Next", IDC_NEXT, BN_CLICKED, { typed, blank(0) }, 1 },
        { "Insert", IDC_INSERT, BN_CLICKED, { blank(0) }, 0 },
        { "Delete", IDC_DELETE, BN_CLICKED, {}, -1 },
        { "left", IDC_OUTDENT, BN_CLICKED, {}, -1 },
        { "right", IDC_INDENT, BN_CLICKED, {}, -1 },
        { "up", IDC_MOVEUP, BN_CLICKED, {}, -1 },
        { "down", IDC_MOVEDOWN, BN_CLICKED, {}, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        with_dialog([&](HWND dialog) {
            set_fields(dialog, fields_of(typed));
            send_command(dialog, c.id, c.code);
            EXPECT_EQ(lines(dialog), lines_of(c.after));
            EXPECT_EQ(selection(dialog), c.selected_after);
        });
    }
}

TEST_F(DesignDialog, MenuEditorRequestMakesAHiddenDesignerWindow)
{
    TARVIK object(test_instance());
    // Just a number to recognise later, not a real control: the request records the handle for the
    // dialog to use.
    object.hctl = 0x00120034;
    EXPECT_EQ(object.INITPROPPOPUP(tarvik::PROP_ACTION), tarvik::NOT_HANDLED);
    EXPECT_EQ(object.INITPROPPOPUP(8), tarvik::NOT_HANDLED);
    // The requests for other properties must not have recorded the control; the fixture set this
    // to 0 before the test.
    EXPECT_EQ(tarvik::designer_control(), 0u);

    const sim::Accounting before = sim::accounting();
    const LONG answer = object.INITPROPPOPUP(tarvik::PROP_MENU);
    EXPECT_EQ(tarvik::designer_control(), 0x00120034u);
    ASSERT_NE(answer, 0);
    // The window travels back to the host as a 16-bit word in the low half of the answer, so the
    // high half must be zero before the word is turned into a handle again.
    EXPECT_EQ(static_cast<DWORD>(answer) >> 16, 0u);
    HWND window = window_handle_from_word(static_cast<WORD>(answer));
    ASSERT_TRUE(IsWindow(window));
    char class_name[64] = {};
    GetClassName(window, class_name, sizeof class_name);
    EXPECT_STREQ(class_name, tarvik::CLASS_TEMP_TARVIK);
    EXPECT_EQ(static_cast<DWORD>(GetWindowLong(window, GWL_STYLE)), WS_POPUP);
    EXPECT_FALSE(IsWindowVisible(window));
    // The window's extra bytes at offset 0 start out as zero.
    EXPECT_EQ(GetWindowLong(window, 0), 0);
    EXPECT_EQ(sim::accounting().windows, before.windows + 1);
    DestroyWindow(window);

    // With the next window creation made to fail, the request answers 0, and the accounting shows
    // that neither this attempt nor the window destroyed above has left anything behind.
    sim::fail_nth(sim::Resource::window, 1);
    EXPECT_EQ(object.INITPROPPOPUP(tarvik::PROP_MENU), 0);
    EXPECT_EQ(sim::accounting(), before);
}

// Shown, the designer window hides at once and opens the dialog only when its posted
// message is delivered; the host may destroy the window as soon as the dialog has ended.
TEST_F(DesignDialog, ShowingTheDesignerWindowOpensTheDialogLater)
{
    TARVIK object(test_instance());
    const sim::Accounting before = sim::accounting();
    HWND window = window_handle_from_word(static_cast<WORD>(object.INITPROPPOPUP(tarvik::PROP_MENU)));
    ASSERT_TRUE(IsWindow(window));

    // The queued Esc serves as a probe: a running dialog would consume it. While it is still
    // pending after ShowWindow, the dialog has not run; once it is gone after pumping, the dialog
    // has opened and been cancelled.
    sim::queue_action(Key { "Esc" });
    ShowWindow(window, SW_SHOW);
    EXPECT_EQ(sim::pending_actions(), 1u) << "the dialog ran inside ShowWindow";
    EXPECT_GE(sim::pump_messages(), 1);
    EXPECT_EQ(sim::pending_actions(), 0u) << "the posted message did not open the dialog";
    // The end of the dialog does not destroy the designer window; that is left to whoever asked
    // for it, here the test.
    EXPECT_TRUE(IsWindow(window));

    // A zero wparam is the hiding form of the show message. It must post nothing, or hiding the
    // window would bring the dialog up again.
    EXPECT_EQ(TARVIK::DESIGNERSHOWWINDOW(window, 0, 0), 0);
    EXPECT_EQ(sim::pump_messages(), 0) << "hiding the window opened the dialog";
    DestroyWindow(window);
    EXPECT_EQ(sim::accounting(), before) << sim::describe(sim::accounting());
}

using DesignDialogOnControl = HostedDesignFixture;

TEST_F(DesignDialogOnControl, OpensWithTheControlsMenu)
{
    // The first entry is checked and disabled, the reverse of an empty dialog's defaults, so
    // matching fields prove that the entry was loaded.
    const std::vector<LineEntry> menu { entry(0, "File", "mnuFile", 1, 0, 1), entry(1, "Open", "mnuOpen") };
    store_menu(menu);
    run_design({ Key { "Esc" } });
    ASSERT_TRUE(cancel_snapshot().has_value());
    EXPECT_EQ(cancel_snapshot()->lines, lines_of(menu));
    EXPECT_EQ(cancel_snapshot()->selection, 0);
    EXPECT_EQ(describe(cancel_snapshot()->fields), describe(fields_of(menu[0])));
}

TEST_F(DesignDialogOnControl, OpensEmptyWhenTheFirstCaptionIsEmpty)
{
    // An empty caption marks the end of a stored menu, whatever its name holds. With it in first
    // place the menu is empty, and the entry behind it must not appear.
    store_menu({ entry(0, "", "ghost"), entry(0, "After", "after") });
    run_design({ Key { "Esc" } });
    ASSERT_TRUE(cancel_snapshot().has_value());
    EXPECT_TRUE(cancel_snapshot()->lines.empty());
    EXPECT_EQ(cancel_snapshot()->selection, -1);
}

// Opening the dialog and pressing OK stores the menu it opened with, for every menu it can
// show.
TEST_F(DesignDialogOnControl, OkWithoutEditsStoresTheSameMenu)
{
    const std::string w49(49, 'W');
    // Levels 0 to `deepest`, one entry each, the deepest with a 49-character caption.
    const auto chain = [&w49](int deepest) {
        std::vector<LineEntry> menu;
        for (int level = 0; level <= deepest; ++level)
            menu.push_back(entry(level, level == deepest ? w49 : "L" + std::to_string(level), "n" + std::to_string(level)));
        return menu;
    };
    struct Case {
        const char* label;
        std::vector<LineEntry> menu;
    };
    const Case cases[] = {
        { "commas", { entry(0, "Cut, Copy, Paste", "mnuEdit"), entry(1, "a,b", "x,1,0,1", 1, 0, 0), entry(0, ",", ",,,") } },
        { "leading dashes", { entry(0, "---Hello", "h"), entry(1, "-", "sep1"), entry(2, "--x", "x"), entry(1, "------", "six") } },
        { "three dashes as a separator", { entry(0, "File", "f"), entry(0, "---", "sep"), entry(0, "Exit", "exit") } },
        { "49 characters", { entry(0, w49, "a"), entry(1, std::string(40, 'F'), "b"), entry(2, w49, "c") } },
        { "49 characters at level 14", chain(14) },
        { "level 30", chain(30) },
        { "names with spaces and commas", { entry(0, "A", " a "), entry(0, "B", "b, c"), entry(0, "C", std::string(39, 'z')) } },
        { "flags", { entry(0, "A", "a", 1, 1, 1), entry(0, "B", "b", 0, 0, 0), entry(0, "C", "c", 1, 0, 1) } },
        { "trailing blanks of captions", { entry(0, "File ", "f"), entry(1, "Open   ", "o"), entry(1, " ", "gap"), entry(0, std::string(48, 'x') + " ", "x") } },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        replace_menu(c.menu);
        form().set_changed(false);
        EXPECT_EQ(run_design({ ClickControl { "OK" } }), 1);
        EXPECT_EQ(describe(entries_of(record()->menuList)), describe(c.menu));
        EXPECT_TRUE(form().changed());
    }
}

// A level below 0 ends the run-time menu's top level before its entry. The list shows it
// at level 0 and keeps it, and OK refuses it as an invalid level rather than store 0, which
// would show the entries the menu left out. Outdent brings it to level 0.
TEST_F(DesignDialogOnControl, NegativeLevelIsKeptAndRefused)
{
    const std::vector<LineEntry> menu { entry(0, "Open", "o"), entry(-1, "Hidden", "h"), entry(0, "Quit", "q") };
    const auto shown = expect_ok_refused(menu, {}, "Invalid indention level for menu", 1);
    if (shown) {
        EXPECT_EQ(shown->lines, lines_of(menu)) << "the line keeps its level";
    }

    EXPECT_EQ(run_design({ ClickControl { "1010#1" }, ClickControl { "1000" }, ClickControl { "OK" } }), 1); // 1000: outdent
    EXPECT_EQ(describe(entries_of(record()->menuList)), describe(std::vector<LineEntry> { menu[0], at_level(menu[1], 0), menu[2] }));
}

// The run-time menu takes any non-zero flag as set; the dialog shows such a flag set and
// OK without edits stores it as 1, so that the entry does what it did.
TEST_F(DesignDialogOnControl, StoredFlagsOtherThanZeroOrOneKeepTheirMeaning)
{
    // The values are chosen to catch a narrowing conversion: 256 has a low byte of zero and -32768
    // has nothing but the top bit set, yet both count as set. The zeros must stay zero.
    store_menu({ entry(0, "A", "a", 2, -1, 2), entry(0, "B", "b", 256, 0, -32768), entry(0, "C", "c", 0, 0, 0) });
    run_design({ Key { "Esc" } });
    ASSERT_TRUE(cancel_snapshot().has_value());
    EXPECT_EQ(describe(cancel_snapshot()->fields), describe(fields_of(entry(0, "A", "a", 1, 1, 1))));
    // The first run was cancelled, so the record still holds the raw flags and this run starts
    // from them as well.
    EXPECT_EQ(run_design({ ClickControl { "OK" } }), 1);
    EXPECT_EQ(describe(entries_of(record()->menuList)),
        describe(std::vector<LineEntry> { entry(0, "A", "a", 1, 1, 1), entry(0, "B", "b", 1, 0, 1), entry(0, "C", "c", 0, 0, 0) }));
}

TEST_F(DesignDialogOnControl, OkOnAnEmptyListStoresAnEmptyMenu)
{
    store_menu({ entry(0, "Gone", "gone") });
    const HGLOBAL old = record()->menuList;
    const int blocks = sim::accounting().heap_blocks;
    // The only line is selected when the dialog opens, so Delete empties the list before OK.
    EXPECT_EQ(run_design({ ClickControl { "Delete" }, ClickControl { "OK" } }), 1);
    const HGLOBAL stored = record()->menuList;
    ASSERT_NE(stored, 0u);
    EXPECT_NE(stored, old);
    EXPECT_EQ(GlobalSize(old), 0u) << "the old list was not freed";
    // An empty menu is still a block, with room for a single entry whose empty caption ends it.
    // The handle is therefore not zero, and the block count stays level: one allocated, one freed.
    EXPECT_EQ(GlobalSize(stored), sizeof(MenuItem));
    EXPECT_TRUE(entries_of(stored).empty());
    EXPECT_EQ(sim::accounting().heap_blocks, blocks);
    EXPECT_TRUE(form().changed());
}

// A blank line ends the menu. Blank lines at the end are dropped; a blank line with entries
// behind it would lose them, so OK refuses it: a message naming the line, the line selected,
// the dialog open and the control's menu as it was.
TEST_F(DesignDialogOnControl, BlankLineBeforeEntriesIsRefused)
{
    struct Case {
        const char* label;
        std::vector<LineEntry> menu;
        std::vector<sim::Action> edits;
        int blank; // the line OK names, -1 when OK stores the menu
    };
    const Case cases[] = {
        { "an inserted line left blank", { entry(0, "One", "one"), entry(0, "Two", "two") }, { ClickControl { "Next" }, ClickControl { "Insert" } }, 1 },
        { "a caption cleared", { entry(0, "A", "a"), entry(1, "B", "b"), entry(0, "C", "c") }, { ClickControl { "1010#1" }, Key { "Alt+P" }, Key { "Delete" } }, 1 },
        { "the first of two blank lines is named", { entry(0, "A", "a"), entry(0, "B", "b") }, { ClickControl { "Insert" }, ClickControl { "Insert" } }, 0 },
        { "blank lines at the end", { entry(0, "A", "a"), entry(1, "B", "b") }, { ClickControl { "1010#1" }, ClickControl { "Next" }, ClickControl { "Insert" } }, -1 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.blank >= 0) {
            const auto shown = expect_ok_refused(c.menu, c.edits, "Line " + std::to_string(c.blank + 1) + " has no caption, but menu items follow it", c.blank);
            if (shown) {
                EXPECT_EQ(shown->fields.caption, "") << "the blank line is loaded";
            }
            continue;
        }
        replace_menu(c.menu);
        std::vector<sim::Action> script = c.edits;
        script.push_back(ClickControl { "OK" });
        sim::clear_message_boxes();
        EXPECT_EQ(run_design(script), 1);
        EXPECT_TRUE(sim::message_boxes().empty());
        EXPECT_EQ(describe(entries_of(record()->menuList)), describe(c.menu));
        EXPECT_EQ(GlobalSize(record()->menuList), (c.menu.size() + 1) * sizeof(MenuItem)) << "a blank line took a record";
    }
}

TEST_F(DesignDialogOnControl, CancelLeavesTheControlAlone)
{
    const std::vector<LineEntry> menu { entry(0, "File", "mnuFile"), entry(1, "Open", "mnuOpen") };
    store_menu(menu);
    // The copy includes the list's handle, so the byte comparison below shows that the same block
    // is still attached. It cannot see into the block, which is why the entries are compared
    // separately.
    const tarvik::ControlData before = *record();
    const int blocks = sim::accounting().heap_blocks;
    // Typing and Delete both take effect in the list box at once; the stored menu is out of their
    // reach until OK.
    EXPECT_EQ(run_design({ TypeText { "Changed" }, ClickControl { "Delete" }, ClickControl { "Cancel" } }), 0);
    EXPECT_EQ(std::memcmp(record(), &before, sizeof before), 0);
    EXPECT_EQ(describe(entries_of(record()->menuList)), describe(menu));
    EXPECT_FALSE(form().changed());
    EXPECT_EQ(sim::accounting().heap_blocks, blocks);
}

// An invalid menu keeps the dialog open: each OK shows the message again, and the control
// keeps its list until Cancel.
TEST_F(DesignDialogOnControl, InvalidMenuKeepsTheDialogOpen)
{
    // Two entries with the same name are enough to make the menu invalid.
    store_menu({ entry(0, "File", "dup"), entry(0, "Edit", "dup") });
    const tarvik::ControlData before = *record();
    const int blocks = sim::accounting().heap_blocks;
    sim::clear_message_boxes();
    // Each OK must be followed by an answer, because the message box waits for one before the
    // script can go on. The final Esc gives the result 0.
    EXPECT_EQ(run_design({ ClickControl { "OK" }, sim::AnswerMessageBox { IDOK }, ClickControl { "OK" },
                  sim::AnswerMessageBox { IDOK }, Key { "Esc" } }),
        0);
    const auto& shown = sim::message_boxes();
    ASSERT_EQ(shown.size(), 2u);
    EXPECT_EQ(shown[0].text, "All menu items must have unique names");
    EXPECT_EQ(shown[1].text, "All menu items must have unique names");
    EXPECT_EQ(std::memcmp(record(), &before, sizeof before), 0);
    EXPECT_FALSE(form().changed());
    EXPECT_EQ(sim::accounting().heap_blocks, blocks) << "a refused candidate list was not freed";
}

// Lines in the plain format alone, as another tool might put them into the list: no tail
// behind the flags. Loading and OK read them by the line format: the level from the leading
// dashes, the caption from the display text after the prefix, the name up to the flags.
TEST_F(DesignDialogOnControl, PlainLinesFollowTheLineFormat)
{
    // "%-90.90s ,%s,%d,%d,%d" alone: the display text cut or padded to 90 columns.
    const auto plain = [](const std::string& display, const std::string& rest) {
        std::string shown = display.substr(0, 90);
        return shown + std::string(90 - shown.size(), ' ') + " ," + rest;
    };
    const std::string w49(49, 'W');
    struct Case {
        const char* label;
        std::string line;
        LineEntry read;
    };
    const Case cases[] = {
        { "level from the dashes", plain("------Save As", "mnuSaveAs,0,1,1"), entry(2, "Save As", "mnuSaveAs") },
        { "one or two dashes stay in the caption", plain("-------", "sep,0,1,1"), entry(2, "-", "sep") },
        { "three leading dashes are a level", plain("---Hello", "h,0,1,1"), entry(1, "Hello", "h") },
        { "a caption of exactly three dashes is a level", plain("------", "sep,0,1,1"), entry(2, "", "sep") },
        { "comma in the caption", plain("Cut, Paste", "cut,1,0,1"), entry(0, "Cut, Paste", "cut", 1, 0, 1) },
        { "comma in the name", plain("A", "a,b,1,1,0"), entry(0, "A", "a,b", 1, 1, 0) },
        { "49 characters", plain(w49, "w,0,1,1"), entry(0, w49, "w") },
        { "the display text's 90 columns cut the caption", plain(std::string(42, '-') + w49, "w,0,1,1"), entry(14, w49.substr(0, 48), "w") },
        { "level 29 keeps three characters", plain(std::string(87, '-') + "Hello", "h,1,0,0"), entry(29, "Hel", "h", 1, 0, 0) },
        { "90 dashes are level 30 with no caption", plain(std::string(90, '-'), "d,0,1,1"), entry(30, "", "d") },
        { "trailing spaces: the caption's go, the name's stay", plain("File  ", " f ,0,1,1"), entry(0, "File", " f ") },
        { "a flag is set when it begins with 1", plain("A", "a,10,2,-1"), entry(0, "A", "a", 1, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        with_dialog([&](HWND dialog) {
            SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(c.line.c_str()));
            select(dialog, 0);
            TARVIK::LOADFIELDS(dialog);
            EXPECT_EQ(describe(fields(dialog)), describe(fields_of(c.read)));
            const HGLOBAL built = TARVIK::BUILDLIST(dialog);
            ASSERT_NE(built, 0u);
            const tarvik::MenuItem& item = tarvik::menu_list(built)[0];
            if (c.read.caption[0] == '\0')
                EXPECT_EQ(GlobalSize(built), sizeof(MenuItem)) << "a line without a caption made an entry";
            else
                EXPECT_EQ(describe(entry(item.indention, item.caption, item.name, item.checked, item.enabled, item.visible)), describe(c.read));
            GlobalFree(built);
        });
    }
}

// A block holds 667 entries. Lines behind the first blank one are never part of the menu,
// so they do not count; a list that really holds more entries is refused with a message,
// its first entry past the limit selected, and the dialog stays open.
TEST_F(DesignDialogOnControl, OkCountsOnlyTheEntriesTheMenuHolds)
{
    std::vector<LineEntry> full;
    for (int i = 0; i < tarvik::MAX_MENU_ITEMS; ++i)
        full.push_back(entry(0, "E" + std::to_string(i), "n" + std::to_string(i)));
    const auto add_line = [](const LineEntry& e) {
        return sim::Observe { "add a line", [e] { fill(sim::open_dialog(), { e }); } };
    };
    const auto select_last = sim::Observe { "select the last line", [] {
                                               select(sim::open_dialog(), static_cast<int>(lines(sim::open_dialog()).size()) - 1);
                                               TARVIK::LOADFIELDS(sim::open_dialog());
                                           } };
    struct Case {
        const char* label;
        std::vector<sim::Action> edits;
        std::size_t stored; // entries stored by OK; 0 with `refused`
        bool refused;
    };
    const Case cases[] = {
        { "667 entries and the blank line Next appends", { select_last, ClickControl { "Next" } }, 667, false },
        { "667 entries and two blank lines at the end", { select_last, ClickControl { "Next" }, ClickControl { "Insert" } }, 667, false },
        { "668 entries", { add_line(entry(0, "Extra", "extra")) }, 0, true },
        { "668 entries and a trailing blank line", { add_line(entry(0, "Extra", "extra")), add_line(blank(0)) }, 0, true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        if (c.refused) {
            const auto shown = expect_ok_refused(full, c.edits, "A menu can have at most 667 items", tarvik::MAX_MENU_ITEMS);
            if (shown) {
                EXPECT_EQ(shown->fields.name, "extra") << "the first entry past the limit is loaded";
            }
            continue;
        }
        replace_menu(full);
        std::vector<sim::Action> script = c.edits;
        script.push_back(ClickControl { "OK" });
        sim::clear_message_boxes();
        EXPECT_EQ(run_design(script), 1);
        EXPECT_EQ(entries_of(record()->menuList).size(), c.stored);
        EXPECT_TRUE(sim::message_boxes().empty());
    }
}

// OK that cannot build the list, or no longer reaches the control, stores nothing, leaves
// nothing behind and keeps the dialog open. A blank line at the end leaves records over, and
// the entries move to a block of their size: the memory for that one can fail too.
TEST_F(DesignDialogOnControl, OkThatCannotStoreKeepsTheDialogOpen)
{
    struct Case {
        const char* label;
        std::function<void()> fault;
        bool trailing_blank; // Next has appended a blank line
    };
    const Case cases[] = {
        { "no memory for the list", [] { sim::fail_nth(sim::Resource::heap, 1); }, false },
        { "no memory for the block of the entries alone", [] { sim::fail_nth(sim::Resource::heap, 2); }, true },
        { "the control is gone", [] { tarvik::set_designer_control(0xDEAD0001); }, false },
    };
    store_menu({ entry(0, "File", "mnuFile") });
    const tarvik::ControlData before = *record();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        tarvik::set_designer_control(hctl());
        const int blocks = sim::accounting().heap_blocks;
        std::vector<sim::Action> script = { TypeText { "Edited" } };
        std::vector<LineEntry> shown = { entry(0, "Edited", "mnuFile") };
        if (c.trailing_blank) {
            script.push_back(ClickControl { "Next" });
            shown.push_back(blank(0));
        }
        script.insert(script.end(), { sim::Observe { c.label, c.fault }, ClickControl { "OK" }, Key { "Esc" } });
        EXPECT_EQ(run_design(script), 0);
        ASSERT_TRUE(cancel_snapshot().has_value()) << "OK ended the dialog";
        EXPECT_EQ(cancel_snapshot()->lines, lines_of(shown));
        EXPECT_EQ(std::memcmp(record(), &before, sizeof before), 0);
        EXPECT_FALSE(form().changed());
        EXPECT_EQ(sim::accounting().heap_blocks, blocks);
        sim::fail_nth(sim::Resource::heap, 0);
    }
}

} // namespace
} // namespace designer_test
