// Where a save puts its blobs in a side file that may hold bytes it does not own.
//
// Blobs of other controls (pictures, lists, icons) are in their owners' own formats, so the
// host cannot know where one ends: it keeps every byte it does not own at its offset, and
// their references stay true unchanged. What it owns are its live controls' blobs (a 4-byte
// length, then the bytes). A save keeps the blobs of unchanged references where they are;
// the old blob of a changed reference becomes free (unless another reference points into
// it); each new blob goes into the first free stretch it fits, else at the end; free bytes
// left over are zeroed, and cut off at the end of the file. When no reference but the live
// controls' names the file, every byte they do not keep is free, so the file stays compact.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "host/file_io.h"

namespace host {

class SideFilePlan {
public:
    // `original`: the side file as it was loaded. `others_refer`: a reference outside the
    // live controls' lines names it.
    SideFilePlan(std::span<const std::uint8_t> original, bool others_refer);

    // Before placing: the bytes an unchanged reference still names, the old blob of a changed
    // one, and the offsets other references name.
    void keep(std::uint32_t start, std::uint32_t end);
    void release(std::uint32_t start, std::uint32_t end);
    void protect(std::uint32_t offset);

    // Adds the blob (its length and bytes) and answers its offset. The bytes are not copied
    // here: they must stay where they are until finish().
    std::uint32_t place(std::span<const std::uint8_t> blob);
    // The side file's bytes.
    FileBytes finish();

private:
    struct Stretch {
        std::uint64_t start, end;
    };
    struct Placed {
        std::uint64_t offset;
        std::span<const std::uint8_t> blob; // written after its 4-byte length
    };
    void prepare();

    std::span<const std::uint8_t> m_original;
    bool m_others_refer;
    bool m_prepared = false;
    std::vector<Stretch> m_kept, m_released, m_free, m_free_at_start;
    std::vector<std::uint32_t> m_protected;
    std::vector<Placed> m_placed;
};

} // namespace host
