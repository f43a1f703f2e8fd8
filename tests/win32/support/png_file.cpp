// PNG writer with stored (uncompressed) deflate blocks: signature, IHDR, one IDAT, IEND.
#include "support/png_file.h"

#include <array>
#include <cstdio>

#include "platform/win32/win32.h"

namespace wine_tests {
namespace {

using Bytes = std::vector<unsigned char>;

// Builds a whole PNG in memory and only then puts it on disk. write_png_file turns the colours
// into rows, zlib_stored wraps the rows as a zlib stream, and chunk frames each part with its
// length and a checksum from crc32. put32 writes the multi-byte numbers of the PNG format, high
// byte first. The lookup table inside crc32 is the only state kept between calls.
std::uint32_t crc32(const unsigned char* data, std::size_t size, std::uint32_t crc = 0)
{
    // Entry n is the remainder of the single byte n after eight bit steps, so the loop below
    // handles a byte per step. The table is built once, on the first call.
    static const std::array<std::uint32_t, 256> table = [] {
        std::array<std::uint32_t, 256> t {};
        for (std::uint32_t n = 0; n < 256; ++n) {
            std::uint32_t c = n;
            for (int k = 0; k < 8; ++k)
                c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[n] = c;
        }
        return t;
    }();
    // Inverted on entry and again on return; the two cancel when an earlier result is passed in as
    // crc, which continues that checksum over more data.
    crc = ~crc;
    for (std::size_t i = 0; i < size; ++i)
        crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(Bytes& out, std::uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out.push_back(static_cast<unsigned char>(value >> shift));
}

void chunk(Bytes& out, const char (&type)[5], const Bytes& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the type and the data but not the length, so the start is taken after
    // the length is written.
    const std::size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    put32(out, crc32(out.data() + start, out.size() - start));
}

// A zlib stream of stored blocks (at most 65,535 bytes each) and its Adler-32 checksum.
Bytes zlib_stored(const Bytes& raw)
{
    Bytes out { 0x78, 0x01 };
    std::size_t offset = 0;
    // The body runs at least once, so empty input still gives the final block that ends the
    // stream.
    do {
        const std::size_t size = std::min<std::size_t>(raw.size() - offset, 65535);
        const bool last = offset + size == raw.size();
        out.push_back(last ? 1 : 0);
        out.push_back(static_cast<unsigned char>(size));
        out.push_back(static_cast<unsigned char>(size >> 8));
        // A stored block repeats its length inverted, both low byte first: size 300 (0x012C) gives
        // 2C 01 D3 FE.
        out.push_back(static_cast<unsigned char>(~size));
        out.push_back(static_cast<unsigned char>(~size >> 8));
        out.insert(out.end(), raw.begin() + static_cast<std::ptrdiff_t>(offset), raw.begin() + static_cast<std::ptrdiff_t>(offset + size));
        offset += size;
    } while (offset < raw.size());
    std::uint32_t a = 1;
    std::uint32_t b = 0;
    for (unsigned char byte : raw) {
        a = (a + byte) % 65521;
        b = (b + a) % 65521;
    }
    put32(out, (b << 16) | a);
    return out;
}

} // namespace

bool write_png_file(const std::string& path, int width, int height, const std::vector<std::uint32_t>& colors, std::string* error)
{
    if (width <= 0 || height <= 0 || colors.size() != static_cast<std::size_t>(width) * height) {
        *error = "no picture to write";
        return false;
    }
    Bytes raw;
    raw.reserve(static_cast<std::size_t>(height) * (1 + 3 * static_cast<std::size_t>(width)));
    for (int y = 0; y < height; ++y) {
        raw.push_back(0); // filter: none
        for (int x = 0; x < width; ++x) {
            const std::uint32_t c = colors[static_cast<std::size_t>(y) * width + x];
            // Red is the low byte of a COLORREF, so going upwards gives PNG's order: 0x00332211
            // becomes 11 22 33.
            raw.push_back(static_cast<unsigned char>(c));
            raw.push_back(static_cast<unsigned char>(c >> 8));
            raw.push_back(static_cast<unsigned char>(c >> 16));
        }
    }
    Bytes file { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    Bytes header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header.insert(header.end(), { 8, 2, 0, 0, 0 }); // 8 bits, RGB, deflate, no filter, no interlace
    chunk(file, "IHDR", header);
    chunk(file, "IDAT", zlib_stored(raw));
    chunk(file, "IEND", {});

    const std::string temporary = path + ".partial";
    std::FILE* out = std::fopen(temporary.c_str(), "wb");
    if (out == nullptr) {
        *error = "cannot write " + temporary;
        return false;
    }
    const bool written = std::fwrite(file.data(), 1, file.size(), out) == file.size();
    // Buffered data may reach the disk only at the close, so its result counts as part of the
    // write. The file must also be closed before it is renamed.
    const bool closed = std::fclose(out) == 0;
    if (!written || !closed || !::MoveFileExA(temporary.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING)) {
        std::remove(temporary.c_str());
        *error = "cannot write " + path;
        return false;
    }
    return true;
}

} // namespace wine_tests
