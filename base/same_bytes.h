// The one equality of byte runs for the short runs of the host's hot paths (names,
// indents, short records): inline loads of up to 8 bytes instead of a call.
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace base {

// Whether `size` bytes at `a` and at `b` are the same: up to 32 in loads of up to 8 that may
// overlap, inline (most names, indents and short records are that short), a call for more.
inline bool same_bytes(const char* a, const char* b, std::size_t size)
{
    auto load = [](const char* at, auto word) {
        std::memcpy(&word, at, sizeof word);
        return word;
    };
    auto same_8 = [&load](const char* x, const char* y) { return load(x, std::uint64_t {}) == load(y, std::uint64_t {}); };
    if (size > 16 && size <= 32)
        return same_8(a, b) && same_8(a + 8, b + 8) && same_8(a + size - 16, b + size - 16) && same_8(a + size - 8, b + size - 8);
    if (size >= 8 && size <= 16)
        return same_8(a, b) && same_8(a + size - 8, b + size - 8);
    if (size >= 4 && size < 8)
        return load(a, std::uint32_t {}) == load(b, std::uint32_t {}) && load(a + size - 4, std::uint32_t {}) == load(b + size - 4, std::uint32_t {});
    if (size >= 2 && size < 4)
        return load(a, std::uint16_t {}) == load(b, std::uint16_t {}) && a[size - 1] == b[size - 1];
    if (size < 2)
        return size == 0 || a[0] == b[0];
    return std::equal(a, a + size, b);
}
inline bool same_bytes(std::string_view a, std::string_view b) { return a.size() == b.size() && same_bytes(a.data(), b.data(), a.size()); }

} // namespace base
