// Test and tool access to the sim's GDI: pixels of windows, DCs and bitmaps, the state of
// a DC, device-independent bitmap decoding, and PNG export.
#pragma once

#include <cstddef>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/api/gdi.h"

namespace sim {

// A copy of a surface's pixels: COLORREF values (0x00BBGGRR), row 0 at the top.
struct PixelImage {
    int width = 0;
    int height = 0;
    std::vector<win16::COLORREF> pixels; // width * height, row by row

    // CLR_INVALID (0xFFFFFFFF) outside the image.
    win16::COLORREF at(int x, int y) const;
};

// The client area of a window as the GDI holds it (nothing when the window was never
// drawn on through GetDC, or is not a window).
std::optional<PixelImage> window_pixels(win16::HWND hwnd);
// What a DC draws on: the screen, a window's client area or a memory DC's bitmap.
std::optional<PixelImage> dc_pixels(win16::HDC dc);
std::optional<PixelImage> bitmap_pixels(win16::HBITMAP bitmap);

// What is selected into a DC and its modes, so that a test can check that a paint leaves
// a DC as it found it.
struct DeviceContextState {
    win16::HGDIOBJ pen = nullptr;
    win16::HGDIOBJ brush = nullptr;
    win16::HGDIOBJ bitmap = nullptr; // memory DCs only
    int map_mode = 0;
    win16::POINT position {}; // the current position of MoveTo and LineTo
};
std::optional<DeviceContextState> device_context_state(win16::HDC dc);
std::string describe(const DeviceContextState& state);

bool is_stock_object(win16::HGDIOBJ object);

// The pixels of a rectangle's frame that DrawFocusRect inverts: every other one along the
// frame, walked from the top-right pixel leftwards, down, rightwards and up
// (DrawingTest.FocusRectInvertsEveryOtherFramePixelInTheRectanglesPhase).
void for_each_focus_rect_pixel(const win16::RECT& rect, const std::function<void(int x, int y)>& visit);
bool focus_rect_inverts(const win16::RECT& rect, int x, int y);
// How many DeleteObject calls were refused since the last reset (a stock object, an object
// still selected, or a handle that is no object).
int refused_deletions();

// A device bitmap of the given size filled with one colour, as a test's drawing target;
// null when a GDI fault is injected. Deleted with DeleteObject like any other.
win16::HBITMAP create_bitmap(int width, int height, win16::COLORREF fill);

// A decoded device-independent bitmap file (BITMAPFILEHEADER, BITMAPINFOHEADER, colour
// table, pixels): 1, 4 or 8 bits per pixel, uncompressed, bottom-up.
struct DecodedBitmap {
    int bits_per_pixel = 0;
    std::vector<win16::COLORREF> palette; // the colour table as COLORREF values
    std::vector<unsigned char> indices; // width * height colour-table indices, top row first
    PixelImage image; // the pixels in colour, top row first
};
// Refuses anything malformed with an error saying what was expected, and never reads
// outside `bytes`.
base::Result<DecodedBitmap> decode_bitmap_file(std::span<const unsigned char> bytes);

// Writes the image as a PNG file, each pixel scaled up to a `scale` x `scale` block.
// Writes to a temporary file beside `path` and renames it, so no half-written file stays.
// Answers an error when the file cannot be written or the build has no libpng.
base::Status write_png(const PixelImage& image, const std::string& path, int scale = 1);
// Reads a PNG file of any colour type as an opaque image (alpha is dropped, 16-bit samples
// are cut to 8, palettes and grey expanded); an error when it cannot.
base::Result<PixelImage> read_png(const std::string& path);

} // namespace sim
