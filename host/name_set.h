// The control names of a form as the host compares them (case-insensitively, ASCII letters):
// a name is taken once without an index, or once for each index. The names are views, kept
// in the order they came; open-addressed tables (one of names, one of the indices of arrays)
// hold for each a hash and where it is kept, eight bytes a slot, so that the slots of many
// names stay close together and a name is looked at again only when its hash matches.
// Adding a name allocates nothing but the tables' growth and looks once into one table
// unless it has an index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace host {

class NameSet {
public:
    // A name's hash for add(), and whether it is a control name (is_identifier), from one
    // look at it: a load checks and adds every name of a form. A name of up to 16 bytes is
    // read in one step of 16, from `within` (a text that holds the name) where it has 16
    // bytes from the name's start, else from a copy; the hash is the same either way.
    struct Key {
        std::uint32_t hash = 0;
        bool identifier = false;
    };
    static Key key_of(std::string_view name, std::string_view within)
    {
#if defined(__SSE2__)
        if (name.size() - 1 < 16 && static_cast<std::size_t>(within.data() + within.size() - name.data()) >= 16)
            return short_key(name.data(), name.size()); // inline: most names
#else
        (void)within;
#endif
        return key_apart(name);
    }
    static Key key_of(std::string_view name) { return key_of(name, name); }

    // False when the name is taken already: without an index, or with this one. The text
    // that `name` views must outlive the set.
    bool add(std::string_view name, std::int32_t index);
    // A control's name, as a load adds it, with its key_of: not added when it is no control
    // name, or when it is taken already.
    enum class Added { added,
        taken,
        not_a_name };
    [[gnu::always_inline]] Added add_control(std::string_view name, const Key& key, std::int32_t index)
    {
        if (!key.identifier)
            return Added::not_a_name;
        if (index < 0 && m_names.has_room()) { // most names: one look into the table of names, inline
            Slot* free = m_names.free_slot(name, key.hash);
            if (!free)
                return Added::taken;
            m_names.take(*free, name, key.hash, without_index);
            return Added::added;
        }
        return add_hashed(name, key.hash, index) ? Added::added : Added::taken;
    }
    // Has the memory where a name of this key goes fetched, while other work is done before
    // it is added: the slots of many names are more than a cache holds.
    void expect(const Key& key) const { m_names.expect(key.hash); }
    // Room for `names` names without growing.
    void reserve(std::size_t names);

private:
    // key_of for a name without 16 bytes from its start in its text (copied), or longer.
    static Key key_apart(std::string_view name);
    // The hash of a name of 1 to 16 bytes, from its bytes with 0x20 set (zero after it).
    static std::uint32_t short_hash(std::uint64_t low, std::uint64_t high, std::size_t size)
    {
        const std::uint64_t mixed = ((low ^ 0x9E3779B97F4A7C15u) * 0xBF58476D1CE4E5B9u) ^ ((high + size) * 0x94D049BB133111EBu);
        return static_cast<std::uint32_t>(mixed ^ (mixed >> 29) ^ (mixed >> 47));
    }
#if defined(__SSE2__)
    // The key of the 1 to 16 bytes at `bytes`, which has 16: the hash from them with 0x20
    // set and the bytes after the name zero, and the rule checked on them all at once.
    static Key short_key(const char* bytes, std::size_t size)
    {
        // Bytes from `first` to first + count - 1: those that, less `first`, are at most count - 1.
        auto in_range = [](__m128i v, char first, char count) {
            const __m128i from = _mm_sub_epi8(v, _mm_set1_epi8(first));
            return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(count - 1))), from);
        };
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i folded = _mm_or_si128(raw, _mm_set1_epi8(0x20));
        const __m128i letter = in_range(folded, 'a', 26); // exactly the ASCII letters
        const __m128i allowed = _mm_or_si128(_mm_or_si128(letter, in_range(raw, '0', 10)), _mm_cmpeq_epi8(raw, _mm_set1_epi8('_')));
        const unsigned wanted = (1u << size) - 1;
        const bool identifier = (static_cast<unsigned>(_mm_movemask_epi8(allowed)) & wanted) == wanted && (_mm_movemask_epi8(letter) & 1) != 0;
        const __m128i in_name = _mm_cmplt_epi8(_mm_setr_epi8(0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15), _mm_set1_epi8(static_cast<char>(size)));
        const __m128i kept = _mm_and_si128(folded, in_name);
        const auto low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(kept));
        const auto high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(kept, kept)));
        return { short_hash(low, high, size), identifier };
    }
#endif

    // A name kept; in the table of names `number` is without_index or indexed, in the table
    // of indices it is the index.
    struct Entry {
        const char* name;
        std::uint32_t size;
        std::int32_t number;
    };
    static constexpr std::int32_t without_index = -1;
    static constexpr std::int32_t indexed = -2;

    // add() with the name's hash.
    bool add_hashed(std::string_view name, std::uint32_t hash, std::int32_t index);

    // `entry` 0 is a free slot, else the entry at entry - 1.
    struct Slot {
        std::uint32_t hash = 0;
        std::uint32_t entry = 0;
    };

    class Table {
    public:
        // The slot of the key, or the free slot where it would go. `number` counts in the
        // match unless it is null. Inline in name_set.cpp, its one user.
        inline Slot& slot(std::string_view name, std::uint32_t hash, const std::int32_t* number);
        // slot() for a key of any number: null when the name is there.
        Slot* free_slot(std::string_view name, std::uint32_t hash)
        {
            for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
                Slot& key = m_slots[at];
                if (key.entry == 0)
                    return &key;
                if (key.hash == hash && names(key, name))
                    return nullptr;
            }
        }
        // Keeps a key in the free slot slot() or free_slot() answered for it.
        void take(Slot& free, std::string_view name, std::uint32_t hash, std::int32_t number)
        {
            m_entries.push_back({ name.data(), static_cast<std::uint32_t>(name.size()), number });
            free = { hash, static_cast<std::uint32_t>(m_entries.size()) };
            --m_room;
        }
        const Entry& entry(const Slot& used) const { return m_entries[used.entry - 1]; }
        void expect(std::uint32_t hash) const
        {
            if (!m_slots.empty())
                __builtin_prefetch(&m_slots[hash & m_mask]);
        }
        // Whether one more key goes in without growing.
        bool has_room() const { return m_room != 0; }
        // Makes room for `more` keys; references to slots go stale.
        void make_room(std::size_t more = 1)
        {
            if (m_room < more)
                grow(more);
        }

    private:
        void grow(std::size_t more);
        bool names(const Slot& used, std::string_view name) const; // whether its entry names `name`
        std::vector<Slot> m_slots; // a power of two of them, at most half in use
        std::size_t m_mask = 0; // m_slots.size() - 1
        std::size_t m_room = 0; // keys that go in before the table grows
        std::vector<Entry> m_entries; // in the order they came
    };

    Table m_names;
    Table m_indices;
};

} // namespace host
