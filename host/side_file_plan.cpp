// The layout of a saved side file; see side_file_plan.h.
#include "host/side_file_plan.h"

#include <algorithm>
#include <limits>
#include <memory>

namespace host {

namespace {

constexpr std::uint64_t unbounded = std::numeric_limits<std::uint64_t>::max();
constexpr std::size_t length_bytes = 4;

} // namespace

SideFilePlan::SideFilePlan(std::span<const std::uint8_t> original, bool others_refer)
    : m_original(original)
    , m_others_refer(others_refer)
{
}

void SideFilePlan::keep(std::uint32_t start, std::uint32_t end) { m_kept.push_back({ start, end }); }
void SideFilePlan::release(std::uint32_t start, std::uint32_t end) { m_released.push_back({ start, end }); }
void SideFilePlan::protect(std::uint32_t offset) { m_protected.push_back(offset); }

// Free: past the end of the file; what a changed reference released (none of it when
// another reference points into it) or, when only live controls refer to the file, all of
// it; less what unchanged references keep.
void SideFilePlan::prepare()
{
    m_prepared = true;
    std::vector<Stretch> candidates { { m_original.size(), unbounded } };
    if (!m_others_refer) {
        candidates.push_back({ 0, m_original.size() });
    } else {
        for (const Stretch& released : m_released) {
            bool pointed_into = std::any_of(m_protected.begin(), m_protected.end(), [&](std::uint32_t offset) { return offset >= released.start && offset < released.end; });
            if (!pointed_into)
                candidates.push_back(released);
        }
    }
    std::sort(candidates.begin(), candidates.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    std::vector<Stretch> merged;
    for (const Stretch& stretch : candidates) {
        if (!merged.empty() && stretch.start <= merged.back().end)
            merged.back().end = std::max(merged.back().end, stretch.end);
        else
            merged.push_back(stretch);
    }
    std::sort(m_kept.begin(), m_kept.end(), [](const Stretch& a, const Stretch& b) { return a.start < b.start; });
    for (const Stretch& stretch : merged) {
        std::uint64_t start = stretch.start;
        for (const Stretch& kept : m_kept) {
            if (kept.end <= start || kept.start >= stretch.end)
                continue;
            if (kept.start > start)
                m_free.push_back({ start, kept.start });
            start = std::max(start, kept.end);
        }
        if (start < stretch.end)
            m_free.push_back({ start, stretch.end });
    }
    m_free_at_start = m_free;
}

std::uint32_t SideFilePlan::place(std::span<const std::uint8_t> blob)
{
    if (!m_prepared)
        prepare();
    Placed placed { 0, blob };
    const std::uint64_t framed = length_bytes + blob.size();
    for (Stretch& stretch : m_free) {
        if (stretch.end - stretch.start >= framed) {
            placed.offset = stretch.start;
            stretch.start += framed;
            break;
        }
    }
    m_placed.push_back(placed);
    return static_cast<std::uint32_t>(placed.offset);
}

// One pass over the bytes: the file starts zeroed (what stays free stays so), then gets the
// original's bytes that are not free and the placed blobs.
FileBytes SideFilePlan::finish()
{
    if (!m_prepared)
        prepare();
    // The file ends where its last byte that is not free, or its last placed blob, ends.
    std::uint64_t size = m_free_at_start.empty() ? m_original.size() : std::min<std::uint64_t>(m_free_at_start.back().start, m_original.size());
    for (const Placed& placed : m_placed)
        size = std::max<std::uint64_t>(size, placed.offset + length_bytes + placed.blob.size());
    std::unique_ptr<std::uint8_t[]> block(new std::uint8_t[size ? size : 1]());
    std::uint8_t* const bytes = block.get();
    const std::uint64_t original_end = std::min<std::uint64_t>(m_original.size(), size);
    auto keep_original = [&](std::uint64_t from, std::uint64_t to) {
        if (from < to)
            std::copy(m_original.begin() + static_cast<std::ptrdiff_t>(from), m_original.begin() + static_cast<std::ptrdiff_t>(to), bytes + from);
    };
    std::uint64_t at = 0; // the free stretches are in order and apart
    for (const Stretch& free : m_free_at_start) {
        keep_original(at, std::min(free.start, original_end));
        at = std::max(at, free.end);
    }
    keep_original(at, original_end);
    for (const Placed& placed : m_placed) {
        std::uint8_t* out = bytes + placed.offset;
        const auto length = static_cast<std::uint32_t>(placed.blob.size());
        for (std::size_t i = 0; i < length_bytes; ++i)
            *out++ = static_cast<std::uint8_t>(length >> (8 * i));
        std::copy(placed.blob.begin(), placed.blob.end(), out);
    }
    return FileBytes(std::move(block), static_cast<std::size_t>(size), {});
}

} // namespace host
