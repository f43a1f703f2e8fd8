// A run of bytes fixed in size when made and zeroed then, kept inside the object that holds
// it when there are at most `InlineBytes` of them, so that the usual small run costs no
// block of its own: a control instance's record, a window's extra bytes.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>

namespace base {

template <std::size_t InlineBytes>
class ZeroedBytes {
public:
    ZeroedBytes() = default;
    // `size` zero bytes: inside when they fit, else in a zeroed block.
    explicit ZeroedBytes(std::size_t size)
        : m_heap(size > InlineBytes ? new std::uint8_t[size]() : nullptr)
        , m_size(size)
    {
    }
    // Never null, even for no bytes.
    std::uint8_t* data() { return m_heap ? m_heap.get() : m_inline; }
    const std::uint8_t* data() const { return m_heap ? m_heap.get() : m_inline; }
    std::size_t size() const { return m_size; }

private:
    alignas(std::max_align_t) std::uint8_t m_inline[InlineBytes] = {};
    std::unique_ptr<std::uint8_t[]> m_heap;
    std::size_t m_size = 0;
};

} // namespace base
