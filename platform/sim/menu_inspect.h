// Test and tool access to the sim's menus: a menu read back as a tree, the menu metrics, and
// what every TrackPopupMenu call was asked, where it put the menu and how it ended.
//
// Layout model (sizes in screen pixels):
//   - an entry is the menu font's cell plus 4 pixels high (menu_entry_height(): 17 with
//     Tahoma at height -11), a separator 9; the frame is 3 pixels on every side, so a menu is
//     6 + that per entry + 9 per separator high (an empty menu 6);
//   - a menu is as wide as its columns (MenuColumns below): 38 pixels with Tahoma, plus the
//     widest caption's left part in the menu font, plus, when a caption has a tab, an
//     average character and the widest right part (19 pixels for separators only); a menu
//     wider than the screen keeps its width;
//   - the point is the top-left (TPM_LEFTALIGN), top-centre (x - w/2, TPM_CENTERALIGN) or
//     top-right (x - w, TPM_RIGHTALIGN) of the top menu; one that would cross a screen edge
//     is shifted to touch it, never flipped; one taller than the screen is clamped to it;
//   - a submenu opens 4 pixels inside the right edge of its parent with its top at its
//     entry's top less the frame; when that would cross the right edge it opens to the left,
//     its right edge 3 pixels inside the parent's left edge; when it would cross the bottom it moves up so
//     that its bottom is at its entry's bottom plus the frame; whatever still crosses an
//     edge is shifted to touch it.
//
// A menu without entries is not tracked: TrackPopupMenu answers FALSE at once, shows nothing
// and takes no action of the script (MenuBehaviourTest).
//
// The scripted user in a tracked menu (where the platform decides, the PopupTest cases pin
// it: RightClickOnAnEntry, ClickRegionKeepsTheMenuOpen, ClickOutsideWithoutRegionClosesTheMenu,
// KeysAndClicksThatMakeNoChoice, KeysThatPick; and MenuBehaviourTest, which compares the
// highlights after the pointer, clicks and keys with the platform's):
//   - PickPath starts at the top menu; a step is a caption with or without its '&' markers,
//     or "#n", the n-th item the menu holds counted from 0, separators included. A step that
//     names nothing, a separator, a grayed entry, a command that is not the last step or a
//     submenu item that is, records a failure and leaves the menu open.
//   - MovePointer: over an entry, the deepest open menu there takes the position and the
//     menus below it close: the entry is highlighted (a grayed one too); a submenu parent
//     opens its submenu at once, nothing highlighted in it, and the keys then act in the
//     submenu (Down highlights its first entry, Enter closes the menu); a grayed parent
//     opens nothing. On a separator the menu holds the position there without showing a
//     highlight, so the next arrow key goes on from there. On a frame and outside every
//     open menu nothing changes.
//   - ClickPoint: moves the pointer there first (as MovePointer), then the left button on a
//     command picks it; on a submenu parent, a grayed entry or a separator it picks nothing
//     more; on a frame it takes that menu's highlight away and closes the menus below. The right button does the same with TPM_RIGHTBUTTON; without it
//     it does no more than the move, outside the menu too. A click outside every open menu
//     closes the menu without a command, unless it is inside the click rectangle.
//   - Wait: the posted messages run; nothing else is pending (the sim has no clock).
//   - Key: Up and Down move the highlight, skipping separators and wrapping; Home and End;
//     Right opens the highlighted submenu; Left and Esc close one level, Esc at the top
//     closes the menu; Enter or Space picks the highlighted entry or opens its submenu. A
//     letter or "Alt+letter" acts on the menu's first entry whose mnemonic it is, wherever
//     the highlight is and however many entries share it (the character after a lone '&';
//     "&&" is an ampersand). Enter, Space or a mnemonic on a grayed command, and Enter or
//     Space with nothing highlighted, close the menu without a command; on a grayed
//     submenu parent they do nothing.
//   - TypeText: each character as its key: a mnemonic, a line end Enter, a blank Space.
//   - Any other action records a failure; the menu stays open.
//
// Text rendering: the open menus drawn on a character grid of the screen, one row per entry
// or separator, each menu as a box whose top edge row is its top / 16 for the top menu and,
// for a submenu, the row that puts its first entry beside its parent entry (or its last
// entry beside it, when it was moved up). The top menu's box starts at column left / 8; a
// submenu's box stands beside its parent's box, on the side it opened to. Later menus are drawn
// over earlier ones. A menu cut to the screen's height shows the entries that fit in it,
// scrolled so that its highlighted entry is shown. Trailing blanks and blank rows are cut.
//     +------------+     box edges; a box is 8 columns wider than its widest caption's
//                        shown characters (a tab counts one)
//     |*  _File   >|     '*' checked, '_' before the mnemonic letter, '>' opens a submenu
//     [   _Edit    ]     '[' ']' instead of '|' on the highlighted entry
//     |  ~Print    |     '~' grayed (or disabled)
//     |------------|     a separator
//     +------------+
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "platform/api/menu.h"
#include "platform/api/window.h"

namespace sim {

// The height of an entry: the menu font's cell plus 4 pixels.
int menu_entry_height();
// The menu font's average character width as the platform computes it for menus: the mean
// advance of the 52 letters, rounded.
int menu_average_char_width();

namespace menu_metrics {
constexpr int separator_height = 9;
constexpr int frame = 3;
constexpr int submenu_overlap = 4; // into the parent's right edge
constexpr int flipped_overlap = 3; // into the parent's left edge, for a submenu opened to the left
constexpr int check_gap = 4; // after the check-mark column
constexpr int text_gap = 2; // after the widest caption
constexpr int arrow_column = 7; // the submenu arrow's column and the right margin
constexpr int character_width = 8; // one column of the text rendering
constexpr int empty_part_width = 30; // an empty side of a caption's tab, as the platform measures it
constexpr int separators_only_width = 19; // a menu that holds nothing but separators
} // namespace menu_metrics

// The columns of a menu, in pixels from its left edge: the frame, the check-mark column
// (SM_CXMENUCHECK) and a gap of 4 plus an average character; the captions' left parts, as
// wide as the widest; when some caption has a tab, an average character and the column of
// the right parts (each starts at tab_left), as wide as the widest; 2 pixels, the arrow
// column with the right margin, and the frame. Captions are measured as shown: '&' markers
// removed, "&&" one ampersand; but a lone '&' at the end of a caption or of a side of its
// tab measures as an ampersand, and an empty side of a tab 30 pixels. A menu of separators
// only is 19 pixels wide.
struct MenuColumns {
    int text_left = 0;
    int tab_left = 0;
    int width = 0;
};
MenuColumns menu_columns(win16::HMENU menu);

struct MenuTreeItem {
    win16::UINT flags = 0; // as appended (MF_POPUP, MF_GRAYED, MF_CHECKED, MF_SEPARATOR, ...)
    win16::UINT id = 0; // command identifier; 0xFFFF for a popup item
    std::string text; // caption as appended, '&' markers included
    std::vector<MenuTreeItem> submenu; // the popup item's items
};
struct MenuTree {
    std::vector<MenuTreeItem> items;
};
// The menu and everything below it, or nothing for a handle that is not a live menu.
std::optional<MenuTree> read_menu(win16::HMENU menu);
// The tree as indented lines, for failure messages: "#0 &File popup", "  #0 &Open id=3 grayed".
std::string describe(const MenuTree& tree);

// The size the menu takes on the screen (before any clamping).
struct MenuSize {
    int width = 0;
    int height = 0;
};
MenuSize menu_size(win16::HMENU menu);

// One open menu of the cascade, top menu first.
struct CascadePlacement {
    win16::HMENU menu = nullptr;
    win16::RECT rect {}; // screen pixels, right and bottom exclusive
    bool flipped_left = false; // a submenu that opened to the left of its parent
    bool moved_up = false; // a submenu moved up to keep its bottom on the screen
    bool shifted = false; // shifted to touch a screen edge
    bool clamped = false; // taller than the screen: cut to it
};

enum class TrackOutcome {
    refused, // not a menu, not a window, or a menu already tracked: answered FALSE
    picked, // a command was posted to the owner
    dismissed, // closed without a command
    script_empty, // the input script ran out: closed without a command, failure recorded
};

struct TrackRecord {
    win16::HMENU menu = nullptr; // as asked
    win16::UINT flags = 0;
    int x = 0;
    int y = 0;
    int reserved = 0;
    win16::HWND owner = nullptr;
    std::optional<win16::RECT> rect; // copy of the click rectangle, none for a null pointer
    TrackOutcome outcome = TrackOutcome::refused;
    win16::UINT command = 0; // the posted command identifier when picked
    std::vector<CascadePlacement> placement; // the open menus when it closed
    std::vector<int> highlights; // their highlighted entries then, -1 for none
    std::vector<std::vector<MenuTreeItem>> items; // their items then (submenus left empty)
    std::string rendering; // the open menus drawn as text when it closed
};

// Every TrackPopupMenu call since the last reset, oldest first.
const std::vector<TrackRecord>& track_history();
// The last call, or null when there was none.
const TrackRecord* last_track();
void clear_track_history();
// True while TrackPopupMenu runs its loop.
bool menu_tracking();
// The menus open right now, drawn as text (for an Observe step of the script); empty when no
// menu is tracked.
std::string open_menu_rendering();
// The menus open right now, top menu first (for an Observe step); empty when no menu is tracked.
std::vector<CascadePlacement> open_menu_placement();
// The highlighted entry of each open menu, top menu first, -1 for none.
std::vector<int> open_menu_highlights();

const char* describe(TrackOutcome outcome);

} // namespace sim
