// The layout of a saved side file; see side_file_plan.h.
#include "host/side_file_plan.h"

#include <algorithm>
#include <limits>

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
    Placed placed;
    const auto length = static_cast<std::uint32_t>(blob.size());
    for (std::size_t i = 0; i < length_bytes; ++i)
        placed.framed.push_back(static_cast<std::uint8_t>(length >> (8 * i)));
    placed.framed.insert(placed.framed.end(), blob.begin(), blob.end());
    for (Stretch& stretch : m_free) {
        if (stretch.end - stretch.start >= placed.framed.size()) {
            placed.offset = stretch.start;
            stretch.start += placed.framed.size();
            break;
        }
    }
    const auto offset = static_cast<std::uint32_t>(placed.offset);
    m_placed.push_back(std::move(placed));
    return offset;
}

std::vector<std::uint8_t> SideFilePlan::finish()
{
    if (!m_prepared)
        prepare();
    // The file ends where its last byte that is not free, or its last placed blob, ends.
    std::uint64_t size = m_free_at_start.empty() ? m_original.size() : std::min<std::uint64_t>(m_free_at_start.back().start, m_original.size());
    for (const Placed& placed : m_placed)
        size = std::max<std::uint64_t>(size, placed.offset + placed.framed.size());
    std::vector<std::uint8_t> bytes(static_cast<std::size_t>(size), 0);
    std::copy_n(m_original.begin(), std::min<std::size_t>(m_original.size(), bytes.size()), bytes.begin());
    for (const Stretch& free : m_free_at_start) {
        for (std::uint64_t i = free.start; i < std::min(free.end, size); ++i)
            bytes[static_cast<std::size_t>(i)] = 0;
    }
    for (const Placed& placed : m_placed)
        std::copy(placed.framed.begin(), placed.framed.end(), bytes.begin() + static_cast<std::ptrdiff_t>(placed.offset));
    return bytes;
}

} // namespace host
