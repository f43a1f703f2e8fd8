// What tests and tools read of the GDI: pixels, DC state, stock objects, test bitmaps.
#include <cstdio>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/gdi_inspect.h"

namespace sim {

namespace {

// Gives tests and tools snapshots of surfaces and DC state, and makes filled bitmaps for them.
// Pixels are returned as copies, so later drawing does not alter an image already taken. Lookups
// that find nothing give an empty optional.
PixelImage copy_of(const gdi::Surface& surface)
{
    return PixelImage { surface.width(), surface.height(), surface.pixels() };
}

} // namespace

win16::COLORREF PixelImage::at(int x, int y) const
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return gdi::CLR_INVALID;
    // Row by row from the top: in an image 10 wide, (3, 2) is element 23.
    return pixels[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)];
}

std::optional<PixelImage> window_pixels(win16::HWND hwnd)
{
    // Looks without creating or resizing, so a window with no surface yet gives nothing.
    auto* surface = gdi::existing_window_surface(hwnd);
    if (!surface)
        return std::nullopt;
    return copy_of(*surface);
}

std::optional<PixelImage> dc_pixels(win16::HDC dc)
{
    auto* found = gdi::find_dc(dc);
    // Unlike window_pixels, this can create or resize a window's surface, since dc_surface goes
    // through window_surface.
    auto* surface = found ? gdi::dc_surface(*found) : nullptr;
    if (!surface)
        return std::nullopt;
    return copy_of(*surface);
}

std::optional<PixelImage> bitmap_pixels(win16::HBITMAP bitmap)
{
    auto* found = gdi::find_bitmap(bitmap);
    if (!found)
        return std::nullopt;
    return copy_of(found->surface);
}

std::optional<DeviceContextState> device_context_state(win16::HDC dc)
{
    auto* found = gdi::find_dc(dc);
    if (!found)
        return std::nullopt;
    return DeviceContextState { found->pen, found->brush, found->bitmap, found->map_mode, found->position };
}

std::string describe(const DeviceContextState& state)
{
    char text[160];
    // snprintf cuts text that exceeds the buffer and still terminates it.
    std::snprintf(text, sizeof text, "pen=%p brush=%p bitmap=%p map_mode=%d position=(%d, %d)",
        static_cast<void*>(state.pen), static_cast<void*>(state.brush), static_cast<void*>(state.bitmap),
        state.map_mode, static_cast<int>(state.position.x), static_cast<int>(state.position.y));
    return text;
}

bool is_stock_object(win16::HGDIOBJ object)
{
    auto* found = gdi::find_object(object);
    return found && found->stock;
}

int refused_deletions() { return gdi::refused_deletions(); }

win16::HBITMAP create_bitmap(int width, int height, win16::COLORREF fill)
{
    if (width <= 0 || height <= 0 || width > 16384 || height > 16384)
        return nullptr;
    // Masking clears the top byte, so a fill of 0xFFFFFFFF is stored as white and not as
    // CLR_INVALID.
    return gdi::create_object(gdi::Bitmap { gdi::Surface(width, height, fill & 0x00FFFFFF), 32 });
}

} // namespace sim
