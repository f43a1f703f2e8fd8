// A table of objects named by validated 32-bit handles.
//
// A handle is kind | generation | slot number + 1. The slot number takes the low 16 bits;
// a table made with a kind puts it in the top 4 bits, which leaves 12 bits of generation
// (1..0xFFF), and a table without one has 16 bits of generation (1..0xFFFF). A handle is
// never 0. The generation of a slot changes every time its object is removed, and freed
// slots are reused oldest first, so a stale handle (one kept after its object went away) and
// a forged one (wrong kind, slot out of range, free slot) are refused: find() answers null
// and remove() null. A slot keeps the whole handle of its object (0 while free), so a lookup
// is one range check and one comparison. Objects live behind unique_ptr so that a pointer to
// one stays valid while the table grows. The free slots are chained through the slots
// themselves (a slot number fits the 16 bits a slot has spare), so freeing and reusing one
// touches no other block.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace base {

template <typename T>
class HandleTable {
public:
    static constexpr std::size_t max_slots = 0xFFFF; // slots a 16-bit number can name

    // Handles without a kind.
    HandleTable() = default;
    // Handles whose top 4 bits are `kind` (1..15), so that tables of different kinds never
    // accept each other's handles.
    explicit HandleTable(std::uint32_t kind)
        : m_kind_bits(4)
        , m_kind_top((kind & 0xF) << 28)
    {
    }

    // 0 when the table is full.
    std::uint32_t add(std::unique_ptr<T> object)
    {
        std::size_t slot;
        if (m_free_first != no_slot) {
            slot = m_free_first; // the slot freed longest ago: generations wrap late
            m_free_first = m_slots[slot].next_free;
            if (m_free_first == no_slot)
                m_free_last = no_slot;
        } else {
            if (m_slots.size() >= max_slots)
                return 0;
            slot = m_slots.size();
            m_slots.push_back({});
        }
        m_slots[slot].object = std::move(object);
        m_slots[slot].handle = make_handle(slot, m_slots[slot].generation);
        ++m_live;
        return m_slots[slot].handle;
    }

    // False when add() would answer 0 now.
    bool has_room() const { return m_free_first != no_slot || m_slots.size() < max_slots; }

    // Room for `count` more objects without the slots growing on the way (within max_slots).
    void reserve(std::size_t count) { m_slots.reserve(std::min(m_slots.size() + count, max_slots)); }

    T* find(std::uint32_t handle) const
    {
        Slot const* slot = slot_of(handle);
        return slot ? slot->object.get() : nullptr;
    }

    // Takes the object out of the table; the handle is stale from now on.
    std::unique_ptr<T> remove(std::uint32_t handle)
    {
        Slot* slot = const_cast<Slot*>(slot_of(handle));
        if (!slot)
            return nullptr;
        std::unique_ptr<T> object = std::move(slot->object);
        slot->generation = slot->generation >= max_generation() ? 1 : static_cast<std::uint16_t>(slot->generation + 1);
        slot->handle = 0;
        const auto freed = static_cast<std::uint16_t>(slot - m_slots.data());
        slot->next_free = no_slot;
        if (m_free_last == no_slot)
            m_free_first = freed;
        else
            m_slots[m_free_last].next_free = freed;
        m_free_last = freed;
        --m_live;
        return object;
    }

    std::size_t live() const { return m_live; }

    // Drops every object and forgets all handles (generations start again).
    void clear()
    {
        m_slots.clear();
        m_free_first = m_free_last = no_slot;
        m_live = 0;
    }

private:
    // Slot numbers run 0..max_slots - 1, so this one names none.
    static constexpr std::uint16_t no_slot = 0xFFFF;
    static_assert(max_slots <= no_slot, "a slot number must fit the free chain's links");

    struct Slot {
        std::uint32_t handle = 0; // the object's handle, 0 while the slot is free
        std::uint16_t generation = 1; // never 0
        std::uint16_t next_free = no_slot; // while free: the slot freed after it
        std::unique_ptr<T> object; // null while the slot is free
    };

    std::uint16_t max_generation() const { return static_cast<std::uint16_t>(0xFFFFu >> m_kind_bits); }

    std::uint32_t make_handle(std::size_t slot, std::uint16_t generation) const
    {
        return m_kind_top | (static_cast<std::uint32_t>(generation) << 16) | static_cast<std::uint32_t>(slot + 1);
    }

    // The whole handle is compared: kind, generation and slot at once; 0 (a free slot's)
    // names no slot, since its number wraps round to the largest.
    Slot const* slot_of(std::uint32_t handle) const
    {
        const std::size_t index = static_cast<std::size_t>(handle & 0xFFFF) - 1;
        if (index >= m_slots.size())
            return nullptr;
        Slot const& slot = m_slots[index];
        return slot.handle == handle ? &slot : nullptr;
    }

    unsigned m_kind_bits = 0;
    std::uint32_t m_kind_top = 0; // the kind in the handle's top 4 bits, made once
    std::vector<Slot> m_slots;
    std::uint16_t m_free_first = no_slot, m_free_last = no_slot; // the free slots, oldest first
    std::size_t m_live = 0;
};

} // namespace base
