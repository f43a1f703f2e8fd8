// A table of memory blocks named by validated 32-bit handles (a HandleTable without a kind):
// the global heap of every backend. Pure C++ with no window system behind it.
//
// A handle holds the slot number plus 1 in its low 16 bits and the slot's generation (1 to
// 0xFFFF) in its high 16 bits, so it is never 0 and never a small integer: a stale handle is
// refused until its slot has been reused 65,535 times, and a forged value is refused unless
// it names a live slot with its current generation. Every block is a separate allocation, so
// a pointer kept past GlobalFree is caught by the address sanitizer.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <new>

#include "base/handle_table.h"

namespace base {

class BlockTable {
public:
    using Handle = std::uint32_t;
    static constexpr std::uint32_t max_block_size = 16u * 1024 * 1024; // larger requests fail
    static constexpr unsigned char fill_byte = 0xCD; // contents of a block not zeroed
    static constexpr std::size_t max_blocks = HandleTable<int>::max_slots;

    enum class Fill { zero,
        garbage };

    // Answers 0 when the size is above max_block_size, memory runs out or all slots are used.
    Handle allocate(std::uint32_t bytes, Fill fill)
    {
        if (bytes > max_block_size || !m_blocks.has_room())
            return 0;
        auto block = std::unique_ptr<Block>(new (std::nothrow) Block);
        if (!block)
            return 0;
        // One byte at least, so that a block of size 0 still has an address.
        block->data.reset(new (std::nothrow) unsigned char[bytes ? bytes : 1]);
        if (!block->data)
            return 0;
        std::memset(block->data.get(), fill == Fill::zero ? 0 : fill_byte, bytes ? bytes : 1);
        block->size = bytes;
        return m_blocks.add(std::move(block));
    }

    // The block's address, or null for a handle that names no live block.
    void* lock(Handle handle)
    {
        Block* block = m_blocks.find(handle);
        if (!block)
            return nullptr;
        ++block->locks;
        return block->data.get();
    }

    // True while the block stays locked after this unlock, as the platform answers.
    bool unlock(Handle handle)
    {
        Block* block = m_blocks.find(handle);
        if (!block || block->locks == 0)
            return false;
        return --block->locks > 0;
    }

    // False (nothing freed) for a handle that names no live block.
    bool free(Handle handle) { return m_blocks.remove(handle) != nullptr; }

    bool valid(Handle handle) const { return m_blocks.find(handle) != nullptr; }
    // 0 for a handle that names no live block.
    std::uint32_t size(Handle handle) const
    {
        const Block* block = m_blocks.find(handle);
        return block ? block->size : 0;
    }
    std::size_t live_blocks() const { return m_blocks.live(); }

    // Frees every block and forgets all handles (generations start again).
    void clear() { m_blocks.clear(); }

private:
    struct Block {
        std::unique_ptr<unsigned char[]> data;
        std::uint32_t size = 0; // bytes asked for
        int locks = 0; // lock count
    };

    HandleTable<Block> m_blocks;
};

} // namespace base
