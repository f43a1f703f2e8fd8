// A table of objects named by validated 32-bit handles.
//
// A handle is kind (4 bits) | generation (12 bits) | slot number + 1 (16 bits). The
// generation of a slot changes every time its object is removed, so a stale handle (one kept
// after its object went away) and a forged one (wrong kind, slot out of range, free slot) are
// refused: find() answers null and remove() false. Objects live behind unique_ptr so that a
// pointer to one stays valid while the table grows.
#pragma once

#include <cstddef>
#include <cstdint>
#include <deque>
#include <memory>
#include <vector>

namespace host {

template<typename T>
class HandleTable {
public:
    explicit HandleTable(std::uint32_t kind) : m_kind(kind & 0xF) { }

    // 0 when the table is full.
    std::uint32_t add(std::unique_ptr<T> object)
    {
        std::size_t slot;
        if (!m_free.empty()) {
            slot = m_free.front();  // the slot freed longest ago: generations wrap late
            m_free.pop_front();
        } else {
            if (m_slots.size() >= max_slots)
                return 0;
            slot = m_slots.size();
            m_slots.push_back({});
        }
        m_slots[slot].object = std::move(object);
        ++m_live;
        return make_handle(slot, m_slots[slot].generation);
    }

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
        slot->generation = next_generation(slot->generation);
        m_free.push_back(static_cast<std::size_t>((handle & 0xFFFF) - 1));
        --m_live;
        return object;
    }

    std::size_t live() const { return m_live; }

private:
    static constexpr std::size_t max_slots = 0xFFFF;

    struct Slot {
        std::uint16_t generation = 1;  // 1..0xFFF, never 0
        std::unique_ptr<T> object;  // null while the slot is free
    };

    static std::uint16_t next_generation(std::uint16_t generation)
    {
        return generation >= 0xFFF ? 1 : static_cast<std::uint16_t>(generation + 1);
    }

    std::uint32_t make_handle(std::size_t slot, std::uint16_t generation) const
    {
        return (m_kind << 28) | (static_cast<std::uint32_t>(generation) << 16) | static_cast<std::uint32_t>(slot + 1);
    }

    Slot const* slot_of(std::uint32_t handle) const
    {
        if ((handle >> 28) != m_kind)
            return nullptr;
        std::uint32_t number = handle & 0xFFFF;
        if (number == 0 || number > m_slots.size())
            return nullptr;
        Slot const& slot = m_slots[number - 1];
        if (!slot.object || slot.generation != ((handle >> 16) & 0xFFF))
            return nullptr;
        return &slot;
    }

    std::uint32_t m_kind;
    std::vector<Slot> m_slots;
    std::deque<std::size_t> m_free;  // free slots, oldest first
    std::size_t m_live = 0;
};

} // namespace host
