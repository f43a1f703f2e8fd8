// Device-independent bitmap files: decoding, and LoadBitmap from a module's resources.
#include <cstdint>
#include <string>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/resources.h"

namespace sim {

namespace {

// Turns the bytes of an uncompressed 1, 4 or 8 bit bitmap file into palette, per-pixel indices and
// a top-down colour image, and builds a GDI bitmap from such a file held as a resource. The
// decoder checks sizes, header fields and offsets before it reads the table or pixels they
// describe, so its order of checks matters. A failed check returns an error naming the expected
// and found values. LoadBitmap drops that text and answers null.
constexpr std::size_t FILE_HEADER_SIZE = 14; // BITMAPFILEHEADER
constexpr std::uint32_t INFO_HEADER_SIZE = 40; // BITMAPINFOHEADER
constexpr std::int32_t MAX_SIDE = 16384; // larger pictures are refused, bounding the work
constexpr std::uint32_t BI_RGB = 0;

// Little-endian reads at an offset the caller has checked.
std::uint16_t read16(std::span<const unsigned char> bytes, std::size_t at)
{
    // The bytes are widened to int before the shift, and the low byte comes first: "BM" (0x42,
    // 0x4D) gives 0x4D42, which is 19778.
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}
std::uint32_t read32(std::span<const unsigned char> bytes, std::size_t at)
{
    return static_cast<std::uint32_t>(bytes[at]) | (static_cast<std::uint32_t>(bytes[at + 1]) << 8)
        | (static_cast<std::uint32_t>(bytes[at + 2]) << 16) | (static_cast<std::uint32_t>(bytes[at + 3]) << 24);
}

// "bitmap file: expected <what>, found <value>".
base::Status refuse(const std::string& expected, long long found, const char* found_what = "")
{
    // The last argument goes directly before the number, so a 12-byte information header reads
    // "expected an information header of 40 bytes, found a header of 12".
    return base::Status::error("bitmap file: expected " + expected + ", found " + found_what + std::to_string(found));
}

} // namespace

base::Result<DecodedBitmap> decode_bitmap_file(std::span<const unsigned char> bytes)
{
    // These 54 bytes cover each fixed field read below; the furthest, at offset 46, ends at byte
    // 50.
    if (bytes.size() < FILE_HEADER_SIZE + INFO_HEADER_SIZE)
        return refuse("at least " + std::to_string(FILE_HEADER_SIZE + INFO_HEADER_SIZE) + " bytes of headers", static_cast<long long>(bytes.size()), "a file of ");
    if (bytes[0] != 'B' || bytes[1] != 'M')
        return refuse("the signature 19778 (\"BM\")", read16(bytes, 0));
    std::uint32_t pixel_offset = read32(bytes, 10);
    std::uint32_t header_size = read32(bytes, 14);
    if (header_size != INFO_HEADER_SIZE)
        return refuse("an information header of 40 bytes", header_size, "a header of ");
    // Width and height are signed in the file. The casts keep a negative value negative, so a
    // top-down picture, which has a negative height, is refused below instead of appearing as a
    // huge size.
    auto width = static_cast<std::int32_t>(read32(bytes, 18));
    auto height = static_cast<std::int32_t>(read32(bytes, 22));
    std::uint16_t planes = read16(bytes, 26);
    std::uint16_t bits = read16(bytes, 28);
    std::uint32_t compression = read32(bytes, 30);
    std::uint32_t colours_used = read32(bytes, 46);
    if (width <= 0 || width > MAX_SIDE)
        return refuse("a width from 1 to " + std::to_string(MAX_SIDE), width);
    if (height <= 0 || height > MAX_SIDE)
        return refuse("a bottom-up height from 1 to " + std::to_string(MAX_SIDE), height);
    if (planes != 1)
        return refuse("1 plane", planes);
    if (bits != 1 && bits != 4 && bits != 8)
        return refuse("1, 4 or 8 bits per pixel", bits);
    if (compression != BI_RGB)
        return refuse("no compression (0)", compression, "compression ");
    std::uint32_t table_limit = 1u << bits;
    // Zero stands for a full table: at 4 bits per pixel it means 16 entries, at 8 bits 256.
    std::uint32_t colours = colours_used == 0 ? table_limit : colours_used;
    if (colours > table_limit)
        return refuse("at most " + std::to_string(table_limit) + " colour-table entries", colours);
    std::size_t table_offset = FILE_HEADER_SIZE + INFO_HEADER_SIZE;
    std::size_t table_end = table_offset + 4 * static_cast<std::size_t>(colours);
    if (table_end > bytes.size())
        return refuse("a colour table ending at byte " + std::to_string(table_end), static_cast<long long>(bytes.size()), "a file of ");
    // A gap between table and pixels is accepted; an offset pointing back into the headers or
    // table is not.
    if (pixel_offset < table_end)
        return refuse("the pixels at or after byte " + std::to_string(table_end), pixel_offset, "them at ");
    // Rows are padded to whole 4-byte units. A width of 10 at 4 bits needs 40 bits, (40 + 31) / 32
    // = 2 units, so 8 bytes.
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::size_t pixels_end = static_cast<std::size_t>(pixel_offset) + stride * static_cast<std::size_t>(height);
    if (pixels_end > bytes.size())
        return refuse("pixels ending at byte " + std::to_string(pixels_end), static_cast<long long>(bytes.size()), "a file of ");

    DecodedBitmap result;
    result.bits_per_pixel = bits;
    for (std::uint32_t i = 0; i < colours; ++i) {
        std::size_t at = table_offset + 4 * i; // blue, green, red, reserved
        result.palette.push_back(win16::RGB(bytes[at + 2], bytes[at + 1], bytes[at]));
    }
    result.image.width = width;
    result.image.height = height;
    // Allocated after the file has proved long enough to hold the pixels, so a short file claiming
    // a large picture costs nothing here.
    result.indices.resize(static_cast<std::size_t>(width) * static_cast<std::size_t>(height));
    result.image.pixels.resize(result.indices.size());
    int per_byte = 8 / bits;
    unsigned mask = (1u << bits) - 1;
    for (std::int32_t row = 0; row < height; ++row) {
        // Rows are stored bottom-up: the file's first row is the picture's last.
        std::size_t row_start = pixel_offset + stride * static_cast<std::size_t>(height - 1 - row);
        for (std::int32_t column = 0; column < width; ++column) {
            unsigned byte = bytes[row_start + static_cast<std::size_t>(column / per_byte)];
            // At 4 bits, column 3 is the second pixel of byte 1: the shift is 8 - 4 * 2 = 0, the
            // low half. Column 2 gets shift 4, the high half.
            int shift = 8 - bits * (column % per_byte + 1); // leftmost pixel in the high bits
            unsigned index = (byte >> shift) & mask;
            // A short table leaves some index values without a colour: with 10 entries at 4 bits,
            // index 12 is refused. This keeps the palette lookup below in range.
            if (index >= colours)
                return refuse("colour indices below " + std::to_string(colours), index);
            auto at = static_cast<std::size_t>(row) * static_cast<std::size_t>(width) + static_cast<std::size_t>(column);
            result.indices[at] = static_cast<unsigned char>(index);
            result.image.pixels[at] = result.palette[index];
        }
    }
    return result;
}

} // namespace sim

namespace win16 {

// A missing resource, a file the decoder refuses and a failed object creation all give null.
// Otherwise the new object lives until DeleteObject or a reset.
HBITMAP LoadBitmap(HINSTANCE instance, const char* name)
{
    auto bytes = sim::find_bitmap_resource(instance, name);
    if (!bytes)
        return nullptr;
    auto decoded = sim::decode_bitmap_file(*bytes);
    if (!decoded)
        return nullptr;
    // The result is a device bitmap: the screen's depth, whatever the file's was.
    sim::gdi::Surface surface(decoded->image.width, decoded->image.height, 0);
    for (int y = 0; y < decoded->image.height; ++y)
        for (int x = 0; x < decoded->image.width; ++x)
            surface.set_pixel(x, y, decoded->image.at(x, y));
    return sim::gdi::create_object(sim::gdi::Bitmap { std::move(surface), 32 });
}

} // namespace win16
