// The bitmap files of the module: the arrow pictures pixel by pixel against their table, and
// the toolbox pictures' sizes and depths.
#include <cstdlib>
#include <fstream>
#include <iterator>

#include "tests/painting/arrow_table.h"
#include "tests/painting/painting_fixture.h"

namespace painting_test {
namespace {

// Checks the committed bitmaps in three ways: decoded against expected pixels, sizes and palettes,
// byte for byte against each other, and byte for byte against fresh generator output. The tests
// get the committed files through this reader, which takes them from the source tree, and
// sim::decode_bitmap_file turns the bytes into pixels and palette. A file that cannot be opened
// gives an empty vector, not an error, so the callers' own checks have to catch it.
std::vector<unsigned char> read_resource(const char* name)
{
    std::ifstream file(std::string(TARVIK_SOURCE_DIR) + "/resources/" + name, std::ios::binary);
    return std::vector<unsigned char>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

// COLORREF keeps red in the low byte, so 0x0000FF is red and 0xFF0000 blue. The order matters,
// because palettes are compared entry by entry: light grey is entry 8, the index the arrow test
// expects for background.
const COLORREF s_standard_16[16] = {
    0x000000,
    0x000080,
    0x008000,
    0x008080,
    0x800000,
    0x800080,
    0x808000,
    0x808080,
    0xC0C0C0,
    0x0000FF,
    0x00FF00,
    0x00FFFF,
    0xFF0000,
    0xFF00FF,
    0xFFFF00,
    0xFFFFFF,
};

struct ArrowFile {
    const char* name;
    Arrow arrow;
};

const ArrowFile s_arrow_files[] = {
    { "down.bmp", Arrow::down },
    { "up.bmp", Arrow::up },
    { "left.bmp", Arrow::left },
    { "right.bmp", Arrow::right },
};

class ArrowFileTest : public ::testing::TestWithParam<ArrowFile> { };

// A row of 15 pixels at 4 bits needs 60 bits, padded to a multiple of four bytes: 8 bytes, so 120
// for the picture and 238 for the file.
TEST_P(ArrowFileTest, IsA15By15FourBitPictureMatchingItsTable)
{
    const auto& c = GetParam();
    auto bytes = read_resource(c.name);
    // 14-byte file header, 40-byte information header, 16 colours, 15 rows of 8 bytes.
    ASSERT_EQ(bytes.size(), 14u + 40u + 64u + 120u) << c.name;
    auto decoded = sim::decode_bitmap_file(bytes);
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
    EXPECT_EQ(decoded->bits_per_pixel, 4) << c.name;
    // Stops the test here on a mismatch, since the loop below reads 16 entries.
    ASSERT_EQ(decoded->palette.size(), 16u) << c.name;
    for (std::size_t i = 0; i < 16; ++i)
        EXPECT_EQ(decoded->palette[i], s_standard_16[i]) << c.name << " colour " << i;
    ASSERT_EQ(decoded->image.width, 15);
    ASSERT_EQ(decoded->image.height, 15);
    // Both pictures are built as text, so a failure prints them as readable rows.
    std::string expected, found;
    for (int row = 0; row < 15; ++row) {
        for (int column = 0; column < 15; ++column) {
            expected += arrow_black(c.arrow, column, row) ? 'K' : '.';
            int index = decoded->indices[static_cast<std::size_t>(row * 15 + column)];
            // Any index other than 0 or 8 becomes '?', which the expected text never holds, so a
            // stray colour fails even where the shape is right.
            found += index == 0 ? 'K' : index == 8 ? '.'
                                                   : '?';
        }
        expected += '\n';
        found += '\n';
    }
    EXPECT_EQ(found, expected) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, ArrowFileTest, ::testing::ValuesIn(s_arrow_files));

struct ToolboxFile {
    const char* name;
    int width, height, bits;
};

const ToolboxFile s_toolbox_files[] = {
    { "toolbox_up.bmp", 28, 28, 4 },
    { "toolbox_down.bmp", 28, 28, 4 },
    { "toolbox_mono.bmp", 28, 22, 1 },
    { "toolbox_ega.bmp", 28, 22, 1 },
};

class ToolboxFileTest : public ::testing::TestWithParam<ToolboxFile> { };

TEST_P(ToolboxFileTest, HasItsSizeAndDepth)
{
    const auto& c = GetParam();
    auto decoded = sim::decode_bitmap_file(read_resource(c.name));
    ASSERT_TRUE(decoded) << c.name << ": " << decoded.error();
    EXPECT_EQ(decoded->image.width, c.width) << c.name;
    EXPECT_EQ(decoded->image.height, c.height) << c.name;
    EXPECT_EQ(decoded->bits_per_pixel, c.bits) << c.name;
    // A full palette has two to the power of the depth: 16 colours at 4 bits, 2 at 1 bit.
    EXPECT_EQ(decoded->palette.size(), std::size_t { 1 } << c.bits) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Files, ToolboxFileTest, ::testing::ValuesIn(s_toolbox_files));

TEST(ToolboxFiles, EgaAndMonochromeShowTheSamePicture)
{
    // Comparing raw bytes covers headers and palettes as well as pixels.
    EXPECT_EQ(read_resource("toolbox_ega.bmp"), read_resource("toolbox_mono.bmp"));
}

TEST(BitmapFiles, AreWhatTheGeneratorWrites)
{
    // The committed files must not drift from scripts/make_bitmaps.py.
    if (std::system("python3 --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not installed";
    // The script writes into the build tree, so running the test leaves the committed bitmaps
    // alone.
    std::string folder = std::string(TARVIK_BINARY_DIR) + "/generated_bitmaps";
    // The quotes keep paths with spaces whole, and && makes a failed mkdir fail the whole command.
    std::string command = "mkdir -p '" + folder + "' && python3 '" + TARVIK_SOURCE_DIR + "/scripts/make_bitmaps.py' '" + folder + "' > /dev/null";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* name : { "down.bmp", "up.bmp", "left.bmp", "right.bmp", "toolbox_up.bmp", "toolbox_down.bmp", "toolbox_mono.bmp", "toolbox_ega.bmp" }) {
        std::ifstream file(folder + "/" + name, std::ios::binary);
        std::vector<unsigned char> generated((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        // A file the script did not write also reads as empty; this reports it separately from a
        // difference in content.
        EXPECT_FALSE(generated.empty()) << name;
        EXPECT_EQ(generated, read_resource(name)) << name << ": run scripts/make_bitmaps.py and commit the result";
    }
}

TEST(ToolboxFiles, RaisedAndPressedFacesDiffer)
{
    auto up = sim::decode_bitmap_file(read_resource("toolbox_up.bmp"));
    auto down = sim::decode_bitmap_file(read_resource("toolbox_down.bmp"));
    // Both results must hold a picture before they are dereferenced below.
    ASSERT_TRUE(up && down);
    // Raised: white highlight at the top left; pressed: a dark shadow there instead.
    EXPECT_EQ(up->image.at(1, 1), WHITE);
    EXPECT_EQ(down->image.at(1, 1), DARK_GRAY);
}

} // namespace
} // namespace painting_test
