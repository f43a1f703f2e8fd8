// The validated handle tables of base/: slot exhaustion, generation wrap-around for both
// handle layouts (with and without a kind), kinds that keep tables apart.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "base/block_table.h"
#include "base/handle_table.h"

namespace {

using base::BlockTable;
using base::HandleTable;

TEST(BlockTableTest, TheTableRunsOutOfSlotsCleanly)
{
    BlockTable table;
    std::vector<BlockTable::Handle> handles;
    for (std::size_t i = 0; i < BlockTable::max_blocks; ++i) {
        // A block of size 0 takes a slot and gets a non-zero handle like a larger one, so the
        // table can be filled at little cost in memory.
        handles.push_back(table.allocate(0, BlockTable::Fill::zero));
        ASSERT_NE(handles.back(), 0u) << i;
    }
    EXPECT_EQ(table.allocate(1, BlockTable::Fill::zero), 0u) << "every 16-bit slot is in use";
    // One slot freed makes room for just one block, so the live count comes back to max_blocks.
    EXPECT_TRUE(table.free(handles[500]));
    EXPECT_NE(table.allocate(1, BlockTable::Fill::zero), 0u);
    EXPECT_EQ(table.live_blocks(), BlockTable::max_blocks);
}

// The generation field is 16 bits without a kind, 12 bits under a 4-bit kind.
struct Layout {
    const char* label;
    std::uint32_t kind; // 0: a table without a kind
    // The field's highest value has all its bits set, so it also serves as the field's mask.
    std::uint32_t last_generation;
};
constexpr Layout layouts[] = {
    { "without a kind", 0, 0xFFFF },
    { "kind 3", 3, 0xFFF },
};

HandleTable<int> table_for(const Layout& layout) { return layout.kind ? HandleTable<int>(layout.kind) : HandleTable<int>(); }

TEST(HandleTableTest, GenerationsWrapWithoutReachingZero)
{
    for (const Layout& layout : layouts) {
        HandleTable<int> table = table_for(layout);
        // Gives 0xFFFF0000 without a kind and 0x0FFF0000 with one, whose top four bits hold the
        // kind.
        std::uint32_t generation_mask = layout.last_generation << 16;
        std::uint32_t handle = 0;
        // Each round takes the slot the last round freed, so its generation rises by one a round:
        // 1 at first, 0xFFF after 4095 rounds with a kind.
        for (std::uint32_t i = 0; i < layout.last_generation; ++i) {
            handle = table.add(std::make_unique<int>(1));
            ASSERT_NE(handle & generation_mask, 0u) << layout.label << ": generation 0 after " << i << " reuses";
            // Checks the kind's table only: without a kind the top four bits belong to the
            // generation, and the value is compared with itself.
            ASSERT_EQ(handle >> 28, layout.kind ? layout.kind : (handle >> 28)) << layout.label;
            ASSERT_NE(table.remove(handle), nullptr);
        }
        EXPECT_EQ((handle & generation_mask) >> 16, layout.last_generation) << layout.label;
        EXPECT_EQ((table.add(std::make_unique<int>(2)) & generation_mask) >> 16, 1u) << layout.label << ": the last generation is followed by 1";
    }
}

TEST(HandleTableTest, AHandleOfAnotherKindOrLayoutIsRefused)
{
    HandleTable<int> fives(5);
    HandleTable<int> sixes(6);
    HandleTable<int> plain;
    std::uint32_t five = fives.add(std::make_unique<int>(5));
    std::uint32_t six = sixes.add(std::make_unique<int>(6));
    std::uint32_t untagged = plain.add(std::make_unique<int>(0));
    // Both are the first handle of their table, slot 1 in generation 1: 0x50010001 and 0x60010001.
    ASSERT_EQ(five & 0x0FFFFFFFu, six & 0x0FFFFFFFu) << "same slot and generation: only the kind differs";
    EXPECT_EQ(sixes.find(five), nullptr);
    EXPECT_EQ(fives.find(six), nullptr);
    // Stripped, the handle is 0x00010001, the very value the table without a kind gave out as
    // untagged.
    EXPECT_EQ(fives.find(five & 0x0FFFFFFFu), nullptr) << "the kind stripped";
    EXPECT_EQ(fives.find(untagged), nullptr);
    // Without a kind 0x50010001 reads as slot 1 in generation 0x5001, while the slot is in
    // generation 1.
    EXPECT_EQ(plain.find(five), nullptr) << "a kind bit reads as a wrong generation";
    EXPECT_EQ(*fives.find(five), 5);
    EXPECT_EQ(fives.remove(six), nullptr);
    EXPECT_EQ(fives.live(), 1u);
}

// The slot is the low 16 bits in both layouts; slots count from 1.
std::uint32_t slot_of(std::uint32_t handle) { return handle & 0xFFFF; }

// Freed slots are reused in the order they were freed, however frees and adds interleave,
// and only when none is free does the table take a new slot; room made ahead changes none
// of that.
TEST(HandleTableTest, FreedSlotsAreReusedOldestFirst)
{
    HandleTable<int> table(4);
    std::vector<std::uint32_t> handles;
    for (int i = 0; i < 6; ++i)
        handles.push_back(table.add(std::make_unique<int>(i)));
    // Had the reserved room counted as free slots, the last add below would not get slot 7.
    table.reserve(100);
    ASSERT_NE(table.remove(handles[3]), nullptr);
    ASSERT_NE(table.remove(handles[0]), nullptr);
    ASSERT_NE(table.remove(handles[4]), nullptr);
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(10))), slot_of(handles[3]));
    // Slots 1 and 5 are still waiting here, so slot 2 queues behind them and the next three adds
    // take 1, 5 and 2.
    ASSERT_NE(table.remove(handles[1]), nullptr);
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(11))), slot_of(handles[0]));
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(12))), slot_of(handles[4]));
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(13))), slot_of(handles[1]));
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(14))), 7u) << "no slot is free: a new one";
    EXPECT_EQ(*table.find(handles[5]), 5) << "an object never removed keeps its handle";
    EXPECT_EQ(table.find(handles[3]), nullptr) << "the reused slot's old handle is stale";
    // Six adds, four removals and five more adds leave seven.
    EXPECT_EQ(table.live(), 7u);
}

TEST(HandleTableTest, ClearForgetsEveryHandle)
{
    HandleTable<int> table(2);
    std::uint32_t first = table.add(std::make_unique<int>(1));
    ASSERT_NE(table.remove(first), nullptr);
    // Slot 1 again, now in generation 2, so this handle differs from first.
    std::uint32_t second = table.add(std::make_unique<int>(2));
    // Leaves slot 2 free when the table is cleared; were it still queued afterwards, the next add
    // would take it instead of slot 1.
    ASSERT_NE(table.remove(table.add(std::make_unique<int>(4))), nullptr);
    table.clear();
    EXPECT_EQ(table.find(second), nullptr);
    EXPECT_EQ(table.live(), 0u);
    // A handle kept from before a clear can therefore equal a new one and find the new object.
    EXPECT_EQ(table.add(std::make_unique<int>(3)), first) << "generations start again";
    EXPECT_EQ(slot_of(table.add(std::make_unique<int>(5))), 2u) << "no slot freed before the clear is free";
}

} // namespace
