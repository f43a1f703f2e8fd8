// BitBlt between DCs (SRCCOPY).
#include <algorithm>
#include <vector>

#include "platform/sim/gdi/gdi_internal.h"

namespace win16 {

using namespace sim::gdi;

// Copies a block of pixels from one DC's surface to another's in three steps: clip to the
// destination, read the source into a buffer, write the buffer out. Bad handles, another raster
// operation, negative sizes or a missing surface give FALSE before a pixel changes.
BOOL BitBlt(HDC dest, int x, int y, int width, int height, HDC source, int source_x, int source_y, DWORD rop)
{
    auto* to_dc = find_dc(dest);
    auto* from_dc = find_dc(source);
    if (!to_dc || !from_dc || rop != SRCCOPY || width < 0 || height < 0)
        return FALSE;
    auto* to = dc_surface(*to_dc);
    auto* from = dc_surface(*from_dc);
    if (!to || !from)
        return FALSE;
    // Clip to the destination first, so the work is bounded by the surface. Source pixels
    // outside the source surface copy nothing.
    long long first_column = std::max<long long>(0, -static_cast<long long>(x));
    long long last_column = std::min<long long>(width, static_cast<long long>(to->width()) - x);
    long long first_row = std::max<long long>(0, -static_cast<long long>(y));
    long long last_row = std::min<long long>(height, static_cast<long long>(to->height()) - y);
    // A block wholly off the destination, or of zero size, is a success that paints nothing.
    if (first_column >= last_column || first_row >= last_row)
        return TRUE;
    int columns = static_cast<int>(last_column - first_column);
    int rows = static_cast<int>(last_row - first_row);
    // Read the whole block before writing, so a copy within one surface sees the old pixels.
    std::vector<COLORREF> block(static_cast<std::size_t>(columns) * static_cast<std::size_t>(rows));
    auto at = [columns](int row, int column) { return static_cast<std::size_t>(row) * static_cast<std::size_t>(columns) + static_cast<std::size_t>(column); };
    int dx = x + static_cast<int>(first_column), dy = y + static_cast<int>(first_row);
    // The source start moves by the same amount as was clipped, keeping both sides aligned.
    long long sx = static_cast<long long>(source_x) + first_column, sy = static_cast<long long>(source_y) + first_row;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            long long fx = sx + column, fy = sy + row;
            bool inside = fx >= 0 && fy >= 0 && fx < from->width() && fy < from->height();
            // CLR_INVALID marks a pixel with no source; the write loop skips it and the
            // destination keeps its colour.
            block[at(row, column)] = inside ? from->pixel(static_cast<int>(fx), static_cast<int>(fy)) : CLR_INVALID;
        }
    }
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            if (block[at(row, column)] != CLR_INVALID)
                to->set_pixel(dx + column, dy + row, block[at(row, column)]);
        }
    }
    return TRUE;
}

} // namespace win16
