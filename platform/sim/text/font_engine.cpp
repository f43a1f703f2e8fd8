// Fonts through FreeType: each face loaded once, each size measured and rasterised once
// for all 256 bytes of the code page.
#include "platform/sim/text/font_engine.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H

#include <array>
#include <cstdio>
#include <cstdlib>
#include <map>
#include <memory>
#include <tuple>
#include <utility>

#include "platform/sim/text/code_page.h"

#ifndef SIM_FONT_DIR
#error "SIM_FONT_DIR must name the folder of Wine's font files"
#endif

namespace sim::text {

namespace {

// One row per face. file_of searches these rows, and face_of joins the file name to the folder and
// uses the symbols flag to pick the character map.
struct FaceFile {
    Face face;
    const char* file;
    bool symbols; // characters sit at U+F000 plus the byte in a symbol character map
};

// A Face value without a row here ends the program in file_of, so a new face needs both.
constexpr FaceFile s_files[] = {
    { Face::tahoma, "tahoma.ttf", false },
    { Face::tahoma_bold, "tahomabd.ttf", false },
    { Face::ms_sans_serif, "ms_sans_serif.ttf", false },
    { Face::marlett, "marlett.ttf", true },
};

// Being noreturn lets callers go on without an error path: file_of can end on this call without
// returning a value. Abort also skips the static destructors, so the loaded faces are not released
// on this way out.
[[noreturn]] void fail(const std::string& what)
{
    std::fprintf(stderr, "sim: %s (the font files come from the package fonts-wine; scripts/setup.sh installs it)\n", what.c_str());
    std::abort();
}

// The library and the faces are made on first use and released when the program ends, in
// the reverse order: every face before the library that made it.
struct Library {
    FT_Library handle = nullptr;
    Library()
    {
        if (FT_Init_FreeType(&handle) != 0)
            fail("FreeType could not start");
    }
    ~Library() { FT_Done_FreeType(handle); }
};

struct LoadedFaces {
    std::map<Face, FT_Face> faces;
    ~LoadedFaces()
    {
        for (auto& [face, loaded] : faces)
            FT_Done_Face(loaded);
    }
};

FT_Library library()
{
    static Library s_library;
    return s_library.handle;
}

const FaceFile& file_of(Face face)
{
    for (const FaceFile& file : s_files) {
        if (file.face == face)
            return file;
    }
    fail("unknown font face");
}

// Answers one shared FT_Face per Face, whatever the size wanted. The size selected on it is
// therefore state left by the last caller, and select_size must run before glyphs are loaded or
// size metrics are read.
FT_Face face_of(Face face)
{
    // The library first, so that it outlives the faces made after it.
    library();
    static LoadedFaces s_loaded;
    std::map<Face, FT_Face>& s_faces = s_loaded.faces;
    auto found = s_faces.find(face);
    if (found != s_faces.end())
        return found->second;
    const FaceFile& file = file_of(face);
    const std::string path = font_folder() + "/" + file.file;
    FT_Face loaded = nullptr;
    if (FT_New_Face(library(), path.c_str(), 0, &loaded) != 0)
        fail("cannot load the font file " + path);
    // The symbol map has to be the active one, because glyph_index asks for 0xF000 plus the byte
    // in such a face.
    if (file.symbols && FT_Select_Charmap(loaded, FT_ENCODING_MS_SYMBOL) != 0)
        fail("the font file " + path + " has no symbol character map");
    s_faces.emplace(face, loaded);
    return loaded;
}

struct SizedFont {
    FontMetrics metrics;
    std::array<Glyph, 256> glyphs;
};

// FreeType positions are in 64ths of a pixel. Adding 32 before the shift rounds to the nearest
// pixel, halves upwards: 96 (1.5 pixels) gives 128 >> 6 = 2.
int rounded(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }
// The scale is a 16.16 factor from font units to 64ths of a pixel. In a face of 2048 units per em
// at 11 pixels it is 22528, so 2048 units become 704, which rounds to 11 pixels.
int scaled(FT_Long units, FT_Fixed scale) { return rounded(FT_MulFix(units, scale)); }

// Selects the size on the face; answers whether the face draws from bitmap strikes.
bool select_size(FT_Face face, int em_height, const std::string& name)
{
    if (FT_IS_SCALABLE(face)) {
        if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(em_height)) != 0)
            fail("cannot size " + name);
        return false;
    }
    // The search starts at strike 0 and moves only to a taller one that fits, so strike 0 stays
    // when no other qualifies. With strikes of 13, 16 and 20, an em height of 11 allows 13 and
    // picks 13, while 14 allows 16 and picks 16.
    int chosen = 0;
    for (int i = 0; i < face->num_fixed_sizes; ++i) {
        if (face->available_sizes[i].height <= em_height + 2 && face->available_sizes[i].height > face->available_sizes[chosen].height)
            chosen = i;
    }
    if (face->num_fixed_sizes == 0 || FT_Select_Size(face, chosen) != 0)
        fail("cannot size " + name);
    return true;
}

// Reads the size currently selected on the face, so select_size has to come first.
FontMetrics metrics_of(FT_Face face, int em_height, bool bitmap)
{
    FontMetrics m;
    const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const FT_Size_Metrics& size = face->size->metrics;
    // The table pointer is null when the font has no OS/2 table. Such a face takes the strike's
    // branch below, and its average width stays 0.
    if (!bitmap && os2 != nullptr) {
        m.ascent = scaled(os2->usWinAscent, size.y_scale);
        m.descent = scaled(os2->usWinDescent, size.y_scale);
        m.average_width = scaled(os2->xAvgCharWidth, size.x_scale);
    } else {
        m.ascent = rounded(size.ascender);
        // FreeType gives the descender as a negative distance below the baseline, while the
        // descent here counts downwards as positive.
        m.descent = rounded(-size.descender);
    }
    // Summing the two rounded parts keeps height equal to ascent plus descent; rounding the sum by
    // itself could differ by a pixel.
    m.height = m.ascent + m.descent;
    // A 13-pixel cell at em height 11 has a leading of 2.
    m.internal_leading = m.height - em_height;
    return m;
}

// The platform's bitmap "MS Sans Serif" has no glyphs for control characters and shows its
// default character for them, the box that the file holds for the undefined byte 0x81.
constexpr unsigned char s_bitmap_default_character = 0x81;

FT_UInt glyph_index(FT_Face face, bool symbols, bool bitmap, unsigned char byte)
{
    // The letter 'a' (0x61) is looked up as U+F061. A character the map lacks gives index 0, the
    // font's missing-glyph shape.
    if (symbols)
        return FT_Get_Char_Index(face, 0xF000u | byte);
    if (bitmap && byte < 0x20)
        byte = s_bitmap_default_character;
    return FT_Get_Char_Index(face, unicode_of(byte));
}

// Loads the glyph twice, first to measure and then to draw. If the first load fails the glyph is
// all zeros; if the drawing fails it keeps its measured advance with an empty mask, so text still
// takes up its width.
Glyph glyph_of(FT_Face face, FT_UInt index, bool bitmap, int ascent)
{
    Glyph g;
    // GetCharWidth reports the advance of the hinted outline; TextOut draws a scalable
    // face's embedded bitmap strike where it has one for the size, and moves the pen by the
    // strike's advance, which can be a pixel less.
    const FT_Int32 outline = bitmap ? FT_LOAD_DEFAULT : FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP;
    if (FT_Load_Glyph(face, index, outline) != 0)
        return g;
    // Must be read before the next load, which overwrites the face's single glyph slot. The
    // outline's advance is rounded up: 385 (just over 6 pixels) gives 7, while 384 gives 6.
    g.advance = bitmap ? rounded(face->glyph->advance.x) : static_cast<int>((face->glyph->metrics.horiAdvance + 63) >> 6);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_MONO) != 0)
        return g;
    // An embedded strike arrives as a bitmap already; only an outline still has to be rendered.
    if (face->glyph->format != FT_GLYPH_FORMAT_BITMAP && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_MONO) != 0)
        return g;
    g.drawn_advance = rounded(face->glyph->advance.x);
    const FT_Bitmap& source = face->glyph->bitmap;
    g.left = face->glyph->bitmap_left;
    // FreeType measures the top row upwards from the baseline, the cell downwards from its top.
    // With an ascent of 11 and a bitmap top of 8, the glyph starts at row 3.
    g.top = ascent - face->glyph->bitmap_top;
    g.width = static_cast<int>(source.width);
    g.height = static_cast<int>(source.rows);
    g.mask.assign(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height), 0);
    for (int y = 0; y < g.height; ++y) {
        // Rows are pitch bytes apart, which can differ from the bytes the width needs because of
        // padding.
        const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
        for (int x = 0; x < g.width; ++x) {
            // A mono bitmap packs eight pixels to a byte, the leftmost in the highest bit: x = 10
            // is byte 1, bit 0x20. Other bitmaps are read as one byte per pixel, on from 128
            // upwards.
            const bool on = source.pixel_mode == FT_PIXEL_MODE_MONO ? (row[x / 8] & (0x80 >> (x % 8))) != 0 : row[x] >= 128;
            g.mask[static_cast<std::size_t>(y * g.width + x)] = on ? 1 : 0;
        }
    }
    return g;
}

// Builds all 256 glyphs of a face and size on the first request and answers from the map later.
// Entries are never removed, so the references handed out by metrics and glyph stay valid until
// the statics are destroyed.
const SizedFont& sized(const FontSpec& spec)
{
    static std::map<std::pair<Face, int>, std::unique_ptr<SizedFont>> s_sizes;
    const auto key = std::make_pair(spec.face, spec.em_height);
    auto found = s_sizes.find(key);
    if (found != s_sizes.end())
        return *found->second;
    const FaceFile& file = file_of(spec.face);
    FT_Face face = face_of(spec.face);
    // A height of zero or less is drawn at 1 pixel, but the map key and the internal leading keep
    // the height as given.
    const bool bitmap = select_size(face, spec.em_height > 0 ? spec.em_height : 1, file.file);
    auto font = std::make_unique<SizedFont>();
    // The metrics come before the glyphs, since each glyph's top is counted from this ascent.
    font->metrics = metrics_of(face, spec.em_height, bitmap);
    for (int byte = 0; byte < 256; ++byte) {
        const auto character = static_cast<unsigned char>(byte);
        font->glyphs[character] = glyph_of(face, glyph_index(face, file.symbols, bitmap, character), bitmap, font->metrics.ascent);
    }
    return *s_sizes.emplace(key, std::move(font)).first->second;
}

} // namespace

FontSpec menu_font() { return FontSpec { Face::tahoma, 11 }; }
FontSpec dialog_font() { return FontSpec { Face::ms_sans_serif, 11 }; }
FontSpec caption_font() { return FontSpec { Face::tahoma_bold, 11 }; }
FontSpec message_font() { return FontSpec { Face::tahoma, 11 }; }
FontSpec marlett_font(int em_height) { return FontSpec { Face::marlett, em_height }; }

std::string font_folder() { return SIM_FONT_DIR; }

std::string face_name(Face face)
{
    // FreeType may give no family name, and a string cannot be built from a null pointer.
    const char* family = face_of(face)->family_name;
    return family ? family : "";
}

// Rounds down to an odd number: 13 gives 14 / 2 * 2 - 1 = 13, and 14 gives 15 / 2 * 2 - 1 = 13.
int menu_check_size() { return (metrics(menu_font()).height + 1) / 2 * 2 - 1; }

const FontMetrics& metrics(const FontSpec& font) { return sized(font).metrics; }

int advance(const FontSpec& font, unsigned char character) { return sized(font).glyphs[character].advance; }

TextSize extent(const FontSpec& font, std::string_view text)
{
    const SizedFont& f = sized(font);
    TextSize size { 0, f.metrics.height };
    // Where char is signed, bytes from 0x80 up are negative, so they are cast before they index
    // the 256 glyphs.
    for (char c : text)
        size.width += f.glyphs[static_cast<unsigned char>(c)].advance;
    return size;
}

const Glyph& glyph(const FontSpec& font, unsigned char character) { return sized(font).glyphs[character]; }

const GreyGlyph& grey_glyph(const FontSpec& font, unsigned char character)
{
    static std::map<std::tuple<Face, int, unsigned char>, GreyGlyph> s_glyphs;
    const auto key = std::make_tuple(font.face, font.em_height, character);
    if (auto found = s_glyphs.find(key); found != s_glyphs.end())
        return found->second;
    const SizedFont& sized_font = sized(font); // selects the size on the face
    const FaceFile& file = file_of(font.face);
    FT_Face face = face_of(font.face);
    // When sized answers from its map it does not touch the face, which may still be at another
    // size, so the size is selected again here.
    select_size(face, font.em_height > 0 ? font.em_height : 1, file.file);
    GreyGlyph g;
    const FT_UInt index = glyph_index(face, file.symbols, !FT_IS_SCALABLE(face), character);
    // On failure the glyph stays empty and is stored like any other, so it is not tried again and
    // level answers 0 everywhere.
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_NO_BITMAP) == 0 && FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) == 0) {
        const FT_Bitmap& source = face->glyph->bitmap;
        g.left = face->glyph->bitmap_left;
        g.top = sized_font.metrics.ascent - face->glyph->bitmap_top;
        g.width = static_cast<int>(source.width);
        g.height = static_cast<int>(source.rows);
        g.levels.resize(static_cast<std::size_t>(g.width) * static_cast<std::size_t>(g.height));
        for (int y = 0; y < g.height; ++y) {
            const unsigned char* row = source.buffer + static_cast<std::ptrdiff_t>(y) * source.pitch;
            // 256 coverage values to 17 levels, rounded.
            for (int x = 0; x < g.width; ++x)
                g.levels[static_cast<std::size_t>(y * g.width + x)] = static_cast<std::uint8_t>((row[x] * grey_levels + 128) / 256);
        }
    }
    return s_glyphs.emplace(key, std::move(g)).first->second;
}

} // namespace sim::text
