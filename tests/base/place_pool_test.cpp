// The pool of places of one size that the host makes its control instances in.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <set>
#include <vector>

#include "base/place_pool.h"

namespace {

constexpr std::size_t place_size = 40;
using Pool = base::PlacePool<place_size, 16>;

// Many places, over several blocks: each aligned and apart from every other (filled whole,
// none is overwritten by another); the places given back are the next ones taken.
TEST(PlacePoolTest, PlacesAreApartAndGivenBackPlacesAreTakenAgain)
{
    Pool pool;
    std::vector<unsigned char*> places;
    for (int i = 0; i < 5000; ++i) {
        auto* place = static_cast<unsigned char*>(pool.take());
        ASSERT_EQ(reinterpret_cast<std::uintptr_t>(place) % 16, 0u) << i;
        std::memset(place, i % 251, place_size);
        places.push_back(place);
    }
    for (std::size_t i = 0; i < places.size(); ++i) {
        for (std::size_t byte = 0; byte < place_size; ++byte)
            ASSERT_EQ(places[i][byte], i % 251) << "place " << i << " was overwritten at byte " << byte;
    }

    std::set<void*> given;
    for (std::size_t i = 0; i < places.size(); i += 3) {
        pool.give(places[i]);
        given.insert(places[i]);
    }
    std::set<void*> taken;
    for (std::size_t n = 0; n < given.size(); ++n)
        taken.insert(pool.take());
    EXPECT_EQ(taken, given);
}

// Room made ahead for many places, in a pool holding a place given back: every place taken
// is apart from the others (the given-back one among them) and whole (under
// AddressSanitizer a place left poisoned would be caught when it is filled).
TEST(PlacePoolTest, PlacesMadeAheadAreApartAndWhole)
{
    Pool pool;
    void* kept = pool.take();
    void* given = pool.take();
    pool.give(given);
    pool.reserve(3000);
    std::set<void*> taken { kept };
    for (int i = 0; i < 3000; ++i) {
        auto* place = static_cast<unsigned char*>(pool.take());
        std::memset(place, 0xA5, place_size);
        ASSERT_TRUE(taken.insert(place).second) << "place " << i << " was handed out twice";
    }
    EXPECT_TRUE(taken.contains(given));
}

#if defined(__SANITIZE_ADDRESS__)
TEST(PlacePoolDeathTest, AUseOfAGivenBackPlaceIsCaught)
{
    Pool pool;
    auto* place = static_cast<unsigned char*>(pool.take());
    pool.give(place);
    EXPECT_DEATH({ place[place_size - 1] = 1; }, "use-after-poison");
}
#endif

} // namespace
