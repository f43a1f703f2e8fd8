// Places for objects of one size, carved from blocks of many: making thousands of objects (a
// form's controls) costs a block now and then instead of an allocation each. A place given
// back goes to the next object made; blocks go only with the pool. Under AddressSanitizer a
// free place is poisoned, so a use after it was given back is still caught.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/asan_interface.h>
#define TARVIK_POISON(at, size) ASAN_POISON_MEMORY_REGION(at, size)
#define TARVIK_UNPOISON(at, size) ASAN_UNPOISON_MEMORY_REGION(at, size)
#else
#define TARVIK_POISON(at, size) ((void)(at), (void)(size))
#define TARVIK_UNPOISON(at, size) ((void)(at), (void)(size))
#endif

namespace base {

template <std::size_t Size, std::size_t Align>
class PlacePool {
public:
    PlacePool() = default;
    PlacePool(const PlacePool&) = delete;
    PlacePool& operator=(const PlacePool&) = delete;
    ~PlacePool()
    {
        for (Block& block : m_blocks)
            TARVIK_UNPOISON(block.places.get(), block.count * sizeof(Place));
    }

    void* take()
    {
        if (!m_free)
            grow();
        Place* place = m_free;
        TARVIK_UNPOISON(place, sizeof(Place));
        m_free = place->next;
        --m_free_count;
        return place;
    }

    // Places for `count` more objects without a block made on the way: what is missing comes
    // in one block (a load that knows how many it makes).
    void reserve(std::size_t count)
    {
        if (count > m_free_count)
            add_block(count - m_free_count);
    }

    void give(void* at)
    {
        auto* place = static_cast<Place*>(at);
        place->next = m_free;
        m_free = place;
        ++m_free_count;
        // The link stays readable; the rest of the place is poisoned.
        TARVIK_POISON(place->bytes + sizeof(Place*), sizeof(Place) - sizeof(Place*));
    }

private:
    union Place {
        Place* next;
        alignas(Align) unsigned char bytes[std::max(Size, sizeof(Place*))];
    };
    struct Block {
        std::unique_ptr<Place[]> places;
        std::size_t count;
    };

    // Each block is twice the last, up to a limit, so a few objects cost little memory and
    // many cost few blocks.
    void grow() { add_block(m_blocks.empty() ? 16 : std::min<std::size_t>(m_blocks.back().count * 2, 4096)); }

    void add_block(std::size_t count)
    {
        Block block { std::unique_ptr<Place[]>(new Place[count]), count };
        Place* places = block.places.get();
        for (std::size_t i = count; i-- > 0;) {
            places[i].next = m_free;
            m_free = &places[i];
        }
        TARVIK_POISON(places, count * sizeof(Place));
        for (std::size_t i = 0; i < count; ++i)
            TARVIK_UNPOISON(&places[i].next, sizeof(Place*));
        m_blocks.push_back(std::move(block));
        m_free_count += count;
    }

    std::vector<Block> m_blocks;
    Place* m_free = nullptr;
    std::size_t m_free_count = 0;
};

} // namespace base

#undef TARVIK_POISON
#undef TARVIK_UNPOISON
