// Window DCs: one surface per window sized to its client area, kept across DCs, dropped
// with the window; PNG export.
#include <cstdio>
#include <fstream>
#include <iterator>

#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

TEST_F(GdiTest, WindowDcDrawsOnASurfaceOfTheClientSize)
{
    // The window has no frame or caption, so the size asked for is also the client size that the
    // surface must have.
    HWND window = make_window(22, 24);
    ASSERT_NE(window, nullptr);
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    auto pixels = sim::dc_pixels(dc);
    ASSERT_TRUE(pixels);
    EXPECT_EQ(pixels->width, 22);
    EXPECT_EQ(pixels->height, 24);
    EXPECT_EQ(hex(pixels->at(0, 0)), hex(WHITE)) << "a fresh client area is white";
    // ReleaseDC must name the window the DC was taken from. The refusal leaves the DC alive, which
    // is why the next call can still answer 1.
    EXPECT_EQ(ReleaseDC(nullptr, dc), 0) << "released with another window";
    EXPECT_EQ(ReleaseDC(window, dc), 1);
}

TEST_F(GdiTest, WindowPixelsOutliveTheDcAndAreSharedByLaterDcs)
{
    HWND window = make_window(8, 8);
    HDC first = GetDC(window);
    SetPixel(first, 2, 3, RED);
    ReleaseDC(window, first);
    HDC second = GetDC(window);
    EXPECT_EQ(hex(GetPixel(second, 2, 3)), hex(RED));
    ReleaseDC(window, second);
    // Reads the surface with no DC open, which shows that the pixels belong to the window and not
    // to a DC.
    EXPECT_EQ(hex(sim::window_pixels(window)->at(2, 3)), hex(RED));
}

TEST_F(GdiTest, EachWindowHasItsOwnSurface)
{
    // Both windows have the same position and size, so a surface shared by screen area would let
    // the red pixel show through in the second one.
    HWND a = make_window(8, 8);
    HWND b = make_window(8, 8);
    HDC dc = GetDC(a);
    SetPixel(dc, 1, 1, RED);
    ReleaseDC(a, dc);
    dc = GetDC(b);
    EXPECT_EQ(hex(GetPixel(dc, 1, 1)), hex(WHITE));
    ReleaseDC(b, dc);
}

TEST_F(GdiTest, ResizedWindowKeepsTheOverlappingPixels)
{
    HWND window = make_window(8, 8);
    HDC dc = GetDC(window);
    SetPixel(dc, 2, 2, RED);
    SetPixel(dc, 7, 7, BLUE);
    ReleaseDC(window, dc);
    // Going from 8 x 8 to 5 x 12 keeps the 5 x 8 overlap: the red pixel at (2, 2) stays, the blue
    // one at (7, 7) is cut off, and the new rows 8 to 11 start white.
    MoveWindow(window, 0, 0, 5, 12, FALSE);
    dc = GetDC(window);
    auto pixels = *sim::dc_pixels(dc);
    EXPECT_EQ(pixels.width, 5);
    EXPECT_EQ(pixels.height, 12);
    EXPECT_EQ(hex(pixels.at(2, 2)), hex(RED));
    EXPECT_EQ(hex(pixels.at(4, 11)), hex(WHITE));
    ReleaseDC(window, dc);
}

TEST_F(GdiTest, DestroyedWindowLosesItsPixelsAndItsDcDrawsNothing)
{
    HWND window = make_window(8, 8);
    HDC dc = GetDC(window);
    SetPixel(dc, 1, 1, RED);
    // The window goes away while its DC is still held. From here on drawing fails, but the DC
    // remains counted until it is released.
    DestroyWindow(window);
    EXPECT_FALSE(sim::window_pixels(window));
    EXPECT_EQ(SetPixel(dc, 1, 1, RED), 0xFFFFFFFFu);
    EXPECT_FALSE(Rectangle(dc, 0, 0, 4, 4));
    EXPECT_EQ(sim::accounting().device_contexts, 1) << "the DC is still owed a ReleaseDC";
    // Releasing works with the handle of the destroyed window, so code that cleans up late can
    // still balance its GetDC.
    EXPECT_EQ(ReleaseDC(window, dc), 1);
    EXPECT_EQ(GetDC(window), nullptr) << "no DC for a window that is gone";
    EXPECT_EQ(sim::accounting().device_contexts, 0);
}

TEST_F(GdiTest, WritesAPngOfTheRequestedScale)
{
    sim::PixelImage image { 3, 2, { RED, WHITE, BLACK, BLUE, LIGHT_GRAY, DARK_GRAY } };
    std::string path = std::string(TARVIK_BINARY_DIR) + "/gdi_window_test.png";
    // A build without PNG support is the one accepted reason for a failed write. Another message
    // records a failure before the test is skipped.
    if (base::Status written = sim::write_png(image, path, 4); !written) {
        EXPECT_NE(written.message.find("no PNG support"), std::string::npos) << written.message;
        GTEST_SKIP() << written.message;
    }
    std::ifstream file(path, std::ios::binary);
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    // A PNG starts with an 8-byte signature, then the 4-byte length and 4-byte type of the header
    // chunk. Width is therefore at byte 16 and height at byte 20, and 24 bytes are needed to read
    // both.
    ASSERT_GE(bytes.size(), 24u);
    const unsigned char signature[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n' };
    EXPECT_TRUE(std::equal(std::begin(signature), std::end(signature), bytes.begin()));
    // PNG stores its integers with the highest byte first.
    auto be32 = [&](std::size_t at) { return (bytes[at] << 24) | (bytes[at + 1] << 16) | (bytes[at + 2] << 8) | bytes[at + 3]; };
    EXPECT_EQ(be32(16), 12) << "width x 4";
    EXPECT_EQ(be32(20), 8) << "height x 4";
    std::remove(path.c_str());
    // Opening for reading fails when the file does not exist, so false means that the temporary is
    // gone.
    EXPECT_FALSE(std::ifstream(path + ".partial")) << "no temporary left behind";
}

TEST_F(GdiTest, PngExportRefusesAnUnwritablePathAndABadImage)
{
    sim::PixelImage image { 1, 1, { RED } };
    base::Status unwritable = sim::write_png(image, "/nonexistent-dir/x.png", 1);
    EXPECT_FALSE(unwritable);
    EXPECT_FALSE(unwritable.message.empty());
    // A 2 x 2 image needs 4 pixels but gets 1. The refusal must also leave no file at the target
    // path.
    sim::PixelImage broken { 2, 2, { RED } };
    EXPECT_FALSE(sim::write_png(broken, std::string(TARVIK_BINARY_DIR) + "/broken.png", 1));
    EXPECT_FALSE(std::ifstream(std::string(TARVIK_BINARY_DIR) + "/broken.png"));
}

// What write_png wrote reads back pixel for pixel (scaled); a file that is not a PNG, or one
// cut short, is refused with a message that names it.
TEST_F(GdiTest, PngImportReadsBackWhatWasWrittenAndRefusesDamagedFiles)
{
    sim::PixelImage image { 3, 2, { RED, WHITE, BLACK, BLUE, LIGHT_GRAY, DARK_GRAY } };
    const std::string path = std::string(TARVIK_BINARY_DIR) + "/gdi_import_test.png";
    if (base::Status written = sim::write_png(image, path, 2); !written)
        GTEST_SKIP() << written.message;
    base::Result<sim::PixelImage> read = sim::read_png(path);
    ASSERT_TRUE(read) << read.error();
    ASSERT_EQ(read->width, 6);
    ASSERT_EQ(read->height, 4);
    // Halving the coordinates maps each 2 x 2 block back to its source pixel: (4, 2), (5, 2), (4,
    // 3) and (5, 3) must all match source pixel (2, 1).
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x)
            EXPECT_EQ(read->at(x, y), image.at(x / 2, y / 2)) << x << "," << y;

    // The good file is loaded whole before the loop overwrites it, since two of the damaged
    // versions are cut from these bytes.
    std::ifstream file(path, std::ios::binary);
    std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    file.close();
    struct Damaged {
        const char* label;
        std::string bytes;
    };
    // Signature and header chunk take 8 + 25 = 33 bytes, so 40 bytes stop inside the start of the
    // next chunk. The closing chunk is 12 bytes long, so dropping 16 also takes 4 bytes from the
    // chunk before it.
    const Damaged cases[] = {
        { "not a PNG", "plain text, no signature" },
        { "cut after the header", bytes.substr(0, 40) },
        // Fails inside the row reading: nothing may be left behind by libpng's jump out.
        { "cut in the pixel data", bytes.substr(0, bytes.size() - 16) },
        { "empty", "" },
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.label);
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before read_png opens it.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.bytes;
        base::Result<sim::PixelImage> damaged = sim::read_png(path);
        EXPECT_FALSE(damaged);
        EXPECT_NE(damaged.error().find(path), std::string::npos) << damaged.error();
    }
    // With the file removed, the same path tests the missing-file case, which has a message of its
    // own.
    std::remove(path.c_str());
    base::Result<sim::PixelImage> missing = sim::read_png(path);
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error().find("cannot open"), std::string::npos) << missing.error();
}

} // namespace
} // namespace gdi_test
