// Writing a pixel image as a PNG file through libpng, scaled up by whole pixels.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <vector>

#if defined(_WIN32)
#include <io.h>
#include <sys/stat.h>
#else
#include <unistd.h>
#endif

#ifdef SIM_HAVE_PNG
#include <png.h>
#endif

#include "platform/sim/gdi_inspect.h"

namespace sim {

namespace {

#ifdef SIM_HAVE_PNG
// Writes the rows with libpng; its errors come back through setjmp, so nothing here may
// own a resource that a longjmp would skip.
base::Status encode(std::FILE* file, int width, int height, std::vector<png_bytep>& rows)
{
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png)
        return base::Status::error("png: cannot create the writer");
    png_infop info = png_create_info_struct(png);
    if (!info) {
        png_destroy_write_struct(&png, nullptr);
        return base::Status::error("png: cannot create the header");
    }
    // setjmp answers 0 when first called; a libpng error in any call below jumps back here with a
    // nonzero value. Both structs are then freed, while the stream stays open for write_png to
    // close. The rows belong to the caller, so the jump skips no destructor.
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return base::Status::error("png: the encoder failed");
    }
    png_init_io(png, file);
    // Eight bits for each of three channels, which must match the three bytes per pixel that
    // write_png lays out.
    png_set_IHDR(png, info, static_cast<png_uint_32>(width), static_cast<png_uint_32>(height), 8, PNG_COLOR_TYPE_RGB,
        PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return base::Status::success();
}
#endif

#ifdef SIM_HAVE_PNG
// Why the picture may not take the place of what is at `path` (empty when it may): only a
// regular file is replaced, or a new name made.
std::string not_replaceable(const std::string& path)
{
    std::error_code error;
    // symlink_status looks at the link itself, where status would follow it and report the
    // target's type.
    switch (std::filesystem::symlink_status(path, error).type()) {
    case std::filesystem::file_type::not_found:
    case std::filesystem::file_type::regular:
        return {};
    case std::filesystem::file_type::directory:
        return "it is a directory";
    case std::filesystem::file_type::symlink:
        return "it is a symbolic link (write to the file it leads to)";
    default:
        // When the type cannot be read, the error code is set and its message is the better
        // answer.
        return error ? error.message() : "it is not a regular file (a FIFO, socket or device)";
    }
}

// A new file "<path>.<16 random hex digits>.partial", made here: never a name that exists
// (a file or link planted there is not opened; another name is drawn).
std::FILE* create_fresh(const std::string& path, std::string& made)
{
    std::random_device device;
    for (int attempt = 0; attempt < 4; ++attempt) {
        // Two 32-bit values at eight hex digits each, plus the terminating zero.
        char digits[17];
        std::snprintf(digits, sizeof digits, "%08x%08x", device(), device());
        made = path + "." + digits + ".partial";
#if defined(_WIN32)
        int file = _open(made.c_str(), _O_CREAT | _O_EXCL | _O_WRONLY | _O_BINARY | _O_NOINHERIT, _S_IREAD | _S_IWRITE);
#else
        // O_EXCL makes open fail with EEXIST when the name is taken, even by a dangling link.
        int file = ::open(made.c_str(), O_CREAT | O_EXCL | O_WRONLY | O_NOFOLLOW | O_CLOEXEC, 0666);
#endif
        if (file >= 0) {
#if defined(_WIN32)
            std::FILE* stream = _fdopen(file, "wb");
#else
            std::FILE* stream = fdopen(file, "wb");
#endif
            if (stream)
                return stream;
            // Closing and removing may overwrite errno, which write_png turns into its message.
            int saved = errno;
#if defined(_WIN32)
            _close(file);
#else
            ::close(file);
#endif
            std::remove(made.c_str());
            errno = saved;
            return nullptr;
        }
        // Only a name clash is worth another draw; the loop gives up after four.
        if (errno != EEXIST)
            return nullptr;
    }
    return nullptr;
}
#endif

} // namespace

// Checks the image, scales it into packed RGB rows, encodes them into a temporary file and renames
// that onto the path. A failure on the way removes the temporary file and leaves what was at the
// path.
base::Status write_png(const PixelImage& image, const std::string& path, int scale)
{
#ifdef SIM_HAVE_PNG
    if (image.width <= 0 || image.height <= 0 || scale < 1 || scale > 64)
        return base::Status::error(path + ": expected a non-empty image and a scale from 1 to 64");
    if (image.pixels.size() != static_cast<std::size_t>(image.width) * static_cast<std::size_t>(image.height))
        return base::Status::error(path + ": expected " + std::to_string(image.width * image.height) + " pixels, found " + std::to_string(image.pixels.size()));
    // Counted in 64 bits, before the int products below. For example, 1024 x 1024 at scale 8 gives
    // exactly 67,108,864 and passes; scale 9 is refused.
    long long scaled = static_cast<long long>(image.width) * image.height * scale * scale;
    if (image.width > 65536 || image.height > 65536 || scaled > (1LL << 26))
        return base::Status::error(path + ": expected at most 67,108,864 pixels after scaling, found " + std::to_string(scaled));
    int width = image.width * scale;
    int height = image.height * scale;
    std::vector<unsigned char> bytes(static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3);
    std::vector<png_bytep> rows(static_cast<std::size_t>(height));
    for (int y = 0; y < height; ++y) {
        unsigned char* row = bytes.data() + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 3;
        // The row pointers lead into bytes, which must not be resized before encode returns.
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < width; ++x) {
            // Integer division repeats each source pixel: at scale 3, x from 0 to 2 reads column 0
            // and x from 3 to 5 reads column 1.
            win16::COLORREF color = image.at(x / scale, y / scale);
            row[3 * x] = win16::GetRValue(color);
            row[3 * x + 1] = win16::GetGValue(color);
            row[3 * x + 2] = win16::GetBValue(color);
        }
    }
    // Checked before the temporary file is made, so a refusal leaves nothing behind.
    if (std::string why = not_replaceable(path); !why.empty())
        return base::Status::error(path + ": " + why + "; nothing written");
    std::string temporary;
    // Being in the target's directory lets the later rename work without moving data between file
    // systems.
    std::FILE* file = create_fresh(path, temporary);
    if (!file)
        return base::Status::error(path + ": cannot make a new file beside it: " + std::strerror(errno));
    base::Status written = encode(file, width, height, rows);
    // fclose comes first in the condition so that it runs even after a failed encode. It flushes
    // buffered data, so a full disk may show only here; an earlier encoder error is kept.
    if (std::fclose(file) != 0 && written)
        written = base::Status::error(temporary + ": cannot finish writing");
    if (!written) {
        std::remove(temporary.c_str());
        return written;
    }
    if (std::rename(temporary.c_str(), path.c_str()) != 0) {
        std::remove(temporary.c_str());
        return base::Status::error(path + ": cannot replace the file");
    }
    return base::Status::success();
#else
    (void)image;
    (void)scale;
    return base::Status::error(path + ": this build has no PNG support (libpng was not found)");
#endif
}

} // namespace sim
