// The control names of a form as the host compares them (case-insensitively, ASCII letters):
// a name is taken once without an index, or once for each index. The names are views, kept
// in open-addressed tables (one of names, one of the indices of arrays), so adding a name
// allocates nothing but the tables' growth and looks once into one table unless it has an
// index.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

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
    static Key key_of(std::string_view name, std::string_view within);
    static Key key_of(std::string_view name) { return key_of(name, name); }

    // False when the name is taken already: without an index, or with this one. The text
    // that `name` views must outlive the set. `hash` is key_of(name).hash.
    bool add(std::string_view name, std::int32_t index) { return add(name, key_of(name).hash, index); }
    bool add(std::string_view name, std::uint32_t hash, std::int32_t index);
    // Room for `names` names without growing.
    void reserve(std::size_t names);

private:
    // In the table of names `number` is without_index or indexed; in the table of indices
    // it is the index.
    struct Slot {
        std::string_view name; // empty: a free slot
        std::int32_t number = 0;
        std::uint32_t hash = 0;
    };
    static constexpr std::int32_t without_index = -1;
    static constexpr std::int32_t indexed = -2;

    class Table {
    public:
        // The slot of the key, or the free slot where it would go. `number` counts in the
        // match unless it is null. Inline in name_set.cpp, its one user.
        inline Slot& slot(std::string_view name, std::uint32_t hash, const std::int32_t* number);
        // Makes room for `more` keys; references to slots go stale.
        void make_room(std::size_t more = 1)
        {
            if ((m_used + more) * 2 > m_slots.size())
                grow(more);
        }
        void taken() { ++m_used; }

    private:
        void grow(std::size_t more);
        void rehash(std::size_t slots);
        std::vector<Slot> m_slots; // a power of two of them, at most half in use
        std::size_t m_used = 0;
    };

    Table m_names;
    Table m_indices;
};

} // namespace host
