// Text into pixel surfaces: each glyph's mask painted at the pen position, which moves on
// by the glyph's advance.
#include "platform/sim/gdi/text_drawing.h"

#include <algorithm>
#include <functional>

namespace sim::gdi {

namespace {

// How far each level of 16 lets the background show through, out of 255: the platform's
// ramp, read backwards (level 16 shows none of it). Levels 10 and 14 are measured (the close
// cross); the other steps follow the same curve, about 255 * (i / 16)^0.43.
constexpr int s_ramp[text::grey_levels + 1] = { 0, 0x4d, 0x68, 0x7c, 0x8c, 0x9a, 0xa7, 0xb2, 0xbd, 0xc7, 0xd0, 0xd9, 0xe1, 0xe9, 0xf0, 0xf8, 0xff };

int blend_channel(int there, int text, int level)
{
    const int reach = s_ramp[text::grey_levels - level];
    if (there > text)
        return text + (there - text) * (std::min(255, text + reach) - text) / (255 - text);
    if (there < text)
        return text - (text - there) * (text - std::max(0, text - reach)) / text;
    return there;
}

// Calls `visit` for each pixel of the string's smoothed glyphs that has a level above 0.
void for_each_level(const text::FontSpec& font, int x, int y, std::string_view text, const std::function<void(int, int, int)>& visit)
{
    int pen = x;
    for (char c : text) {
        const auto character = static_cast<unsigned char>(c);
        const text::GreyGlyph& g = text::grey_glyph(font, character);
        for (int row = 0; row < g.height; ++row)
            for (int column = 0; column < g.width; ++column)
                if (const int level = g.level(column, row); level > 0)
                    visit(pen + g.left + column, y + g.top + row, level);
        pen += text::glyph(font, character).drawn_advance;
    }
}

} // namespace

int draw_text(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color, const win16::RECT* clip)
{
    int pen = x;
    for (char c : text) {
        const text::Glyph& g = text::glyph(font, static_cast<unsigned char>(c));
        for (int row = 0; row < g.height; ++row) {
            for (int column = 0; column < g.width; ++column) {
                if (!g.covers(column, row))
                    continue;
                const int px = pen + g.left + column;
                const int py = y + g.top + row;
                if (clip && (px < clip->left || px >= clip->right || py < clip->top || py >= clip->bottom))
                    continue;
                surface.set_pixel(px, py, color);
            }
        }
        pen += g.drawn_advance;
    }
    return pen - x;
}

void draw_smoothed_text(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color)
{
    for_each_level(font, x, y, text, [&](int px, int py, int level) {
        const win16::COLORREF there = surface.pixel(px, py);
        win16::COLORREF blended = 0;
        for (int shift = 0; shift < 24; shift += 8)
            blended |= static_cast<win16::COLORREF>(blend_channel(static_cast<int>((there >> shift) & 0xFF), static_cast<int>((color >> shift) & 0xFF), level))
                << shift;
        surface.set_pixel(px, py, blended);
    });
}

void draw_smoothed_text_solid(Surface& surface, const text::FontSpec& font, int x, int y, std::string_view text, win16::COLORREF color,
    int min_level)
{
    for_each_level(font, x, y, text, [&](int px, int py, int level) {
        if (level >= min_level)
            surface.set_pixel(px, py, color);
    });
}

} // namespace sim::gdi
