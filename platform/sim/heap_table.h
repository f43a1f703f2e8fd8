// A table of memory blocks named by 32-bit validated handles. Pure C++ with no window
// system behind it, so that every backend's global heap can use it.
//
// A handle holds the slot number plus 1 in its low 16 bits and the slot's generation (1 to
// 0xFFFF) in its high 16 bits, so it is never 0 and never a small integer. Freeing a block
// moves its slot to the next generation, and freed slots are reused oldest first: a stale
// handle is refused until its slot has been reused 65,535 times, and a forged value is
// refused unless it names a live slot with its current generation. Every block is a
// separate allocation, so a pointer kept past GlobalFree is caught by the address sanitizer.
#pragma once

#include <cstdint>
#include <cstring>
#include <deque>
#include <memory>
#include <new>
#include <vector>

class HeapTable {
public:
    using Handle = std::uint32_t;
    static constexpr std::uint32_t max_block_size = 16u * 1024 * 1024;  // larger requests fail
    static constexpr std::size_t max_blocks = 0xFFFF;  // slots a 16-bit index can name
    static constexpr unsigned char fill_byte = 0xCD;  // contents of a block not zeroed

    enum class Fill { zero, garbage };

    // Answers 0 when the size is above max_block_size, memory runs out or all slots are used.
    Handle allocate(std::uint32_t bytes, Fill fill)
    {
        if (bytes > max_block_size)
            return 0;
        std::size_t index = 0;
        if (!m_free.empty()) {
            index = m_free.front();
        } else {
            if (m_slots.size() >= max_blocks)
                return 0;
            index = m_slots.size();
        }
        // One byte at least, so that a block of size 0 still has an address.
        std::unique_ptr<unsigned char[]> data(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
        if (!data)
            return 0;
        std::memset(data.get(), fill == Fill::zero ? 0 : fill_byte, bytes ? bytes : 1);
        if (index == m_slots.size())
            m_slots.push_back(Slot {});
        else
            m_free.pop_front();
        Slot& slot = m_slots[index];
        slot.data = std::move(data);
        slot.size = bytes;
        slot.locks = 0;
        slot.live = true;
        ++m_live;
        return make_handle(index, slot.generation);
    }

    // The block's address, or null for a handle that names no live block.
    void* lock(Handle handle)
    {
        Slot* slot = find(handle);
        if (!slot)
            return nullptr;
        ++slot->locks;
        return slot->data.get();
    }

    // True while the block stays locked after this unlock, as the platform answers.
    bool unlock(Handle handle)
    {
        Slot* slot = find(handle);
        if (!slot || slot->locks == 0)
            return false;
        return --slot->locks > 0;
    }

    // False (nothing freed) for a handle that names no live block.
    bool free(Handle handle)
    {
        Slot* slot = find(handle);
        if (!slot)
            return false;
        slot->data.reset();
        slot->live = false;
        slot->size = 0;
        slot->locks = 0;
        slot->generation = slot->generation == 0xFFFF ? 1 : static_cast<std::uint16_t>(slot->generation + 1);
        m_free.push_back(static_cast<std::size_t>(slot - m_slots.data()));
        --m_live;
        return true;
    }

    bool valid(Handle handle) const { return find(handle) != nullptr; }
    // 0 for a handle that names no live block.
    std::uint32_t size(Handle handle) const
    {
        const Slot* slot = find(handle);
        return slot ? slot->size : 0;
    }
    std::size_t live_blocks() const { return m_live; }

    // Frees every block and forgets all handles (generations start again).
    void clear()
    {
        m_slots.clear();
        m_free.clear();
        m_live = 0;
    }

private:
    struct Slot {
        std::unique_ptr<unsigned char[]> data;  // the block, null while the slot is free
        std::uint32_t size = 0;  // bytes asked for
        std::uint16_t generation = 1;  // high word of the slot's current handle
        int locks = 0;  // lock count
        bool live = false;
    };

    static Handle make_handle(std::size_t index, std::uint16_t generation)
    {
        return static_cast<Handle>(index + 1) | (static_cast<Handle>(generation) << 16);
    }

    const Slot* find(Handle handle) const
    {
        std::size_t low = handle & 0xFFFF;
        std::uint16_t generation = static_cast<std::uint16_t>(handle >> 16);
        if (low == 0 || low > m_slots.size())
            return nullptr;
        const Slot& slot = m_slots[low - 1];
        return slot.live && slot.generation == generation ? &slot : nullptr;
    }
    Slot* find(Handle handle) { return const_cast<Slot*>(static_cast<const HeapTable*>(this)->find(handle)); }

    std::vector<Slot> m_slots;
    std::deque<std::size_t> m_free;  // freed slots, oldest first
    std::size_t m_live = 0;
};
