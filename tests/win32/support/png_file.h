// PNG files from the Win32 side, where the cross build has no libpng: 8-bit RGB, the image
// data in uncompressed deflate blocks (valid PNG that every reader takes, just larger).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace wine_tests {

// `colors` are COLORREF values (0x00BBGGRR), row by row, top row first. Writes to a
// temporary file beside `path` and renames it; false with `error` set when it cannot.
bool write_png_file(const std::string& path, int width, int height, const std::vector<std::uint32_t>& colors, std::string* error);

} // namespace wine_tests
