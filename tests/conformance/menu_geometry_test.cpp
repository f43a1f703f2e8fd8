// Menu rectangles on both backends, compared with the platform's own (platform_record.h):
// menus of captions narrow, wide, tabbed and prefixed, with a lone '&' at the end, with a
// tab whose left or right part is empty, of separators only, checked and with submenus, shown at
// every edge of the screen with each alignment, and cascades opened there by the keyboard.
#include <string>
#include <utility>
#include <vector>

#include "tests/conformance/conformance_fixture.h"
#include "tests/conformance/platform_record.h"

namespace conformance {
namespace {

using win16::UINT;

// One menu entry, nesting its own kind so that a whole menu tree can be written as a braced table.
// The constructor is deliberately usable without naming the type: { "i" } becomes a plain string
// entry, and marking it explicit would stop the tables below from compiling.
struct Item {
    Item(std::string text, UINT item_flags = win16::MF_STRING, std::vector<Item> items = {})
        : caption(std::move(text))
        , flags(item_flags)
        , submenu(std::move(items))
    {
    }
    std::string caption; // "-" is a separator
    // Decides how build() appends the entry; the caption is not consulted, so a "-" needs
    // MF_SEPARATOR as well to become a separator.
    UINT flags;
    // Read by build() only when flags has MF_POPUP.
    std::vector<Item> submenu; // a popup item's items
};

// Captions that exercise the width rules.
const std::vector<Item> kNarrow = { { "i" }, { "ii" } };
const std::vector<Item> kWide = { { "Short" }, { "WWWWWWWWWWWWWWWWWWWWWWWWWWWWWW wide" } };
// The longest left part has no tab, while the widest right part stands in another row.
const std::vector<Item> kTabbed = {
    { "&Open\tCtrl+O" },
    { "Save &As...\tCtrl+Shift+S" },
    { "A long caption without a tab" },
    { "X\tF1" },
};
// The widest left part and the widest right part come from different rows, so no single caption
// gives the menu's width.
const std::vector<Item> kRightPartWins = { { "Undo\tCtrl+Alt+Shift+Backspace" }, { "Redo the last undone change\tY" } };
// "&&" is a literal ampersand and a single '&' marks the next letter, so "&&&Double" reads as
// "&Double" with D as its mnemonic. The last but one caption marks each of its letters.
const std::vector<Item> kPrefixed = { { "Salt && Pepper" }, { "&&&Double" }, { "Trailing &" }, { "&W&i&d&e" }, { "&" } };
const std::vector<Item> kMarked = {
    { "Checked", win16::MF_CHECKED },
    { "Grayed", win16::MF_GRAYED },
    { "-", win16::MF_SEPARATOR },
    { "More", win16::MF_POPUP, { { "Sub one" }, { "Sub two\tCtrl+2" } } },
};
// A lone '&' at a caption's end, in menus of one caption each.
const std::vector<Item> kTrailing = { { "Trailing &" } };
const std::vector<Item> kTrailingPlain = { { "Trailing" } };
// The pair is an escaped ampersand, the counterpart to the unpaired one in kTrailing.
const std::vector<Item> kTrailingDouble = { { "Trailing &&" } };
const std::vector<Item> kTrailingAfterMnemonic = { { "&Trailing &" } };
const std::vector<Item> kLoneAmpersand = { { "&" } };
const std::vector<Item> kTrailingBeforeTab = { { "Trailing &\tF1" } };
const std::vector<Item> kTrailingAfterTab = { { "Trailing\tF1 &" } };
// Tabs with an empty part, alone and beside captions whose parts are not empty.
const std::vector<Item> kEmptyRight = { { "Open\t" } };
const std::vector<Item> kEmptyLeft = { { "\tCtrl+O" } };
// Both parts are empty here, leaving only what the tab itself contributes.
const std::vector<Item> kTabOnly = { { "\t" } };
const std::vector<Item> kEmptyRightBesideTabbed = { { "Open\t" }, { "Save\tCtrl+S" } };
const std::vector<Item> kEmptyLeftBesideTabbed = { { "\tCtrl+O" }, { "Save\tCtrl+S" } };
// The wider caption has no tab, so the only tab in this menu is one with nothing after it.
const std::vector<Item> kEmptyRightBesideWide = { { "Open\t" }, { "A long caption without a tab" } };
const std::vector<Item> kTwoEmptyRights = { { "Open\t" }, { "Save\t" } };
// Separators alone, and beside a narrow entry.
const std::vector<Item> kSeparator = { { "-", win16::MF_SEPARATOR } };
// With no caption in the menu, nothing but the separators can determine its size.
const std::vector<Item> kSeparators = { { "-", win16::MF_SEPARATOR }, { "-", win16::MF_SEPARATOR } };
const std::vector<Item> kSeparatorAndNarrow = { { "-", win16::MF_SEPARATOR }, { "i" } };
const std::vector<Item> kWiderThanTheScreen = { { std::string(70, 'W') }, { "x" } };

// A top menu whose last entry opens a submenu of the given captions.
std::vector<Item> cascade_of(const std::vector<Item>& sub) { return { { "One" }, { "-", win16::MF_SEPARATOR }, { "Cascade", win16::MF_POPUP, sub } }; }

// Builds the menu depth first: a popup entry's submenu is complete before its handle is appended
// to the parent. The parent then owns it, so the caller destroys only the returned top menu.
// Ordinary entries share the id 100, which is enough because the test dismisses its menus without
// choosing a command.
win16::HMENU build(const std::vector<Item>& items)
{
    win16::HMENU menu = win16::CreatePopupMenu();
    for (const Item& item : items) {
        if (item.flags & win16::MF_SEPARATOR)
            win16::AppendMenu(menu, win16::MF_SEPARATOR, 0, nullptr);
        else if (item.flags & win16::MF_POPUP)
            win16::AppendMenu(menu, item.flags, reinterpret_cast<win16::UINT_PTR>(build(item.submenu)), item.caption.c_str());
        else
            win16::AppendMenu(menu, item.flags, 100, item.caption.c_str());
    }
    return menu;
}

// Gives left,top,right,bottom without spaces, so { 100, 90, 180, 150 } becomes "100,90,180,150".
// The text goes into the recorded lines, so a change of format changes what is compared.
std::string rect_text(const win16::RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

// One menu to show and where to show it; each becomes one line of the record.
struct Showing {
    const char* label;
    // Not owned: points at one of the tables above, which live as long as the program.
    const std::vector<Item>* items;
    // The anchor handed to TrackPopupMenu. The alignment in flags decides which part of the menu
    // lies there: with x = 320, TPM_LEFTALIGN puts the left edge at 320, TPM_CENTERALIGN the
    // middle and TPM_RIGHTALIGN the right edge, before any shift to fit the screen.
    int x;
    int y;
    UINT flags;
    // Relies on the submenu's parent being the last entry, as cascade_of() arranges.
    bool open_cascade; // End, then Right: the last entry's submenu opens
};

// These copy their submenu tables while being initialised, so they must stay below kNarrow,
// kTabbed and kWide in this file: objects at namespace scope are initialised in order of
// definition.
const std::vector<Item> kCascadeNarrow = cascade_of(kNarrow);
const std::vector<Item> kCascadeTabbed = cascade_of(kTabbed);
const std::vector<Item> kCascadeWide = cascade_of(kWide);

// The order here is the order of the recorded lines, and the labels are part of them, so
// reordering or renaming an entry alters the output. Captions vary first at fixed positions, then
// alignment and screen edge vary with kTabbed, and the cascades come last.
const Showing kShowings[] = {
    { "narrow", &kNarrow, 200, 100, win16::TPM_LEFTALIGN, false },
    { "wide", &kWide, 100, 100, win16::TPM_LEFTALIGN, false },
    { "tabbed", &kTabbed, 100, 100, win16::TPM_LEFTALIGN, false },
    { "the right part is the widest", &kRightPartWins, 100, 100, win16::TPM_LEFTALIGN, false },
    { "prefixed", &kPrefixed, 100, 100, win16::TPM_LEFTALIGN, false },
    { "checked, grayed, separator, submenu", &kMarked, 100, 100, win16::TPM_LEFTALIGN, false },
    { "wider than the screen", &kWiderThanTheScreen, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a lone & at the end", &kTrailing, 100, 100, win16::TPM_LEFTALIGN, false },
    { "the same caption without it", &kTrailingPlain, 100, 100, win16::TPM_LEFTALIGN, false },
    { "&& at the end", &kTrailingDouble, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a lone & at the end after a mnemonic", &kTrailingAfterMnemonic, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a lone &", &kLoneAmpersand, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a lone & before the tab", &kTrailingBeforeTab, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a lone & at the end after the tab", &kTrailingAfterTab, 100, 100, win16::TPM_LEFTALIGN, false },
    { "an empty right part", &kEmptyRight, 100, 100, win16::TPM_LEFTALIGN, false },
    { "an empty left part", &kEmptyLeft, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a tab alone", &kTabOnly, 100, 100, win16::TPM_LEFTALIGN, false },
    { "an empty right part beside a tabbed caption", &kEmptyRightBesideTabbed, 100, 100, win16::TPM_LEFTALIGN, false },
    { "an empty left part beside a tabbed caption", &kEmptyLeftBesideTabbed, 100, 100, win16::TPM_LEFTALIGN, false },
    { "an empty right part beside a wider caption", &kEmptyRightBesideWide, 100, 100, win16::TPM_LEFTALIGN, false },
    { "two empty right parts", &kTwoEmptyRights, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a separator alone", &kSeparator, 100, 100, win16::TPM_LEFTALIGN, false },
    { "two separators", &kSeparators, 100, 100, win16::TPM_LEFTALIGN, false },
    { "a separator and a narrow entry", &kSeparatorAndNarrow, 100, 100, win16::TPM_LEFTALIGN, false },
    { "tabbed, centred", &kTabbed, 320, 100, win16::TPM_CENTERALIGN, false },
    { "tabbed, right aligned", &kTabbed, 320, 100, win16::TPM_RIGHTALIGN, false },
    { "tabbed across the right edge", &kTabbed, 600, 100, win16::TPM_LEFTALIGN, false },
    { "tabbed across the left edge", &kTabbed, 20, 100, win16::TPM_RIGHTALIGN, false },
    { "tabbed across the bottom", &kTabbed, 100, 460, win16::TPM_LEFTALIGN, false },
    { "cascade in the middle", &kCascadeTabbed, 200, 150, win16::TPM_LEFTALIGN, true },
    { "cascade at the top-left", &kCascadeNarrow, 0, 0, win16::TPM_LEFTALIGN, true },
    { "cascade at the right edge", &kCascadeTabbed, 560, 100, win16::TPM_LEFTALIGN, true },
    { "cascade at the bottom", &kCascadeTabbed, 200, 430, win16::TPM_LEFTALIGN, true },
    { "cascade at the bottom-right", &kCascadeWide, 639, 479, win16::TPM_LEFTALIGN, true },
    { "cascade at the left edge, right aligned", &kCascadeWide, 5, 200, win16::TPM_RIGHTALIGN, true },
    { "wide cascade in the middle", &kCascadeWide, 300, 200, win16::TPM_CENTERALIGN, true },
};

class MenuGeometryTest : public ConformanceTest { };

// Shows each menu in turn, reads the rectangles while it is open and turns them into one line of
// text. The comparison waits until all the lines are gathered.
TEST_F(MenuGeometryTest, RectanglesOfCaptionsAndCascadesAtEveryEdge)
{
    std::vector<std::string> lines;
    for (const Showing& showing : kShowings) {
        SCOPED_TRACE(std::string(backend_name()) + ": " + showing.label);
        win16::HMENU menu = build(*showing.items);
        // Filled by the Look step through a reference, so it has to outlive the run. If that step
        // never stores anything, the line below holds the label alone.
        std::vector<win16::RECT> seen;
        std::vector<Step> steps;
        // The keys must come before the Look, or only the top menu would be measured.
        if (showing.open_cascade) {
            steps.push_back(Key { "End" });
            steps.push_back(Key { "Right" });
        }
        // Rectangles can be read only while the menus are up, hence a step inside the run and not
        // a call after it.
        steps.push_back(Look { [&] { seen = open_menus(); } });
        // TrackPopupMenu does not return until its menu closes, so the steps have to end by
        // closing it.
        steps.push_back(Dismiss {});
        expect_clean_run(run_with_user(steps, [&] {
            win16::TrackPopupMenu(menu, showing.flags, showing.x, showing.y, 0, form().hwnd(), nullptr);
        }));
        // Frees the submenus too, and comes after the run because the menu must exist for as long
        // as it is tracked.
        win16::DestroyMenu(menu);
        std::string line = showing.label;
        // Adds one part per open menu, so a cascade with its submenu open reads "label; menu 0:
        // l,t,r,b; menu 1: l,t,r,b".
        for (std::size_t level = 0; level < seen.size(); ++level)
            line += "; menu " + std::to_string(level) + ": " + rect_text(seen[level]);
        lines.push_back(line);
    }
    // Called once, after the loop, with the lines of every showing together.
    expect_platform_record("menu_geometry", lines);
}

} // namespace
} // namespace conformance
