// Text into pixel surfaces: each glyph's mask painted at the pen position, which moves on
// by the glyph's advance.
#include "platform/sim/gdi/text_drawing.h"

namespace sim::gdi {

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

} // namespace sim::gdi
