// A large form of the shape people's forms have, made for the benchmarks: the newer dialect
// with CRLF line ends, an Object line, a Font block, frames holding picture boxes holding
// buttons, text boxes, labels and check boxes (three deep), a few of them with side-file
// data of their own, a native menu tree, five Tarvik controls inside containers (two of
// them a control array) and the code after the form. Only the Tarvik controls are the
// host's; everything else is kept as it stands.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/menu/menu_item.h"

namespace bench {

// The two halves belong together: each `"Big.frx":offset` reference in `frm` is a byte position in
// `frx`, so neither can be edited or reordered alone.
struct RealShapeForm {
    std::string frm;
    std::vector<std::uint8_t> frx;
    // Counts frames, picture boxes and leaves, but not the form, its native menu or the Tarvik
    // controls. The default shape gives 40 + 40 * 5 + 40 * 5 * 4 = 1040.
    int other_controls = 0;
    int tarvik_controls = 0;
    int code_lines = 0;
};

struct RealShape {
    int frames = 40; // each with `pictures` picture boxes of `leaves` controls each
    int pictures = 5;
    // At most 4, because the leaf's position in its box is also its kind, which indexes two
    // four-element tables in `leaf`.
    int leaves = 4;
    int code_lines = 20000;
    int tarvik_entries = 60; // entries of each Tarvik control's menu
};

namespace detail {

// Collects the form's text in one string. It keeps no nesting state: callers pass the depth of
// each line and must write the matching End themselves.
class FormWriter {
public:
    void line(int depth, const std::string& text)
    {
        // Three spaces per level. The depth must not be negative, since the cast would turn it
        // into a huge count.
        m_text.append(static_cast<std::size_t>(depth) * 3, ' ');
        m_text += text;
        m_text += "\r\n";
    }
    // "Name = value" with the designer's alignment of the values.
    void property(int depth, const std::string& name, const std::string& value)
    {
        // Names are padded to 16 columns, so "Left" gets 12 spaces before the equals sign. A name
        // of 16 or more characters is left whole and its value just starts further right.
        std::string padded = name;
        if (padded.size() < 16)
            padded.append(16 - padded.size(), ' ');
        line(depth, padded + "=   " + value);
    }
    // Handed out by mutable reference so that the finished text can be moved out instead of
    // copied.
    std::string& text() { return m_text; }

private:
    std::string m_text;
};

// Appends a blob (its 4-byte length, then its bytes) and answers its reference.
inline std::string add_blob(std::vector<std::uint8_t>& frx, const std::vector<std::uint8_t>& bytes)
{
    // Taken before anything is appended, so the reference points at the length prefix and not at
    // the first data byte.
    const auto offset = static_cast<std::uint32_t>(frx.size());
    const auto length = static_cast<std::uint32_t>(bytes.size());
    // Low byte first whatever the machine's own byte order: a length of 320 (0x140) is written as
    // 40 01 00 00.
    for (int shift = 0; shift < 32; shift += 8)
        frx.push_back(static_cast<std::uint8_t>(length >> shift));
    frx.insert(frx.end(), bytes.begin(), bytes.end());
    char reference[32];
    // Four hex digits are a minimum, not a limit: offset 324 gives 0144, and offsets past FFFF
    // simply take more digits.
    std::snprintf(reference, sizeof reference, "\"Big.frx\":%04X", offset);
    return reference;
}

// The Menu property's record: an int16 count, then the 98-byte entries.
inline std::vector<std::uint8_t> menu_record(int entries, int salt)
{
    // With the default 60 entries this is 2 + 60 * 98 = 5882 bytes.
    std::vector<std::uint8_t> bytes(2 + static_cast<std::size_t>(entries) * sizeof(tarvik::MenuItem), 0);
    bytes[0] = static_cast<std::uint8_t>(entries);
    bytes[1] = static_cast<std::uint8_t>(entries >> 8);
    for (int i = 0; i < entries; ++i) {
        tarvik::MenuItem item {};
        // Levels run 0, 1, 2, 0, 1, 2, and so on. The first entry is at level 0 and none is more
        // than one level below its predecessor, which menu validation requires; the names are
        // unique as well, through `i`.
        item.indention = static_cast<std::int16_t>(i % 3);
        std::snprintf(item.caption, sizeof item.caption, "Entry %d.%d", salt, i);
        std::snprintf(item.name, sizeof item.name, "mnu%d_%d", salt, i);
        item.visible = item.enabled = 1;
        // Copied as raw bytes because the entries start 2 bytes into the buffer, where a MenuItem
        // pointer might be misaligned.
        std::memcpy(bytes.data() + 2 + static_cast<std::size_t>(i) * sizeof item, &item, sizeof item);
    }
    return bytes;
}

// Filler that depends only on `n`, so every run builds the same form. Sizes go from 200 to 440
// bytes in steps of 40; `n` = 766 leaves remainder 3 and gives 320 bytes.
inline std::vector<std::uint8_t> picture_bytes(int n)
{
    std::vector<std::uint8_t> bytes(200 + static_cast<std::size_t>(n % 7) * 40);
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<std::uint8_t>(i * 31 + static_cast<std::size_t>(n));
    return bytes;
}

inline void font_block(FormWriter& out, int depth, bool bold)
{
    out.line(depth, "BeginProperty Font ");
    out.property(depth + 1, "Name", "\"MS Sans Serif\"");
    out.property(depth + 1, "Size", "8.25");
    out.property(depth + 1, "Charset", "0");
    out.property(depth + 1, "Weight", bold ? "700" : "400");
    out.property(depth + 1, "Underline", "0   'False");
    out.property(depth + 1, "Italic", "0   'False");
    out.property(depth + 1, "Strikethrough", "0   'False");
    out.line(depth, "EndProperty");
}

// Writes one innermost control. `kind` must be 0 to 3, as it picks both the class and the name's
// prefix; `n` makes the name unique across the form.
inline void leaf(FormWriter& out, std::vector<std::uint8_t>& frx, int n, int kind, int depth)
{
    static const char* const classes[] = { "VB.CommandButton", "VB.TextBox", "VB.Label", "VB.CheckBox" };
    static const char* const stems[] = { "cmd", "txt", "lbl", "chk" };
    const std::string id = std::to_string(n);
    out.line(depth, std::string("Begin ") + classes[kind] + " " + stems[kind] + id + " ");
    // Text boxes carry Text instead of Caption. Quotes inside a value are doubled, so for `n` = 7
    // the file holds "&Item ""7""", which reads as &Item "7".
    if (kind != 1)
        out.property(depth + 1, "Caption", "\"&Item \"\"" + id + "\"\"\"");
    if (kind == 0)
        font_block(out, depth + 1, n % 2 == 0);
    out.property(depth + 1, "BackColor", "&H00C0C0C0&");
    out.property(depth + 1, "Height", "285");
    out.property(depth + 1, "Left", std::to_string(120 + kind * 600));
    out.property(depth + 1, "TabIndex", id);
    if (kind == 1)
        out.property(depth + 1, "Text", "\"Text " + id + "\"");
    // In the default shape buttons have `n` = 0, 4, 8, ..., so this holds at multiples of 100: 8
    // of the 200 buttons carry a picture.
    if (kind == 0 && n % 50 == 0)
        out.property(depth + 1, "Picture", add_blob(frx, picture_bytes(n)));
    out.property(depth + 1, "Top", std::to_string(120 + (n % 8) * 300));
    out.property(depth + 1, "Width", "495");
    out.line(depth, "End");
}

// A negative `index` means the control is not in an array and gets no Index line. `salt` keeps the
// menu captions and names of different controls apart.
inline void tarvik(FormWriter& out, std::vector<std::uint8_t>& frx, const std::string& name, int index, int depth, int entries, int salt)
{
    out.line(depth, "Begin Tarvik.Tarvik " + name + " ");
    if (index >= 0)
        out.property(depth + 1, "Index", std::to_string(index));
    out.property(depth + 1, "Left", "240");
    out.property(depth + 1, "Menu", add_blob(frx, menu_record(entries, salt)));
    out.property(depth + 1, "Top", "240");
    out.line(depth, "End");
}

} // namespace detail

// The Tarvik controls sit in the last picture box of frames 0, 10, 20, 30 and 39 (of 40):
// the first two are the array Popup(0) and Popup(1), the others Tarvik1 to Tarvik3.
inline RealShapeForm real_shape_form(const RealShape& shape = {})
{
    using detail::FormWriter;
    RealShapeForm form;
    FormWriter out;
    out.line(0, "VERSION 5.00");
    out.line(0, "Object = \"{831FDD16-0C5C-11D2-A9FC-0000F8754DA1}#2.0#0\"; \"MSCOMCTL.OCX\"");
    out.line(0, "Begin VB.Form Big ");
    out.property(1, "BorderStyle", "1  'Fixed Single");
    out.property(1, "Caption", "\"Orders and stock\"");
    out.property(1, "ClientHeight", "9000");
    out.property(1, "ClientLeft", "45");
    out.property(1, "ClientTop", "330");
    out.property(1, "ClientWidth", "12000");
    detail::font_block(out, 1, false);
    // The first blob, so its reference is 0000. Blobs are appended as their properties are
    // written, which keeps the offsets rising through the text.
    out.property(1, "Icon", detail::add_blob(form.frx, detail::picture_bytes(766)));
    out.property(1, "LinkTopic", "\"Form1\"");
    out.property(1, "ScaleHeight", "9000");
    out.property(1, "ScaleWidth", "12000");
    out.property(1, "StartUpPosition", "2  'CenterScreen");
    // Matched strictly in order, so the values must rise. Fewer than 32 frames place fewer than
    // five controls: with 20 frames, 0 and 10 match, then the search waits for frame 20, which
    // does not come.
    const int tarvik_frames[] = { 0, 10, 20, 30, shape.frames - 1 };
    int n = 0;
    int placed = 0;
    for (int f = 0; f < shape.frames; ++f) {
        out.line(1, "Begin VB.Frame fra" + std::to_string(f) + " ");
        out.property(2, "Caption", "\"Group " + std::to_string(f) + "\"");
        out.property(2, "Height", "2655");
        out.property(2, "Left", std::to_string(120 + (f % 4) * 2900));
        out.property(2, "TabIndex", std::to_string(f));
        out.property(2, "Top", std::to_string(120 + (f / 4) * 800));
        out.property(2, "Width", "2775");
        ++form.other_controls;
        for (int p = 0; p < shape.pictures; ++p) {
            out.line(2, "Begin VB.PictureBox pic" + std::to_string(f) + "_" + std::to_string(p) + " ");
            out.property(3, "BorderStyle", "0  'None");
            out.property(3, "Height", "495");
            out.property(3, "Left", "120");
            out.property(3, "ScaleHeight", "495");
            out.property(3, "ScaleWidth", "2535");
            out.property(3, "TabIndex", std::to_string(p));
            out.property(3, "Top", std::to_string(240 + p * 480));
            out.property(3, "Width", "2535");
            ++form.other_controls;
            // `n` runs on across boxes and frames and is not reset, which keeps the leaf names
            // unique.
            for (int l = 0; l < shape.leaves; ++l, ++n, ++form.other_controls)
                detail::leaf(out, form.frx, n, l, 3);
            // The `placed < 5` test must come before the array read, which would otherwise run
            // past the end once all five are placed.
            if (p == shape.pictures - 1 && placed < 5 && f == tarvik_frames[placed]) {
                const bool array = placed < 2;
                // `placed` serves three ways: as the Index of the two array members, as the number
                // in the later names (2 gives Tarvik1), and as the salt of the menu's entries.
                detail::tarvik(out, form.frx, array ? "Popup" : "Tarvik" + std::to_string(placed - 1), array ? placed : -1, 3, shape.tarvik_entries, placed);
                ++placed;
            }
            out.line(2, "End");
        }
        out.line(1, "End");
    }
    // The number really placed, which a small shape can leave below five.
    form.tarvik_controls = placed;
    out.line(1, "Begin VB.Menu mnuFile ");
    out.property(2, "Caption", "\"&File\"");
    // Twelve items share one name and differ by Index, making a menu control array.
    for (int m = 0; m < 12; ++m) {
        out.line(2, "Begin VB.Menu mnuFileItem ");
        out.property(3, "Caption", "\"Item " + std::to_string(m) + "\"");
        out.property(3, "Index", std::to_string(m));
        if (m == 3)
            out.property(3, "Shortcut", "{F2}");
        out.line(2, "End");
    }
    out.line(1, "End");
    out.line(0, "End");
    out.line(0, "Attribute VB_Name = \"Big\"");
    out.line(0, "Attribute VB_GlobalNameSpace = False");
    out.line(0, "Attribute VB_Creatable = False");
    out.line(0, "Attribute VB_PredeclaredId = True");
    out.line(0, "Attribute VB_Exposed = False");
    out.line(0, "Option Explicit");
    // The five Attribute lines and Option Explicit.
    form.code_lines = 6;
    // The target is tested only between procedures, so none is cut short; a target of 6 or less
    // writes none.
    for (int s = 0; form.code_lines < shape.code_lines; ++s) {
        out.line(0, "");
        out.line(0, "Private Sub cmd" + std::to_string(s) + "_Click()");
        out.line(1, "Dim total As Long ' the order's sum");
        for (int k = 0; k < 6; ++k)
            out.line(1, "total = total + Val(txt" + std::to_string(s) + ".Text) * " + std::to_string(k + 1));
        out.line(1, "lbl" + std::to_string(s) + ".Caption = \"Total: \" & total");
        out.line(0, "End Sub");
        form.code_lines += 10;
    }
    // Leaves the writer's text unspecified, so this has to follow the last `line` call.
    form.frm = std::move(out.text());
    return form;
}

} // namespace bench
