// Helpers of the GDI tests: a fixture that resets the sim, a plain window of a given client
// size, and a writer of device-independent bitmap files.
#pragma once

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/platform.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/sim.h"

namespace gdi_test {

using namespace win16;

constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr COLORREF BLACK = 0x00000000;
constexpr COLORREF LIGHT_GRAY = 0x00C0C0C0;
constexpr COLORREF DARK_GRAY = 0x00808080;
constexpr COLORREF RED = 0x000000FF;
constexpr COLORREF BLUE = 0x00FF0000;

class GdiTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }

    // A top-level window without frame or caption, so its client area is width x height.
    HWND make_window(int width, int height)
    {
        static const char* const class_name = "GDI_TEST_WINDOW";
        if (!m_registered) {
            WNDCLASS wc {};
            wc.lpfnWndProc = DefWindowProc;
            wc.lpszClassName = class_name;
            m_registered = RegisterClass(&wc) != 0;
        }
        return CreateWindow(class_name, "", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    }

    // A memory DC drawing on a fresh bitmap filled with one colour.
    HDC memory_dc(int width, int height, COLORREF fill, HBITMAP* bitmap_out = nullptr)
    {
        HDC dc = CreateCompatibleDC(nullptr);
        HBITMAP bitmap = sim::create_bitmap(width, height, fill);
        SelectObject(dc, bitmap);
        if (bitmap_out)
            *bitmap_out = bitmap;
        return dc;
    }

private:
    bool m_registered = false;
};

// Builds a bitmap file: BITMAPFILEHEADER, a 40-byte BITMAPINFOHEADER, the colour table
// (COLORREF values), then the rows bottom-up, each padded to 4 bytes. `rows` holds colour
// indices, top row first. The header's colour count is 0 ("all") for a full table, else
// the table's size.
inline std::vector<unsigned char> bitmap_file(int bits, const std::vector<COLORREF>& palette,
    const std::vector<std::vector<int>>& rows)
{
    std::uint32_t colours_used = palette.size() == (std::size_t { 1 } << bits) ? 0 : static_cast<std::uint32_t>(palette.size());
    int height = static_cast<int>(rows.size());
    int width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    std::size_t stride = ((static_cast<std::size_t>(width) * bits + 31) / 32) * 4;
    std::uint32_t offset = 14 + 40 + 4 * static_cast<std::uint32_t>(palette.size());
    std::vector<unsigned char> out;
    auto put16 = [&](std::uint32_t v) { out.push_back(v & 0xFF); out.push_back((v >> 8) & 0xFF); };
    auto put32 = [&](std::uint32_t v) { put16(v & 0xFFFF); put16(v >> 16); };
    out.push_back('B');
    out.push_back('M');
    put32(offset + static_cast<std::uint32_t>(stride * height));
    put32(0);
    put32(offset);
    put32(40);
    put32(static_cast<std::uint32_t>(width));
    put32(static_cast<std::uint32_t>(height));
    put16(1);
    put16(static_cast<std::uint32_t>(bits));
    put32(0); // no compression
    put32(static_cast<std::uint32_t>(stride * height));
    put32(3780);
    put32(3780);
    put32(colours_used);
    put32(0);
    for (COLORREF c : palette) {
        out.push_back(GetBValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetRValue(c));
        out.push_back(0);
    }
    for (int r = height - 1; r >= 0; --r) {
        std::vector<unsigned char> row(stride, 0);
        for (int x = 0; x < width; ++x) {
            int per_byte = 8 / bits;
            int shift = 8 - bits * (x % per_byte + 1);
            row[static_cast<std::size_t>(x / per_byte)] |= static_cast<unsigned char>(rows[static_cast<std::size_t>(r)][static_cast<std::size_t>(x)] << shift);
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

inline void put32_at(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<unsigned char>((v >> (8 * i)) & 0xFF);
}
inline void put16_at(std::vector<unsigned char>& bytes, std::size_t at, std::uint32_t v)
{
    bytes[at] = static_cast<unsigned char>(v & 0xFF);
    bytes[at + 1] = static_cast<unsigned char>((v >> 8) & 0xFF);
}

// Parameterised cases print as their name.
template <typename Case>
requires requires(const Case& c) { c.name; }
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

inline std::string hex(COLORREF c)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%06X", static_cast<unsigned>(c));
    return text;
}

} // namespace gdi_test
