// Bitmap files: decoding 1, 4 and 8 bits per pixel, refusing malformed files, LoadBitmap.
#include <functional>

#include "platform/sim/resources.h"
#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

// The position in the vector is the colour index in the files, so reordering a palette changes
// what the rows below mean.
const std::vector<COLORREF> s_two = { BLACK, WHITE };
// Four colours are fewer than 4 or 8 bits can index, which exercises short colour tables and
// leaves room for an index beyond the table.
const std::vector<COLORREF> s_four = { BLACK, RED, BLUE, LIGHT_GRAY };

// The rows are written as the picture is seen, top row first, and each number is an index into the
// palette.
struct DecodeCase {
    const char* name;
    int bits;
    std::vector<COLORREF> palette;
    std::vector<std::vector<int>> rows;
};

// Widths chosen so that rows need padding and, for 1 bit, span more than one byte.
const DecodeCase s_decode_cases[] = {
    { "1 bit, 11 wide", 1, s_two,
        { { 1, 0, 0, 1, 1, 0, 1, 0, 1, 1, 1 }, { 0, 1, 1, 0, 0, 1, 0, 1, 0, 0, 0 }, { 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 1 } } },
    { "4 bits, 5 wide", 4, s_four, { { 0, 1, 2, 3, 0 }, { 3, 3, 2, 1, 1 } } },
    { "8 bits, 3 wide", 8, s_four, { { 3, 0, 1 }, { 2, 2, 3 }, { 1, 0, 0 }, { 0, 3, 2 } } },
    { "1 pixel", 4, s_four, { { 2 } } },
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> { };

// Bitmap files store the bottom row first, so rows[0] coming back as y = 0 proves the flip. Rows
// are also padded to 4 bytes in the file: 5 pixels of 4 bits take 3 bytes and one of padding.
TEST_P(DecodeTest, DecodesBottomUpRowsIntoATopDownPicture)
{
    const auto& c = GetParam();
    auto bytes = bitmap_file(c.bits, c.palette, c.rows);
    auto decoded = sim::decode_bitmap_file(bytes);
    // Has to stop the test on failure, since the lines below read through the result.
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
    EXPECT_EQ(decoded->bits_per_pixel, c.bits);
    EXPECT_EQ(decoded->palette, c.palette);
    ASSERT_EQ(decoded->image.width, static_cast<int>(c.rows[0].size()));
    ASSERT_EQ(decoded->image.height, static_cast<int>(c.rows.size()));
    for (int y = 0; y < decoded->image.height; ++y)
        for (int x = 0; x < decoded->image.width; ++x) {
            int index = c.rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)];
            // The decoded indices carry no padding: in the 5-wide case pixel (1, 1) sits at 1 * 5
            // + 1 = 6 and holds 3. Index and colour are checked apart, so a misread pixel can be
            // told from a misread colour table.
            EXPECT_EQ(decoded->indices[static_cast<std::size_t>(y * decoded->image.width + x)], index) << c.name << " (" << x << ", " << y << ")";
            EXPECT_EQ(hex(decoded->image.at(x, y)), hex(c.palette[static_cast<std::size_t>(index)])) << c.name << " (" << x << ", " << y << ")";
        }
}

INSTANTIATE_TEST_SUITE_P(Cases, DecodeTest, ::testing::ValuesIn(s_decode_cases));

// A valid 4-bit, 5 x 2 file with a 4-entry table, spoilt one way per case.
std::vector<unsigned char> good_file() { return bitmap_file(4, s_four, { { 0, 1, 2, 3, 0 }, { 3, 3, 2, 1, 1 } }); }

struct MalformedCase {
    const char* name;
    // Gets the whole file and may change its length as well as its bytes.
    std::function<void(std::vector<unsigned char>&)> spoil;
    const char* error_part; // a part of the expected error text
};

// The offsets follow the layout of the good file: 14 bytes of file header, 40 of information
// header, 4 colours of 4 bytes up to 70, then 2 rows of 4 bytes up to 78. A table of 16 entries
// would end at 54 + 64 = 118, past the end. One of 17 would too, but its expected text requires
// the limit of the depth to be checked first. The last row sets the first pixel to index 7 where
// only 4 colours exist.
const MalformedCase s_malformed_cases[] = {
    { "empty", [](auto& b) { b.clear(); }, "bytes of headers" },
    { "cut inside the headers", [](auto& b) { b.resize(40); }, "bytes of headers" },
    { "wrong signature", [](auto& b) { b[0] = 'X'; }, "signature" },
    { "core header", [](auto& b) { put32_at(b, 14, 12); }, "information header of 40 bytes" },
    { "zero width", [](auto& b) { put32_at(b, 18, 0); }, "width" },
    { "huge width", [](auto& b) { put32_at(b, 18, 0x7FFFFFFF); }, "width" },
    { "top-down", [](auto& b) { put32_at(b, 22, static_cast<std::uint32_t>(-2)); }, "bottom-up height" },
    { "two planes", [](auto& b) { put16_at(b, 26, 2); }, "1 plane" },
    { "24 bits per pixel", [](auto& b) { put16_at(b, 28, 24); }, "1, 4 or 8 bits" },
    { "run-length compressed", [](auto& b) { put32_at(b, 30, 2); }, "no compression" },
    { "colour table larger than the depth allows", [](auto& b) { put32_at(b, 46, 17); }, "at most 16 colour-table entries" },
    { "colour table past the end", [](auto& b) { put32_at(b, 46, 16); }, "colour table ending" },
    { "pixels overlapping the table", [](auto& b) { put32_at(b, 10, 60); }, "pixels at or after" },
    { "pixels past the end", [](auto& b) { b.pop_back(); }, "pixels ending" },
    { "pixel offset far past the end", [](auto& b) { put32_at(b, 10, 0xFFFFFFF0u); }, "pixels ending" },
    { "index beyond the colour table", [](auto& b) { b[14 + 40 + 16] = 0x70; }, "colour indices below 4" },
};

class MalformedTest : public ::testing::TestWithParam<MalformedCase> { };

TEST_P(MalformedTest, IsRefusedWithAReason)
{
    const auto& c = GetParam();
    auto bytes = good_file();
    // Proves that the refusal below comes from the spoiling and not from the file it started with.
    ASSERT_TRUE(sim::decode_bitmap_file(bytes)) << "the unspoilt file decodes";
    c.spoil(bytes);
    // A copy of exactly the file's size, so a read past the end shows under the sanitizer.
    std::vector<unsigned char> exact(bytes.begin(), bytes.end());
    auto decoded = sim::decode_bitmap_file(exact);
    EXPECT_FALSE(decoded) << c.name;
    EXPECT_NE(decoded.error().find(c.error_part), std::string::npos) << c.name << ": expected an error about \"" << c.error_part << "\", got \"" << decoded.error() << "\"";
}

INSTANTIATE_TEST_SUITE_P(Cases, MalformedTest, ::testing::ValuesIn(s_malformed_cases));

// A module of this test's own: a resource script naming two bitmap files, one of them broken.
class LoadBitmapTest : public GdiTest {
protected:
    void SetUp() override
    {
        GdiTest::SetUp();
        m_good = bitmap_file(4, s_four, { { 0, 1, 2 }, { 3, 2, 1 } });
        m_broken = m_good;
        // Byte 28 holds the bits per pixel, and 24 is a depth the decoder refuses. Registering the
        // module still has to succeed; the broken file only matters when LoadBitmap asks for it.
        m_broken[28] = 24;
        // The entries point into the two vectors, and the directory points to the entries. None of
        // these members may be resized or reassigned while the module is registered.
        m_files[0] = { "good.bmp", m_good.data(), m_good.size() };
        m_files[1] = { "broken.bmp", m_broken.data(), m_broken.size() };
        m_directory = { "7 BITMAP \"good.bmp\"\n8 BITMAP \"broken.bmp\"\n", m_files, 2 };
        ASSERT_EQ(sim::register_module_resources(instance(), &m_directory).message, "");
    }
    void TearDown() override
    {
        // The module goes first, while the file data it was registered with still exists in the
        // members.
        sim::unregister_module_resources(instance());
        GdiTest::TearDown();
    }
    // A made-up handle. It has to differ from the 0x4B00 that stands for another module below.
    static HINSTANCE instance() { return reinterpret_cast<HINSTANCE>(0x4A00); }

    std::vector<unsigned char> m_good, m_broken;
    SimResourceFile m_files[2] {};
    SimResourceDirectory m_directory {};
};

TEST_F(LoadBitmapTest, LoadsADeviceBitmapWithTheFilesPixels)
{
    HBITMAP bitmap = LoadBitmap(instance(), MAKEINTRESOURCE(7));
    ASSERT_NE(bitmap, nullptr);
    // Just the bitmap itself: anything else created during the load must be gone by now, and
    // deleting the bitmap has to bring the count back to 0.
    EXPECT_EQ(sim::accounting().gdi_objects, 1);
    BITMAP record {};
    ASSERT_EQ(GetObject(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmWidth, 3);
    EXPECT_EQ(record.bmHeight, 2);
    auto pixels = *sim::bitmap_pixels(bitmap);
    EXPECT_EQ(hex(pixels.at(1, 0)), hex(RED));
    // Row 1 begins with index 3, light gray. A picture loaded upside down would show black here,
    // the first pixel of row 0.
    EXPECT_EQ(hex(pixels.at(0, 1)), hex(LIGHT_GRAY));
    EXPECT_TRUE(DeleteObject(bitmap));
    EXPECT_EQ(sim::accounting().gdi_objects, 0);
}

TEST_F(LoadBitmapTest, MissingBrokenOrFaultedBitmapsGiveNull)
{
    EXPECT_EQ(LoadBitmap(instance(), MAKEINTRESOURCE(9)), nullptr) << "no such id";
    EXPECT_EQ(LoadBitmap(instance(), MAKEINTRESOURCE(8)), nullptr) << "malformed file";
    EXPECT_EQ(LoadBitmap(reinterpret_cast<HINSTANCE>(0x4B00), MAKEINTRESOURCE(7)), nullptr) << "another module";
    // Id 7 is a good file in a registered module, so the null that follows can only come from the
    // injected fault.
    sim::fail_nth(sim::Resource::gdi, 1);
    EXPECT_EQ(LoadBitmap(instance(), MAKEINTRESOURCE(7)), nullptr) << "injected fault";
    // Covers all four attempts: none of them may leave an object behind.
    EXPECT_EQ(sim::accounting().gdi_objects, 0);
}

} // namespace
} // namespace gdi_test
