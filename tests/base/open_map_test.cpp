// The open-addressing map of window handles and the zeroed byte runs of base/.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <map>
#include <new>
#include <random>

#include "base/open_map.h"
#include "base/zeroed_bytes.h"

namespace {

using Key = const void*;
using Map = base::OpenMap<Key, std::uint32_t>;

Key key(std::uintptr_t value) { return reinterpret_cast<Key>(value); }

// Random adds, replacements and removals of handles: neighbours, and handles far apart that
// share their low bits, so that runs form, wrap round the table's end and removals fall
// inside them; now and then each handle answers what a std::map says, across the table's
// growth, some of it made ahead.
TEST(OpenMapTest, AgreesWithAnOrderedMapThroughAddsAndRemovals)
{
    Map map;
    std::map<std::uintptr_t, std::uint32_t> model;
    std::mt19937 random(26);
    constexpr std::uintptr_t range = 300;
    auto handle = [](std::uintptr_t n) { return n % 2 ? n : n << 10; };
    for (int step = 0; step < 20000; ++step) {
        const std::uintptr_t value = handle(1 + random() % range);
        if (step % 1500 == 0) {
            map.reserve(random() % 400); // room made ahead, the entries kept
        } else if (random() % 3 == 0) {
            map.erase(key(value));
            model.erase(value);
        } else {
            const auto hctl = static_cast<std::uint32_t>(random() | 1);
            map.insert(key(value), hctl);
            model[value] = hctl;
        }
        ASSERT_EQ(map.size(), model.size()) << "step " << step;
        if (step % 97 != 0)
            continue;
        for (std::uintptr_t n = 1; n <= range; ++n) {
            auto found = model.find(handle(n));
            ASSERT_EQ(map.find(key(handle(n))), found == model.end() ? 0u : found->second) << "handle " << handle(n) << " at step " << step;
        }
    }
}

TEST(OpenMapTest, TheNullKeyIsNeverStoredAndAnEmptyMapFindsNothing)
{
    Map map;
    EXPECT_EQ(map.find(key(7)), 0u);
    map.erase(key(7));
    map.insert(nullptr, 5);
    EXPECT_EQ(map.size(), 0u);
    EXPECT_EQ(map.find(nullptr), 0u);
    map.insert(key(7), 9);
    map.erase(key(8));
    EXPECT_EQ(map.find(key(7)), 9u) << "removing an absent key changes nothing";
}

TEST(ZeroedBytesTest, RunsInsideAndOnTheHeapAreZeroedWhenMade)
{
    for (std::size_t size : { std::size_t { 0 }, std::size_t { 16 }, std::size_t { 17 }, std::size_t { 300 } }) {
        SCOPED_TRACE(size);
        for (int round = 0; round < 2; ++round) {
            // The second round is made where the first one's bytes were written over.
            alignas(base::ZeroedBytes<16>) unsigned char storage[sizeof(base::ZeroedBytes<16>)];
            if (round == 1)
                std::fill(std::begin(storage), std::end(storage), static_cast<unsigned char>(0xAB));
            auto* bytes = new (storage) base::ZeroedBytes<16>(size);
            ASSERT_NE(bytes->data(), nullptr);
            ASSERT_EQ(bytes->size(), size);
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(bytes->data()[i], 0) << "byte " << i << ", round " << round;
            for (std::size_t i = 0; i < size; ++i)
                bytes->data()[i] = 0xAB;
            bytes->~ZeroedBytes();
        }
    }
}

} // namespace
