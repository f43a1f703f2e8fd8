// A store of objects in chunks that never move, so that views of them stay true as more
// come: a parsed form's blocks, groups and properties, each a run of its own.
#pragma once

#include <algorithm>
#include <cstddef>
#include <memory>
#include <span>
#include <vector>

namespace base {

// The chunks are small (the heap reuses them from one form to the next), a larger one only
// for a run of objects that would not fit.
template <typename T>
class ChunkStore {
public:
    std::span<T> add(std::span<const T> items)
    {
        constexpr std::size_t chunk_bytes = 16 * 1024;
        if (items.empty())
            return {};
        if (m_chunks.empty() || m_used + items.size() > m_size) {
            m_size = std::max(items.size(), chunk_bytes / sizeof(T));
            m_chunks.push_back(std::make_unique_for_overwrite<T[]>(m_size));
            m_used = 0;
        }
        T* start = m_chunks.back().get() + m_used;
        std::copy(items.begin(), items.end(), start);
        m_used += items.size();
        return { start, items.size() };
    }

private:
    std::vector<std::unique_ptr<T[]>> m_chunks;
    std::size_t m_used = 0, m_size = 0;
};

} // namespace base
