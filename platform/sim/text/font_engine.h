// The sim's text: the platform's fonts read from the font files Wine ships (Tahoma,
// MS Sans Serif, Marlett) through FreeType, measured and rasterised as the platform does
// with them at 96 pixels per inch: advances from the hinted outlines (embedded bitmaps of
// scalable faces ignored), no kerning (the extent of a string is the sum of its advances),
// glyphs drawn without smoothing (one colour, no gray levels) from the embedded bitmap
// strike of the size where the face has one, else from the hinted outline. Bytes are characters of
// code page 1252. The files are looked up in the folder the build found (fonts-wine); a
// file that cannot be loaded stops the program with a message that names it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::text {

enum class Face {
    tahoma, // scalable; the menu font and "MS Shell Dlg"
    tahoma_bold, // scalable; the caption font
    ms_sans_serif, // bitmap strikes of 13, 16 and 20 pixels; the dialogs' font
    marlett, // symbols: 'a' check mark, '8' submenu arrow, 'h' bullet
};

// A face at a size given as the platform's negative font height: the em height in pixels.
// A bitmap face uses the largest strike whose cell is at most the em height plus 2 (its
// internal leading), or its smallest strike.
struct FontSpec {
    Face face = Face::tahoma;
    int em_height = 11;
    bool operator==(const FontSpec&) const = default;
};

// The fonts of the platform's default setup: the non-client metrics' menu font (Tahoma,
// height -11), a dialog's 8-point "MS Sans Serif" (height -11), and Marlett at the size
// of the menu check-mark box.
FontSpec menu_font();
FontSpec dialog_font();
// The non-client metrics' caption font: bold Tahoma at height -11.
FontSpec caption_font();
// The non-client metrics' message font, a message box's: Tahoma at height -11.
FontSpec message_font();
FontSpec marlett_font(int em_height);

// What GetTextMetrics reports for the font.
struct FontMetrics {
    int height = 0; // ascent + descent: the cell
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0; // height less the em height
    int average_width = 0; // scalable faces; 0 for a bitmap face
};
const FontMetrics& metrics(const FontSpec& font);

// GetCharWidth of one character.
int advance(const FontSpec& font, unsigned char character);

struct TextSize {
    int width = 0;
    int height = 0;
    bool operator==(const TextSize&) const = default;
};
// GetTextExtentPoint of a string: every byte is a character, none is interpreted ('&',
// tabs and line ends included); an empty string is 0 wide and a cell high.
TextSize extent(const FontSpec& font, std::string_view text);

// One glyph as drawn: a one-bit mask (0 or 1 per pixel, row by row) placed relative to the
// top-left of its character cell.
struct Glyph {
    int left = 0; // from the pen position
    int top = 0; // from the cell's top
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> mask; // width * height
    int advance = 0; // as measured (GetCharWidth)
    int drawn_advance = 0; // how far TextOut moves the pen: the embedded strike's advance where one is drawn
    bool covers(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && mask[static_cast<std::size_t>(y * width + x)] != 0; }
};
const Glyph& glyph(const FontSpec& font, unsigned char character);

// One glyph in grey levels, as the platform rasterises a smoothed symbol: FreeType's
// coverage of the hinted outline (its default hinting, the normal render mode) in the 17
// levels of the platform's smoothed glyphs, 0 (none) to 16 (full), placed as Glyph is.
struct GreyGlyph {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> levels; // width * height
    int level(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height ? levels[static_cast<std::size_t>(y * width + x)] : 0; }
};
constexpr int grey_levels = 16; // the full level
const GreyGlyph& grey_glyph(const FontSpec& font, unsigned char character);

// The face's family name as its file gives it ("Tahoma"): what GetTextFace answers.
std::string face_name(Face face);

// The menu check-mark box (SM_CXMENUCHECK, SM_CYMENUCHECK): the menu font's cell made odd.
int menu_check_size();

// The folder the font files are read from.
std::string font_folder();

} // namespace sim::text
