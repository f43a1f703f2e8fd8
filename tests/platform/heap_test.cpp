// The global heap: generation-tagged handles that refuse stale and forged values, zeroing,
// limits, fault injection and accounting.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "base/block_table.h"
#include "platform/api/heap.h"
#include "platform/sim/sim.h"

namespace {

using namespace win16;

// The reset on both sides gives each test an empty heap. Tests can therefore compare absolute
// block counts and leave blocks unfreed.
class HeapTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override { sim::reset(); }
};

TEST_F(HeapTest, ABlockLivesFromAllocToFree)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 100);
    ASSERT_NE(block, 0u);
    // The slot number is in the low word. A generation above 0 keeps a bare slot number from
    // passing as a handle.
    EXPECT_GT(block & 0xFFFF0000u, 0u) << "the generation is in the high word";
    EXPECT_EQ(GlobalSize(block), 100u);
    EXPECT_EQ(sim::accounting().heap_blocks, 1);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 100), std::vector<unsigned char>(100, 0));
    std::memset(bytes, 0x5A, 100);
    EXPECT_FALSE(GlobalUnlock(block)) << "unlocked: the count is back to 0";
    // This second lock is not undone, so the GlobalFree below also shows that a block with a lock
    // count of 1 can be freed.
    EXPECT_EQ(static_cast<unsigned char*>(GlobalLock(block))[99], 0x5A) << "the contents stay";
    EXPECT_EQ(GlobalFree(block), 0u);
    EXPECT_EQ(sim::accounting().heap_blocks, 0);
}

TEST_F(HeapTest, LocksNest)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 4);
    void* first = GlobalLock(block);
    EXPECT_EQ(GlobalLock(block), first);
    EXPECT_TRUE(GlobalUnlock(block)) << "still locked once";
    EXPECT_FALSE(GlobalUnlock(block));
    // False comes back both for the last unlock and for a block that was not locked, so the result
    // alone does not tell the two apart.
    EXPECT_FALSE(GlobalUnlock(block)) << "not locked at all";
    GlobalFree(block);
}

TEST_F(HeapTest, WithoutZeroInitTheBlockIsNotZero)
{
    HGLOBAL block = GlobalAlloc(GMEM_FIXED, 8);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    ASSERT_NE(bytes, nullptr);
    EXPECT_EQ(std::vector<unsigned char>(bytes, bytes + 8), std::vector<unsigned char>(8, base::BlockTable::fill_byte))
        << "code that forgets GMEM_ZEROINIT shows";
    GlobalUnlock(block);
    GlobalFree(block);
}

TEST_F(HeapTest, StaleAndForgedHandlesAreRefusedEverywhere)
{
    HGLOBAL live = GlobalAlloc(GMEM_MOVEABLE, 16);
    HGLOBAL stale = GlobalAlloc(GMEM_MOVEABLE, 16);
    ASSERT_EQ(GlobalFree(stale), 0u);
    // The forged values are built from the live handle so that just one part is wrong. The XOR
    // with 0x00010000, for example, flips the lowest generation bit and keeps the slot.
    struct Case {
        const char* label;
        HGLOBAL handle;
    } cases[] = {
        { "freed", stale },
        { "zero", 0 },
        { "slot without generation", live & 0xFFFF },
        { "wrong generation", live ^ 0x00010000u },
        { "slot never used", (live & 0xFFFF0000u) | 0x0999u },
        { "all ones", 0xFFFFFFFFu },
    };
    for (const auto& c : cases) {
        EXPECT_EQ(GlobalLock(c.handle), nullptr) << c.label;
        EXPECT_FALSE(GlobalUnlock(c.handle)) << c.label;
        EXPECT_EQ(GlobalSize(c.handle), 0u) << c.label;
        // GlobalFree answers 0 on success and the handle on refusal. For the zero handle both look
        // alike, so the block count after the loop is what shows that nothing was freed.
        EXPECT_EQ(GlobalFree(c.handle), c.handle) << c.label << ": refused, the handle comes back";
    }
    EXPECT_EQ(GlobalSize(live), 16u) << "the live block is untouched";
    EXPECT_EQ(sim::accounting().heap_blocks, 1);
}

TEST_F(HeapTest, AReusedSlotGetsANewGeneration)
{
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 1);
    GlobalFree(first);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 1);
    // The low words match because the slot is the same, while the full handles differ in their
    // generation.
    EXPECT_EQ(second & 0xFFFF, first & 0xFFFF) << "the only free slot is reused";
    EXPECT_NE(second, first);
    EXPECT_EQ(GlobalLock(first), nullptr) << "the old handle does not reach the new block";
    EXPECT_NE(GlobalLock(second), nullptr);
}

TEST_F(HeapTest, FreedSlotsAreReusedOldestFirst)
{
    std::vector<HGLOBAL> blocks;
    for (int i = 0; i < 3; ++i)
        blocks.push_back(GlobalAlloc(GMEM_MOVEABLE, 1));
    // Block 1 is freed before block 0, so reuse by lowest slot or by latest freed would both hand
    // out block 0 first and fail here.
    GlobalFree(blocks[1]);
    GlobalFree(blocks[0]);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1) & 0xFFFF, blocks[1] & 0xFFFF);
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, 1) & 0xFFFF, blocks[0] & 0xFFFF);
}

TEST_F(HeapTest, SizesAboveTheCapFailAndLargeBlocksWork)
{
    EXPECT_EQ(GlobalAlloc(GMEM_MOVEABLE, base::BlockTable::max_block_size + 1), 0u);
    HGLOBAL big = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 70000);
    ASSERT_NE(big, 0u) << "blocks above 64 KB are allowed";
    EXPECT_EQ(GlobalSize(big), 70000u);
    auto* bytes = static_cast<unsigned char*>(GlobalLock(big));
    // Writes the last byte, well past offset 65535, to show that the whole block can be reached
    // through one pointer.
    bytes[69999] = 1;
    HGLOBAL empty = GlobalAlloc(GMEM_MOVEABLE, 0);
    ASSERT_NE(empty, 0u);
    EXPECT_EQ(GlobalSize(empty), 0u);
    // The refused allocation is not counted, but the block of size 0 is: it has a real handle and
    // takes up a slot.
    EXPECT_EQ(sim::accounting().heap_blocks, 2);
}

TEST_F(HeapTest, InjectedFailuresHitTheNthAllocation)
{
    // Counting starts at this call, so the first allocation passes and the second fails. The fault
    // fires once, and the third works again.
    sim::fail_nth(sim::Resource::heap, 2);
    HGLOBAL first = GlobalAlloc(GMEM_MOVEABLE, 1);
    HGLOBAL second = GlobalAlloc(GMEM_MOVEABLE, 1);
    HGLOBAL third = GlobalAlloc(GMEM_MOVEABLE, 1);
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_NE(third, 0u);
    EXPECT_EQ(sim::accounting().heap_blocks, 2);
}

TEST_F(HeapTest, ResetFreesEverything)
{
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, 1);
    sim::reset();
    EXPECT_EQ(sim::accounting().heap_blocks, 0);
    // A handle from before the reset must be refused, not merely left out of the count.
    EXPECT_EQ(GlobalLock(block), nullptr);
}

} // namespace
