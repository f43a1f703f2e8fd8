// A store of objects in chunks that never move, so that views of them stay true as more
// come: a parsed form's blocks, groups and properties, each a run of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <new>
#include <span>
#include <type_traits>
#include <vector>

namespace base {

// The chunks are small (the heap reuses them from one form to the next), a larger one only
// for a run of objects that would not fit; a run handed over whole (a vector's) is kept in
// its own buffer, not copied. The objects are plain records: a chunk's room is not
// initialised before they are copied into it.
template <typename T>
class ChunkStore {
    static_assert(std::is_trivially_copyable_v<T> && std::is_trivially_destructible_v<T>);

public:
    std::span<T> add(std::span<const T> items)
    {
        constexpr std::size_t chunk_bytes = 16 * 1024;
        if (items.empty())
            return {};
        if (m_chunks.empty() || m_used + items.size() > m_size) {
            m_size = std::max(items.size(), chunk_bytes / sizeof(T));
            m_chunks.emplace_back(static_cast<T*>(::operator new (m_size * sizeof(T), std::align_val_t { alignof(T) })));
            m_used = 0;
        }
        T* start = m_chunks.back().get() + m_used;
        std::uninitialized_copy(items.begin(), items.end(), start);
        m_used += items.size();
        return { start, items.size() };
    }

    // All of `items`, its buffer taken over; `items` is left empty.
    std::span<T> add(std::vector<T>&& items)
    {
        if (items.empty())
            return {};
        std::vector<T>& kept = m_whole.emplace_back(std::move(items));
        return { kept.data(), kept.size() };
    }

private:
    struct Free {
        void operator()(T* chunk) const { ::operator delete (chunk, std::align_val_t { alignof(T) }); }
    };
    std::vector<std::unique_ptr<T, Free>> m_chunks;
    std::vector<std::vector<T>> m_whole;
    std::size_t m_used = 0, m_size = 0;
};

} // namespace base
