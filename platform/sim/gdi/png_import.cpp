// Reading a PNG file into a pixel image through libpng, for comparing pictures.
#include <cstdio>
#include <memory>
#include <vector>

#ifdef SIM_HAVE_PNG
#include <png.h>
#endif

#include "platform/sim/gdi_inspect.h"

namespace sim {

namespace {

#ifdef SIM_HAVE_PNG
// Lets a unique_ptr close the file on every way out of read_png. unique_ptr does not call its
// deleter on a null pointer, so a failed fopen never reaches fclose.
struct FileCloser {
    void operator()(std::FILE* file) const { std::fclose(file); }
};

// libpng reports errors through longjmp: the pixels and the row pointers live in buffers
// owned by the caller, so nothing here owns a resource that the jump would skip.
base::Status decode(std::FILE* file, PixelImage& image, std::vector<unsigned char>& bytes, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return base::Status::error("png: cannot create the reader");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_read_struct(&png, nullptr, nullptr);
        return base::Status::error("png: cannot create the header");
    }
    // Every libpng error from here on lands in this branch, which frees both structures. They are
    // not reassigned after this point, so their values survive the jump.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        return base::Status::error("png: the file is damaged");
    }
    png_init_io(png, file);
    png_read_info(png, info);
    const png_uint_32 width = png_get_image_width(png, info);
    const png_uint_32 height = png_get_image_height(png, info);
    // Checked before any buffer is sized: the largest image accepted needs 16384 * 16384 * 3 =
    // 805,306,368 bytes, and both sides fit the int fields of PixelImage.
    if (width == 0 || height == 0 || width > 16384 || height > 16384) {
        png_destroy_read_struct(&png, &info, nullptr);
        return base::Status::error("png: expected at most 16384 x 16384 pixels");
    }
    // Everything becomes 8-bit RGB.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    png_set_gray_to_rgb(png);
    png_set_packing(png);
    // Applies the conversions requested above to info, so they must all come before it; the row
    // size read next is the converted one.
    png_read_update_info(png, info);
    // The row pointers are spaced width * 3 bytes apart, so a 100-pixel row must be exactly 300
    // bytes; a longer one would run into the next row or past the buffer.
    if (png_get_rowbytes(png, info) != static_cast<std::size_t>(width) * 3) {
        png_destroy_read_struct(&png, &info, nullptr);
        return base::Status::error("png: unexpected row layout");
    }
    // The buffer gets its full size before row addresses are taken, since a later resize could
    // move it and leave them dangling.
    bytes.resize(static_cast<std::size_t>(width) * height * 3);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y)
        rows[y] = bytes.data() + static_cast<std::size_t>(y) * width * 3;
    png_read_image(png, rows.data());
    // Reads on to the end of the file's chunks, so damage after the pixel data is also reported.
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    // Only the size is set here; read_png fills the pixels from bytes.
    image.width = static_cast<int>(width);
    image.height = static_cast<int>(height);
    return base::Status::success();
}
#endif

} // namespace

// Opens the file, lets decode fill the byte buffer and the size, then packs each three bytes into
// one COLORREF. Errors from decode do not name the file, so the path is put in front of them here.
base::Result<PixelImage> read_png(const std::string& path)
{
#ifdef SIM_HAVE_PNG
    std::unique_ptr<std::FILE, FileCloser> file(std::fopen(path.c_str(), "rb"));
    if (!file)
        return base::Status::error(path + ": cannot open");
    PixelImage image;
    std::vector<unsigned char> bytes;
    std::vector<png_bytep> rows;
    if (base::Status decoded = decode(file.get(), image, bytes, rows); !decoded)
        return base::Status::error(path + ": " + decoded.message);
    image.pixels.resize(static_cast<std::size_t>(image.width) * image.height);
    // Pixel i starts at byte 3 * i, so pixel 2 comes from bytes 6, 7 and 8.
    for (std::size_t i = 0; i < image.pixels.size(); ++i)
        image.pixels[i] = win16::RGB(bytes[3 * i], bytes[3 * i + 1], bytes[3 * i + 2]);
    return image;
#else
    return base::Status::error(path + ": this build has no PNG support (libpng was not found)");
#endif
}

} // namespace sim
