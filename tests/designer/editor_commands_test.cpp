// The editing commands on the dialog's lines: the lines, the selection and the fields after
// each command, from a known start.
#include "tests/designer/design_fixture.h"

namespace designer_test {
namespace {

// Runs the dialog's editing commands and checks what they leave in the list and the fields. A
// table drives most of it: a row's lines go into the list, its selection is set, the fields get
// values found in none of those lines, run_command carries out one command, and the outcome is
// compared with the row's expectation. The remaining tests take single rules further: repeated
// level changes, texts of full length, the condition for advancing, and the notifications raised
// while the fields load.
enum class Command { commit,
    next,
    insert,
    remove,
    outdent,
    indent,
    up,
    down };

// Lets a table row hold a command as plain data. Up and down share MOVELINE, where 1 moves the
// line towards the top and 0 towards the bottom. A new Command value needs its own case here, or
// its rows would run nothing.
void run_command(Command command, HWND dialog)
{
    switch (command) {
    case Command::commit: TARVIK::COMMITFIELDS(dialog); break;
    case Command::next: TARVIK::NEXTLINE(dialog); break;
    case Command::insert: TARVIK::INSERTLINE(dialog); break;
    case Command::remove: TARVIK::DELETELINE(dialog); break;
    case Command::outdent: TARVIK::OUTDENTLINE(dialog); break;
    case Command::indent: TARVIK::INDENTLINE(dialog); break;
    case Command::up: TARVIK::MOVELINE(dialog, 1); break;
    case Command::down: TARVIK::MOVELINE(dialog, 0); break;
    }
}

// What the fields show after the command.
enum class FieldsAfter {
    kept, // as they were before it (the poison)
    loaded, // the selected line's entry
    blank_checks, // texts kept, check boxes those of a blank line
};

// Written into the fields before each command. The flags 1, 0, 0 differ in all three places from a
// blank line's 0, 1, 1, and the texts occur in no starting line, so a command that reloads or
// resets the fields cannot leave the same values by chance.
const Fields POISON { "Poison caption", "poisonName", 1, 0, 0 };

const LineEntry A = entry(0, "File", "mnuFile");
const LineEntry B = entry(1, "Open", "mnuOpen", 1, 0, 1);
const LineEntry C = entry(1, "Save, As", "mnuSave", 0, 0, 1);
// The caption's own three dashes look like one more level: at level 2 the display shows nine
// dashes before Deep.
const LineEntry D = entry(2, "---Deep", "mnuDeep", 1, 1, 0);
LineEntry poison_at(int level) { return entry(level, POISON.caption, POISON.name, POISON.checked, POISON.enabled, POISON.visible); }

// In a row, -1 for selected or selected_after means no selection; other values are line indexes
// from 0. A row with FieldsAfter::loaded needs a selected_after that is an index into after,
// because the expected fields are taken from that line and at() throws for -1.
struct CommandCase {
    const char* label;
    std::vector<LineEntry> before;
    int selected;
    Command command;
    std::vector<LineEntry> after;
    int selected_after;
    FieldsAfter fields;
};

using DesignCommands = DesignFixture;

TEST_F(DesignCommands, LinesSelectionAndFieldsAfterEachCommand)
{
    // At level 13 the 39 dashes and 49 characters take 88 of the 90 display columns. After an
    // indent 42 + 49 = 91, so the display drops the last character and the line has to keep it
    // elsewhere.
    const LineEntry wide = entry(13, std::string(49, 'W'), "w");
    const LineEntry deepest = entry(30, "Bottom", "b");
    // A stored menu can hold levels the list shows at 30, its deepest.
    const LineEntry beyond = entry(33, "Beyond", "y", 1, 0, 1);
    // And levels below 0, which it shows at 0.
    const LineEntry below = entry(-2, "Below", "z", 0, 1, 0);
    // Outdent brings 31, 33 and 32767 alike to 30, not 29; indent counts from the shown 0, so -2
    // becomes 1. New lines take their neighbour's level held to 0 to 30, while commit keeps 33 or
    // -2 as stored.
    const CommandCase cases[] = {
        { "commit rewrites the selected line at its level", { A, B, C }, 1, Command::commit, { A, poison_at(1), C }, 1, FieldsAfter::kept },
        { "commit on the last line", { A, B, C }, 2, Command::commit, { A, B, poison_at(1) }, 2, FieldsAfter::kept },
        { "commit with no selection appends at level 0", { A, D }, -1, Command::commit, { A, D, poison_at(0) }, 2, FieldsAfter::kept },
        { "commit on an empty list makes line 0", {}, -1, Command::commit, { poison_at(0) }, 0, FieldsAfter::kept },
        { "next to an existing line loads it", { A, B, C }, 0, Command::next, { A, B, C }, 1, FieldsAfter::loaded },
        { "next from the last line appends a blank line at its level", { A, B, D }, 2, Command::next, { A, B, D, blank(2) }, 3, FieldsAfter::blank_checks },
        { "insert before a middle line at its level", { A, B, C }, 2, Command::insert, { A, B, blank(1), C }, 2, FieldsAfter::loaded },
        { "insert on the first line", { B, A }, 0, Command::insert, { blank(1), B, A }, 0, FieldsAfter::loaded },
        { "insert with no selection appends at level 0", { A, D }, -1, Command::insert, { A, D, blank(0) }, 2, FieldsAfter::loaded },
        { "insert on an empty list", {}, -1, Command::insert, { blank(0) }, 0, FieldsAfter::loaded },
        { "delete a middle line selects the one that followed", { A, B, C }, 1, Command::remove, { A, C }, 1, FieldsAfter::loaded },
        { "delete the last line selects the new last", { A, B, C }, 2, Command::remove, { A, B }, 1, FieldsAfter::loaded },
        { "delete the only line empties the list", { A }, 0, Command::remove, {}, -1, FieldsAfter::kept },
        { "delete with no selection", { A, B }, -1, Command::remove, { A, B }, -1, FieldsAfter::kept },
        { "outdent", { A, B, D }, 2, Command::outdent, { A, B, at_level(D, 1) }, 2, FieldsAfter::kept },
        { "outdent a middle line", { A, B, C }, 1, Command::outdent, { A, at_level(B, 0), C }, 1, FieldsAfter::kept },
        { "outdent at level 0", { A, B }, 0, Command::outdent, { A, B }, 0, FieldsAfter::kept },
        { "outdent with no selection", { A, B }, -1, Command::outdent, { A, B }, -1, FieldsAfter::kept },
        { "indent", { A, B }, 1, Command::indent, { A, at_level(B, 2) }, 1, FieldsAfter::kept },
        { "indent keeps a caption wider than the display", { A, wide }, 1, Command::indent, { A, at_level(wide, 14) }, 1, FieldsAfter::kept },
        { "indent at level 30 leaves the line", { A, deepest }, 1, Command::indent, { A, deepest }, 1, FieldsAfter::kept },
        { "indent with no selection", { A }, -1, Command::indent, { A }, -1, FieldsAfter::kept },
        { "outdent beyond level 30 goes to 30", { A, beyond }, 1, Command::outdent, { A, at_level(beyond, 30) }, 1, FieldsAfter::kept },
        { "outdent from level 31", { A, at_level(beyond, 31) }, 1, Command::outdent, { A, at_level(beyond, 30) }, 1, FieldsAfter::kept },
        { "outdent from level 32767", { A, at_level(beyond, 32767) }, 1, Command::outdent, { A, at_level(beyond, 30) }, 1, FieldsAfter::kept },
        { "indent beyond level 30 leaves the line", { A, beyond }, 1, Command::indent, { A, beyond }, 1, FieldsAfter::kept },
        { "next after a line beyond level 30 appends at 30", { A, beyond }, 1, Command::next, { A, beyond, blank(30) }, 2, FieldsAfter::blank_checks },
        { "insert before a line beyond level 30 at 30", { A, beyond }, 1, Command::insert, { A, blank(30), beyond }, 1, FieldsAfter::loaded },
        { "commit keeps a level beyond 30", { A, beyond }, 1, Command::commit, { A, poison_at(33) }, 1, FieldsAfter::kept },
        { "outdent below level 0 goes to 0", { A, below }, 1, Command::outdent, { A, at_level(below, 0) }, 1, FieldsAfter::kept },
        { "indent below level 0 goes to 1", { A, below }, 1, Command::indent, { A, at_level(below, 1) }, 1, FieldsAfter::kept },
        { "commit keeps a level below 0", { A, below }, 1, Command::commit, { A, poison_at(-2) }, 1, FieldsAfter::kept },
        { "next after a line below level 0 appends at 0", { A, below }, 1, Command::next, { A, below, blank(0) }, 2, FieldsAfter::blank_checks },
        { "up", { A, B, C }, 2, Command::up, { A, C, B }, 1, FieldsAfter::kept },
        { "up at the first line", { A, B }, 0, Command::up, { A, B }, 0, FieldsAfter::kept },
        { "up with no selection", { A, B }, -1, Command::up, { A, B }, -1, FieldsAfter::kept },
        { "down", { A, B, C }, 0, Command::down, { B, A, C }, 1, FieldsAfter::kept },
        { "down from the line before the last", { A, B, C }, 1, Command::down, { A, C, B }, 2, FieldsAfter::kept },
        { "down at the last line", { A, B }, 1, Command::down, { A, B }, 1, FieldsAfter::kept },
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.label);
        with_dialog([&](HWND dialog) {
            fill(dialog, c.before);
            select(dialog, c.selected);
            // The poison goes in last, so that it is what the command finds, whatever the fields
            // held after the list was filled and the selection set.
            set_fields(dialog, POISON);
            run_command(c.command, dialog);

            EXPECT_EQ(lines(dialog), lines_of(c.after));
            EXPECT_EQ(selection(dialog), c.selected_after);
            Fields expected = POISON;
            if (c.fields == FieldsAfter::loaded)
                expected = fields_of(c.after.at(static_cast<std::size_t>(c.selected_after)));
            if (c.fields == FieldsAfter::blank_checks)
                expected = { POISON.caption, POISON.name, 0, 1, 1 };
            EXPECT_EQ(describe(fields(dialog)), describe(expected));
        });
    }
}

// Outdent and indent move the level only: a caption that begins with dashes keeps them, and a
// caption cut in the display comes back whole on the way out.
TEST_F(DesignCommands, LevelChangesKeepTheCaption)
{
    with_dialog([](HWND dialog) {
        // Shown as ------x, which by its dashes alone would be level 2 with the caption x.
        const LineEntry dashes = entry(1, "---x", "d");
        fill(dialog, { dashes });
        select(dialog, 0);
        TARVIK::OUTDENTLINE(dialog);
        EXPECT_EQ(lines(dialog), lines_of({ at_level(dashes, 0) }));
        // Already at level 0: the dashes still in the display belong to the caption, and a second
        // outdent must not eat them.
        TARVIK::OUTDENTLINE(dialog);
        EXPECT_EQ(lines(dialog), lines_of({ at_level(dashes, 0) }));
        // Thirty steps reach level 30, whose 90 dashes fill the display and hide the caption; the
        // 31st must change nothing.
        for (int i = 0; i < 31; ++i)
            TARVIK::INDENTLINE(dialog);
        EXPECT_EQ(lines(dialog), lines_of({ at_level(dashes, 30) }));
        for (int i = 0; i < 30; ++i)
            TARVIK::OUTDENTLINE(dialog);
        EXPECT_EQ(lines(dialog), lines_of({ at_level(dashes, 0) }));
    });
}

// The fields reach the line whole: a 49-character caption and a 39-character name.
TEST_F(DesignCommands, CommitTakesTheFieldsWhole)
{
    with_dialog([](HWND dialog) {
        fill(dialog, { entry(3, "x", "y") });
        select(dialog, 0);
        // The starting line holds one character in each text, so both have to grow on commit. The
        // level 3 comes from the line, as the fields have none.
        const Fields wide { std::string(49, 'c'), std::string(39, 'n'), 0, 1, 0 };
        set_fields(dialog, wide);
        TARVIK::COMMITFIELDS(dialog);
        EXPECT_EQ(lines(dialog), lines_of({ entry(3, wide.caption, wide.name, 0, 1, 0) }));
    });
}

TEST_F(DesignCommands, NextNeedsACaptionAndANameNotBeginningWithASpace)
{
    struct Case {
        const char* caption;
        const char* name;
        int can_advance;
    };
    // The space rule looks at the first character: "F ile" and "mnu File " pass with spaces
    // further on, while a name of one space fails like an empty one.
    const Case cases[] = {
        { "File", "mnuFile", 1 },
        { "", "mnuFile", 0 },
        { "File", "", 0 },
        { " File", "mnuFile", 0 },
        { "File", " ", 0 },
        { "File", " mnu", 0 },
        { "F ile", "mnu File ", 1 },
        { "-", "x", 1 },
    };
    for (const Case& c : cases) {
        with_dialog([&](HWND dialog) {
            set_fields(dialog, { c.caption, c.name, 0, 1, 1 });
            EXPECT_EQ(TARVIK::CANADVANCE(dialog), c.can_advance) << "caption \"" << c.caption << "\" name \"" << c.name << "\"";
        });
    }
}

// Loading a line into the fields raises change notifications; they rewrite nothing.
TEST_F(DesignCommands, LoadingTheFieldsRewritesNoLine)
{
    // The test's own procedure stands between the dialog and DLGPROC, so messages raised while the
    // fields load still reach the real handler. The lambda captures nothing, which lets it convert
    // to a plain function pointer; the menu is therefore built inside it.
    const int result = DialogBoxParam(
        test_instance(), "DESIGN", nullptr,
        [](HWND dialog, UINT message, WPARAM wparam, LPARAM lparam) -> LRESULT {
            const LRESULT answer = TARVIK::DLGPROC(dialog, message, wparam, lparam);
            if (message != WM_INITDIALOG)
                return answer;
            // The two lines differ in both texts and all flags, so a mix of one line's fields with
            // the other's would show. The spaces at the end of the second caption would be lost by
            // a rewrite that trims them.
            const std::vector<LineEntry> menu { entry(0, "File", "mnuFile", 1, 0, 0), entry(1, "Open  ", "mnuOpen", 0, 1, 1) };
            fill(dialog, menu);
            const std::vector<std::string> before = lines(dialog);
            select(dialog, 1);
            TARVIK::LOADFIELDS(dialog);
            select(dialog, 0);
            send_command(dialog, IDC_LIST, LBN_SELCHANGE);
            EXPECT_EQ(lines(dialog), before);
            EXPECT_EQ(describe(fields(dialog)), describe(fields_of(menu[0])));
            EndDialog(dialog, 7);
            return answer;
        },
        0);
    // DialogBoxParam hands back the 7 given to EndDialog, which shows that the checks in the
    // procedure ran; a dialog that could not be created would return 0 or -1.
    EXPECT_EQ(result, 7);
}

} // namespace
} // namespace designer_test
