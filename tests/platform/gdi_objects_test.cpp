// Device contexts and objects: selection, deletion rules, accounting, faults, GetObject.
#include <cstring>

#include "tests/platform/gdi_support.h"

namespace gdi_test {
namespace {

TEST_F(GdiTest, NewDcHasBlackPenWhiteBrushAndTextMode)
{
    HDC dc = CreateCompatibleDC(nullptr);
    auto state = sim::device_context_state(dc);
    ASSERT_TRUE(state);
    EXPECT_EQ(state->pen, GetStockObject(BLACK_PEN));
    EXPECT_EQ(state->brush, GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(state->map_mode, MM_TEXT);
    EXPECT_TRUE(sim::is_stock_object(state->bitmap)) << "a memory DC starts with the stock 1 x 1 bitmap";
    EXPECT_TRUE(DeleteDC(dc));
}

TEST_F(GdiTest, SelectObjectAnswersThePreviousObjectOfThatKind)
{
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ white_pen = GetStockObject(WHITE_PEN);
    HGDIOBJ gray_brush = GetStockObject(GRAY_BRUSH);
    EXPECT_EQ(SelectObject(dc, white_pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, gray_brush), GetStockObject(WHITE_BRUSH)) << "a brush does not replace the pen";
    // The brush selected in between must not show up here: the DC remembers one object per kind,
    // so the answer is still the white pen.
    EXPECT_EQ(SelectObject(dc, GetStockObject(NULL_PEN)), white_pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_BRUSH)), gray_brush);
    EXPECT_EQ(SelectObject(dc, reinterpret_cast<HGDIOBJ>(0x5555)), nullptr) << "not an object";
    EXPECT_EQ(SelectObject(reinterpret_cast<HDC>(0x5555), white_pen), nullptr) << "not a DC";
    DeleteDC(dc);
}

TEST_F(GdiTest, StockObjectsAreDistinctAndOutOfRangeIndicesAreNull)
{
    // The stock indices are walked as one unbroken range from WHITE_BRUSH to NULL_PEN. The inner
    // loop looks only at lower indices, so each pair is compared once.
    for (int i = WHITE_BRUSH; i <= NULL_PEN; ++i) {
        ASSERT_NE(GetStockObject(i), nullptr) << i;
        EXPECT_TRUE(sim::is_stock_object(GetStockObject(i))) << i;
        for (int j = WHITE_BRUSH; j < i; ++j)
            EXPECT_NE(GetStockObject(i), GetStockObject(j)) << i << " vs " << j;
    }
    EXPECT_EQ(GetStockObject(-1), nullptr);
    EXPECT_EQ(GetStockObject(NULL_PEN + 1), nullptr);
}

TEST_F(GdiTest, StockBrushColours)
{
    // The brush names and the test's colour names are one step apart: GRAY_BRUSH paints DARK_GRAY
    // (0x808080), and DKGRAY_BRUSH paints the darker 0x404040.
    const struct {
        int stock;
        COLORREF colour;
    } cases[] = { { WHITE_BRUSH, WHITE }, { LTGRAY_BRUSH, LIGHT_GRAY }, { GRAY_BRUSH, DARK_GRAY },
        { DKGRAY_BRUSH, 0x00404040 }, { BLACK_BRUSH, BLACK } };
    // The surface starts red, a colour none of the brushes has, so a fill that did nothing would
    // fail on the first case.
    HDC dc = memory_dc(2, 2, RED);
    RECT r { 0, 0, 2, 2 };
    for (auto& c : cases) {
        FillRect(dc, &r, GetStockObject(c.stock));
        EXPECT_EQ(hex(GetPixel(dc, 1, 1)), hex(c.colour)) << "stock brush " << c.stock;
    }
}

// The state an object is brought into before the tested DeleteObject call; the switch in the test
// builds each one.
enum class Setup { stock,
    selected,
    deleted,
    forged,
    created };

struct DeleteCase {
    const char* name;
    Setup setup;
    BOOL expected;
};

const DeleteCase s_delete_cases[] = {
    { "stock pen", Setup::stock, FALSE },
    { "pen selected into a DC", Setup::selected, FALSE },
    { "already deleted", Setup::deleted, FALSE },
    { "forged handle", Setup::forged, FALSE },
    { "created and not selected", Setup::created, TRUE },
};

// Joins the fixture to the case table, so the sim is reset around every case and the final object
// count can be compared with 0.
class DeleteObjectTest : public GdiTest, public ::testing::WithParamInterface<DeleteCase> { };

TEST_P(DeleteObjectTest, RefusesWhatIsNotAFreeCreatedObject)
{
    const auto& c = GetParam();
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ object = nullptr;
    switch (c.setup) {
    case Setup::stock:
        object = GetStockObject(BLACK_PEN);
        break;
    case Setup::selected:
        object = CreatePen(PS_SOLID, 1, RED);
        SelectObject(dc, object);
        break;
    case Setup::deleted:
        object = CreatePen(PS_SOLID, 1, RED);
        // The first deletion has to succeed, otherwise the call under test would not be working on
        // a stale handle.
        ASSERT_TRUE(DeleteObject(object));
        break;
    case Setup::forged:
        object = reinterpret_cast<HGDIOBJ>(0x12345);
        break;
    case Setup::created:
        object = CreateSolidBrush(RED);
        break;
    }
    // Read after the setup, so the difference below counts just the deletion under test. A refusal
    // adds one and a success adds nothing.
    int refused = sim::refused_deletions();
    EXPECT_EQ(DeleteObject(object), c.expected) << c.name;
    EXPECT_EQ(sim::refused_deletions() - refused, c.expected ? 0 : 1) << c.name;
    if (c.setup == Setup::stock) {
        EXPECT_TRUE(sim::is_stock_object(object)) << "still usable";
    }
    if (c.setup == Setup::selected) {
        // A refused deletion must leave the DC as it was. Selecting the stock pen then releases
        // the created one, and the same DeleteObject call succeeds.
        EXPECT_EQ(sim::device_context_state(dc)->pen, object) << "the selection stays valid";
        SelectObject(dc, GetStockObject(BLACK_PEN));
        EXPECT_TRUE(DeleteObject(object)) << "deletable once deselected";
    }
    DeleteDC(dc);
    // Every setup has to end at 0: the created brush went with the tested call, the selected pen
    // with the second deletion, and the stock pen is not counted.
    EXPECT_EQ(sim::accounting().gdi_objects, 0) << c.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, DeleteObjectTest, ::testing::ValuesIn(s_delete_cases));

TEST_F(GdiTest, AccountingCountsCreatedObjectsAndLiveDcsButNotStockObjects)
{
    // The changes are measured against this baseline: pen, brush and bitmap make 3 objects, the
    // memory DC and the screen DC make 2 contexts, and fetching a stock pen adds nothing.
    auto base = sim::accounting();
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HBRUSH brush = CreateSolidBrush(RED);
    HBITMAP bitmap = sim::create_bitmap(3, 3, WHITE);
    HDC memory = CreateCompatibleDC(nullptr);
    HDC screen = GetDC(nullptr);
    GetStockObject(WHITE_PEN);
    auto during = sim::accounting();
    EXPECT_EQ(during.gdi_objects - base.gdi_objects, 3);
    EXPECT_EQ(during.device_contexts - base.device_contexts, 2);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteObject(bitmap);
    DeleteDC(memory);
    ReleaseDC(nullptr, screen);
    // The whole record is compared, so the other counters must be back at their starting values
    // too.
    EXPECT_EQ(sim::accounting(), base) << sim::describe(sim::accounting());
}

TEST_F(GdiTest, ResetForgetsObjectsAndDcsAndStaleHandlesStayInvalid)
{
    HPEN pen = CreatePen(PS_SOLID, 1, RED);
    HDC dc = CreateCompatibleDC(nullptr);
    sim::reset();
    EXPECT_EQ(sim::accounting().gdi_objects, 0);
    EXPECT_EQ(sim::accounting().device_contexts, 0);
    // This pen is created after the reset on purpose. If numbering started over, it would get the
    // old handle's value, and deleting the stale handle would destroy the new pen.
    HPEN again = CreatePen(PS_SOLID, 1, RED);
    EXPECT_NE(again, pen) << "handles are not reused";
    EXPECT_FALSE(DeleteObject(pen));
    EXPECT_FALSE(DeleteDC(dc));
    EXPECT_TRUE(DeleteObject(again));
}

TEST_F(GdiTest, ReleaseDcAndDeleteDcEachTakeTheirOwnKind)
{
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    // A refused call must leave the DC alive; the ReleaseDC and DeleteDC that follow succeed only
    // if it did.
    EXPECT_FALSE(DeleteDC(screen)) << "a DC from GetDC is released, not deleted";
    EXPECT_EQ(ReleaseDC(nullptr, memory), 0) << "a memory DC is deleted, not released";
    EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
    EXPECT_EQ(ReleaseDC(nullptr, screen), 0) << "released twice";
    EXPECT_TRUE(DeleteDC(memory));
    EXPECT_FALSE(DeleteDC(memory)) << "deleted twice";
    EXPECT_EQ(sim::accounting().device_contexts, 0);
}

TEST_F(GdiTest, CreateCompatibleDcOfAnInvalidDcFails)
{
    EXPECT_EQ(CreateCompatibleDC(reinterpret_cast<HDC>(0x4444)), nullptr);
    EXPECT_EQ(sim::accounting().device_contexts, 0);
}

TEST_F(GdiTest, DeviceCapsGiveTheScreensPixelsPerInch)
{
    // The third argument is the pixels per inch, and it comes back for both axes. The width of 800
    // reappears below as the width of the screen DC's surface.
    sim::set_screen(800, 600, 120);
    HDC dc = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 120);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 120);
    EXPECT_EQ(GetDeviceCaps(reinterpret_cast<HDC>(0x4444), LOGPIXELSX), 0) << "not a DC";
    EXPECT_EQ(sim::dc_pixels(dc)->width, 800) << "the screen DC draws on the whole screen";
    ReleaseDC(nullptr, dc);
}

TEST_F(GdiTest, MapModeOffersTextModeOnly)
{
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(SetMapMode(dc, MM_TEXT), MM_TEXT) << "answers the previous mode";
    EXPECT_EQ(SetMapMode(dc, 2), 0) << "other modes are refused";
    // The refused SetMapMode call must not have changed the mode. For the calls above and below, 0
    // means failure.
    EXPECT_EQ(GetMapMode(dc), MM_TEXT);
    EXPECT_EQ(GetMapMode(reinterpret_cast<HDC>(0x4444)), 0);
    DeleteDC(dc);
}

TEST_F(GdiTest, ABitmapGoesIntoOneMemoryDcAtATime)
{
    HBITMAP bitmap = sim::create_bitmap(4, 4, WHITE);
    HDC first = CreateCompatibleDC(nullptr);
    HDC second = CreateCompatibleDC(nullptr);
    // The stock bitmap is kept because selecting it back is how the test frees its own bitmap from
    // the DC later on.
    HGDIOBJ original = SelectObject(first, bitmap);
    EXPECT_TRUE(sim::is_stock_object(original));
    EXPECT_EQ(SelectObject(second, bitmap), nullptr) << "already selected elsewhere";
    // The answer is the previous bitmap, which here is the same one, so the result equals the
    // argument and is not a failure.
    EXPECT_EQ(SelectObject(first, bitmap), bitmap) << "selecting it again where it is, is fine";
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(SelectObject(screen, bitmap), nullptr) << "only memory DCs take bitmaps";
    EXPECT_FALSE(DeleteObject(bitmap)) << "selected";
    // Putting the stock bitmap back has to come before the deletion, which was refused just above
    // while the bitmap was selected.
    SelectObject(first, original);
    EXPECT_TRUE(DeleteObject(bitmap));
    ReleaseDC(nullptr, screen);
    DeleteDC(first);
    DeleteDC(second);
}

TEST_F(GdiTest, GetObjectDescribesABitmap)
{
    HBITMAP bitmap = sim::create_bitmap(15, 9, WHITE);
    BITMAP record;
    // The junk fill proves that GetObject writes every field checked below. With a zeroed record,
    // bmType and bmBits would pass even if they were left alone.
    std::memset(&record, 0xAB, sizeof record);
    ASSERT_EQ(GetObject(bitmap, sizeof record, &record), static_cast<int>(sizeof record));
    EXPECT_EQ(record.bmType, 0);
    EXPECT_EQ(record.bmWidth, 15);
    EXPECT_EQ(record.bmHeight, 9);
    EXPECT_EQ(record.bmPlanes, 1);
    EXPECT_EQ(record.bmBitsPixel, 32);
    // 15 pixels of 32 bits take 15 * 4 = 60 bytes.
    EXPECT_EQ(record.bmWidthBytes, 60);
    EXPECT_EQ(record.bmBits, nullptr);
    EXPECT_EQ(GetObject(bitmap, 0, nullptr), static_cast<int>(sizeof record)) << "size query";
    // One byte too few answers 0, not the count of a partial copy.
    EXPECT_EQ(GetObject(bitmap, sizeof record - 1, &record), 0) << "buffer too small";
    EXPECT_EQ(GetObject(GetStockObject(BLACK_PEN), sizeof record, &record), 0) << "not a bitmap";
    DeleteObject(bitmap);
}

// One way of creating a GDI resource. The lambdas in the table capture nothing, so they convert to
// this plain function pointer. When a creation succeeds its handle is dropped, and the reset in
// TearDown reclaims it.
struct FaultCase {
    const char* name;
    bool (*create)(); // answers true when the creation failed
};

const FaultCase s_fault_cases[] = {
    { "CreatePen", [] { return CreatePen(PS_SOLID, 1, RED) == nullptr; } },
    { "CreateSolidBrush", [] { return CreateSolidBrush(RED) == nullptr; } },
    { "CreateCompatibleDC", [] { return CreateCompatibleDC(nullptr) == nullptr; } },
    { "GetDC", [] { return GetDC(nullptr) == nullptr; } },
};

class GdiFaultTest : public GdiTest, public ::testing::WithParamInterface<FaultCase> { };

TEST_P(GdiFaultTest, InjectedFaultMakesCreationFailAndLeavesNothing)
{
    const auto& c = GetParam();
    // The count of 1 makes the very next creation fail. DCs draw on the same fault counter as pens
    // and brushes.
    sim::fail_nth(sim::Resource::gdi, 1);
    EXPECT_TRUE(c.create()) << c.name;
    EXPECT_EQ(sim::accounting().gdi_objects, 0) << c.name;
    EXPECT_EQ(sim::accounting().device_contexts, 0) << c.name;
    // The fault is used up by the first call. create answers true on failure, so false means that
    // this creation worked.
    EXPECT_FALSE(c.create()) << c.name << ": only the one creation fails";
}

// The generator turns the case names into test names, which GoogleTest limits to letters, digits
// and underscores. A name with spaces, as the deletion cases have, would not be accepted here.
INSTANTIATE_TEST_SUITE_P(Cases, GdiFaultTest, ::testing::ValuesIn(s_fault_cases), [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace gdi_test
