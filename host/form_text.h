// The text form file (.frm), read as a view of its bytes. Two dialects share one shape:
//
//     VERSION 2.00                              VERSION 5.00
//     Begin Form Shop                           Object = "{...}#1.0#0"; "GRID.OCX"
//        BackColor       =   &H00C0C0C0&        Begin VB.Form Shop
//        FontName        =   "Arial"               Icon            =   "Shop.frx":0000
//        Icon            =   SHOP.FRX:0000         BeginProperty Font
//        Begin Frame Frame1                           Name            =   "Arial"
//           Begin Tarvik Tarvik1                   EndProperty
//              Menu            =   SHOP.FRX:0C1A   Begin Lib.Tarvik Tarvik1
//           End                                       Menu            =   "Shop.frx":0C1A
//        End                                       End
//     End                                       End
//     Sub Form_Load ()                          Attribute VB_Name = "Shop"
//
// The classic dialect (VERSION 1.00 to 3.00) writes bare class names and unquoted side-file
// references; the dotted one (4.00 and later) writes Lib.Class names, quoted references and
// BeginProperty ... EndProperty groups, with `Object = ...` lines before the form. Blocks
// nest at any depth (containers, menus). What follows the form's last End (code, Attribute
// lines) is the form's own and is never read.
//
// The parse keeps every byte where it stands: each block, group and property records its
// line number and byte offsets in the text, so a save can copy what it does not change.
// Names and values are views into the text; a value is read (parse_form_value) only when
// somebody needs it. A caller that needs the properties of only a few blocks (a load needs
// those of its live controls) has only those recorded: every other block keeps its place,
// groups and nested blocks, and its lines are read again when asked for.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "base/chunk_store.h"
#include "host/program.h"

namespace host {

enum class Dialect { classic, // VERSION 1.00 to 3.00
    dotted }; // VERSION 4.00 and later

// How a side-file reference is spelled: "Form1.frx":0000, $"Form1.frx":0000, FORM1.FRX:0000.
enum class BlobSpelling { quoted,
    dollar,
    bare };

struct FormValue {
    enum class Kind { number, // 12, -3, &H00C0C0C0&, &HFF
        decimal, // 22.5, 8.25
        text, // "a ""quoted"" text"
        blob, // a side-file reference
        other }; // QBColor(4), {F2}, ^C: kept, never interpreted
    Kind kind = Kind::other;
    std::int32_t number = 0;
    std::string text; // a text without its quotes; for a blob, the side file's name
    std::uint32_t offset = 0; // a blob's offset in the side file
    BlobSpelling spelling = BlobSpelling::quoted;
};

// A value as written, the comment left out. Never fails: what is no number, text or reference
// is Kind::other.
FormValue parse_form_value(std::string_view value);
// The value part of a property line: the text after '=' up to a `'` comment outside quotes,
// blanks trimmed.
std::string_view value_without_comment(std::string_view after_equals);

// A class name without its library: "VB.CommandButton" -> "CommandButton".
std::string_view short_class_of(std::string_view class_name);

// One `Name = value` line.
struct FormProperty {
    std::string_view name; // "Caption", "_ExtentX", "TabCaption(0)", "Tab(0).Control(1)"
    std::string_view value; // as written, without the comment and the blanks around it
    int line = 0; // its number, from 1
    std::uint32_t start = 0; // byte offset of the line
    std::uint32_t end = 0; // byte offset after its line end
    FormValue read() const { return parse_form_value(value); }
};

// A BeginProperty <name> [{guid}] ... EndProperty group.
struct FormGroup {
    std::string_view name; // "Font"
    int line = 0;
    std::uint32_t start = 0, end = 0; // from the BeginProperty line to after the EndProperty line
    std::span<const FormProperty> properties; // empty when its block was not recorded
    std::span<const FormGroup> groups;
};

// A Begin <class> <name> ... End block: the form, a control or a menu.
struct FormBlock {
    std::string_view class_name; // as written: "VB.CommandButton", "Menu"
    std::string_view name;
    int line = 0; // of the Begin line
    int end_line = 0; // of the End line
    std::uint32_t start = 0; // byte offset of the Begin line
    std::uint32_t end_start = 0; // byte offset of the End line
    std::uint32_t end = 0; // byte offset after the End line's line end
    std::uint32_t insert_at = 0; // where a new property line goes: after the last property or group before a nested block (of a recorded block)
    // Whether its property lines (its own and its groups') were checked and kept as they were
    // read. Of a block that was not, only the Begin, End, BeginProperty and EndProperty lines
    // were read (and checked); its other lines are kept as they stand, unread, and its
    // property lines are read on demand (FormText::property_lines).
    bool recorded = true;
    // Blocks of one number other than 0 here are of one class and have property lines of the
    // same names in the same order: a block read in one step as repeating the one the parse
    // remembered, and that one.
    std::uint32_t same_lines = 0;
    std::span<const FormProperty> properties; // the block's own lines, not those of its groups
    std::span<const FormGroup> groups;
    std::span<const FormBlock> blocks; // nested controls and menus, in order
    const FormBlock* parent = nullptr; // null for the form

    // The class without its library: "VB.CommandButton" -> "CommandButton".
    std::string_view short_class() const;
    const FormProperty* property(std::string_view name) const; // case-insensitive; the first
    std::optional<std::int32_t> index() const; // Index = n, when the block gives one as a number
};

struct FormText {
    std::string_view text; // the whole text the views point into
    std::string_view version; // "5.00"
    Dialect dialect = Dialect::classic;
    BlobSpelling spelling = BlobSpelling::quoted; // of the first reference, else the dialect's
    std::string reference_file; // the side file the first reference names, as it spells it
    std::string_view line_end = "\n"; // of the VERSION line
    FormBlock form;
    std::uint32_t code_start = 0; // byte offset after the form's End line: the code

    // Every property line of `block`, of its groups and of the blocks inside it, in the order
    // of the file, read from the text now: the lines of blocks that were not recorded too
    // (where a line that is no `Name = value` is passed over).
    std::vector<FormProperty> property_lines(const FormBlock& block) const;

    // Where the parse keeps what the blocks and groups hold.
    base::ChunkStore<FormProperty> stored_properties;
    base::ChunkStore<FormGroup> stored_groups;
    base::ChunkStore<FormBlock> stored_blocks;
};

// Which blocks besides the form's own get their property lines recorded while the text is
// read: those whose class (as written, "Lib.Class") it answers true for. Empty: every block.
using RecordBlock = std::function<bool(std::string_view class_name)>;

// Errors read "<file_name>:<line>: <what was expected, what was found>", quoting at most a
// short excerpt of a refused line with its control bytes escaped; a file that does not start
// with a VERSION line is refused without quoting it. `out`'s views point into `text`, and its
// blocks point to their parents: it is filled in place and must stay where it is.
//
// The lines of the blocks that are not recorded are not checked but for the block structure
// (see FormBlock::recorded).
Status parse_form_text(std::string_view text, std::string_view file_name, FormText& out, const RecordBlock& record = {});

// At most `limit` bytes of `text` for an error message, quoted: control bytes and bytes above
// 0x7E as \xNN, a quote and a backslash escaped, "..." where it was cut.
std::string excerpt(std::string_view text, std::size_t limit = 40);

// Whether a text can stand on one line of the file (no control characters).
bool fits_on_a_line(std::string_view text);

} // namespace host
