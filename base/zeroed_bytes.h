// A run of bytes fixed in size when made and zeroed then, kept inside the object that holds
// it when there are at most `InlineBytes` of them, so that the usual small run costs no
// block of its own: a control instance's record, a window's extra bytes.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <memory>

namespace base {

template <std::size_t InlineBytes>
class ZeroedBytes {
public:
    void assign(std::size_t size)
    {
        m_heap.reset(size > InlineBytes ? new std::uint8_t[size]() : nullptr);
        std::fill_n(m_inline, std::min(size, InlineBytes), std::uint8_t { 0 });
        m_size = size;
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
