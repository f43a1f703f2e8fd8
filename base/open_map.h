// A map from pointer-sized keys (window handles) to small values, kept in one array with
// open addressing and linear probing: no block per entry, and a lookup that misses stops at
// the first empty place, so asking for a key that is not there costs about one probe. The
// null key cannot be stored (it marks an empty place). Removal shifts the entries behind
// the removed one back, so no marker of removed entries slows later lookups.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace base {

template <typename Key, typename Value>
class OpenMap {
public:
    // The value of `key`, or a value-initialised one when it is absent.
    Value find(Key key) const
    {
        if (m_count == 0 || !key)
            return Value {};
        for (std::size_t at = home(key);; at = next(at)) {
            const Entry& entry = m_entries[at];
            if (entry.key == key)
                return entry.value;
            if (!entry.key)
                return Value {};
        }
    }

    // Adds `key` or replaces its value; a null key is ignored.
    void insert(Key key, Value value)
    {
        if (!key)
            return;
        if ((m_count + 1) * 2 > m_entries.size())
            grow(m_entries.empty() ? 16 : m_entries.size() * 2);
        place(key, value);
    }

    // Room for `count` more keys without growing on the way.
    void reserve(std::size_t count)
    {
        std::size_t size = m_entries.empty() ? 16 : m_entries.size();
        while ((m_count + count) * 2 > size)
            size *= 2;
        if (size != m_entries.size())
            grow(size);
    }

    void erase(Key key)
    {
        if (m_count == 0 || !key)
            return;
        std::size_t hole = home(key);
        while (m_entries[hole].key != key) {
            if (!m_entries[hole].key)
                return;
            hole = next(hole);
        }
        // Moves back each later entry of the run that may not sit behind the hole.
        for (std::size_t at = next(hole); m_entries[at].key; at = next(at)) {
            const std::size_t wanted = home(m_entries[at].key);
            if (distance(wanted, at) >= distance(hole, at)) {
                m_entries[hole] = m_entries[at];
                hole = at;
            }
        }
        m_entries[hole] = Entry {};
        --m_count;
    }

    std::size_t size() const { return m_count; }

private:
    struct Entry {
        Key key {};
        Value value {};
    };

    std::size_t home(Key key) const
    {
        // Handles are handed out in turn, so neighbours go to neighbouring places: a window
        // looked up just after its neighbour was added is found in the same cache line. The
        // bits above the low 16 (a generation) are folded in.
        const auto bits = reinterpret_cast<std::uintptr_t>(key);
        return static_cast<std::size_t>(bits ^ (bits >> 16)) & (m_entries.size() - 1);
    }
    std::size_t next(std::size_t at) const { return (at + 1) & (m_entries.size() - 1); }
    // How far `to` lies behind `from`, going round.
    std::size_t distance(std::size_t from, std::size_t to) const { return (to - from) & (m_entries.size() - 1); }

    void place(Key key, Value value)
    {
        std::size_t at = home(key);
        while (m_entries[at].key && m_entries[at].key != key)
            at = next(at);
        if (!m_entries[at].key)
            ++m_count;
        m_entries[at] = Entry { key, value };
    }

    void grow(std::size_t size)
    {
        std::vector<Entry> old;
        old.swap(m_entries);
        m_entries.assign(size, Entry {});
        m_count = 0;
        for (const Entry& entry : old) {
            if (entry.key)
                place(entry.key, entry.value);
        }
    }

    std::vector<Entry> m_entries; // a power of two in size, at most half full
    std::size_t m_count = 0;
};

} // namespace base
