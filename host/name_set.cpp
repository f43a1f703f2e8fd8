// A case-insensitive set of control names with their indices; see name_set.h.
#include "host/name_set.h"

#include <array>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "base/text.h"

namespace host {

namespace {

std::uint32_t with_index(std::uint32_t name_hash, std::int32_t index)
{
    std::uint32_t hash = (name_hash ^ static_cast<std::uint32_t>(index)) * 0x9E3779B1u;
    return hash ^ (hash >> 15);
}

// For each byte: its ASCII lower case, and whether it may stand in a control name.
struct NameByte {
    std::uint8_t lower = 0;
    bool name_character = false;
};
constexpr std::array<NameByte, 256> name_bytes = [] {
    std::array<NameByte, 256> table {};
    for (std::size_t c = 0; c < table.size(); ++c) {
        const char lower = base::lower_ascii(static_cast<char>(c));
        table[c] = { static_cast<std::uint8_t>(lower), (lower >= 'a' && lower <= 'z') || (c >= '0' && c <= '9') || c == '_' };
    }
    return table;
}();

// The bytes that keep the first n of 16: from name_masks + 16 - n.
constexpr char name_masks[32] = { -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1 };

// The hash of a name of up to 16 bytes, from its bytes with 0x20 set (zero after it).
std::uint32_t short_name_hash(std::uint64_t low, std::uint64_t high, std::size_t size)
{
    const std::uint64_t mixed = ((low ^ 0x9E3779B97F4A7C15u) * 0xBF58476D1CE4E5B9u) ^ ((high + size) * 0x94D049BB133111EBu);
    return static_cast<std::uint32_t>(mixed ^ (mixed >> 29) ^ (mixed >> 47));
}

} // namespace

[[gnu::always_inline]] inline NameSet::Slot& NameSet::Table::slot(std::string_view name, std::uint32_t hash, const std::int32_t* number)
{
    for (std::size_t at = hash & m_mask;; at = (at + 1) & m_mask) {
        Slot& key = m_slots[at];
        if (key.entry == 0)
            return key;
        if (key.hash == hash) {
            const Entry& kept = entry(key);
            if ((!number || kept.number == *number) && base::equal_ignoring_case(std::string_view(kept.name, kept.size), name))
                return key;
        }
    }
}

bool NameSet::Table::names(const Slot& used, std::string_view name) const
{
    const Entry& kept = entry(used);
    return base::equal_ignoring_case(std::string_view(kept.name, kept.size), name);
}

void NameSet::Table::grow(std::size_t more)
{
    std::size_t slots = m_slots.empty() ? 64 : m_slots.size();
    while ((m_entries.size() + more) * 2 > slots)
        slots *= 2;
    if (more > 1)
        m_entries.reserve(m_entries.size() + more);
    if (slots == m_slots.size())
        return;
    // The keys are all different: each goes to the first free slot from its hash.
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slots, Slot {});
    m_mask = slots - 1;
    m_room = slots / 2 - m_entries.size();
    for (const Slot& key : old) {
        if (key.entry == 0)
            continue;
        std::size_t at = key.hash & m_mask;
        while (m_slots[at].entry != 0)
            at = (at + 1) & m_mask;
        m_slots[at] = key;
    }
}

void NameSet::reserve(std::size_t names) { m_names.make_room(names); }

namespace {

// NameSet::key_of, for the set's own calls to inline.
[[gnu::always_inline]] inline NameSet::Key key_in(std::string_view name, std::string_view within)
{
    // The rule of is_identifier: a letter, then letters, digits and underscores; at most 40.
    // The hash is of the bytes with 0x20 set (ASCII letters in lower case, the same for a
    // name's other bytes whatever their case), so names that differ only in case share it.
    if (name.size() <= 16 && !name.empty()) {
        // Sixteen bytes, the name's with 0x20 set and the bytes after it zero: the hash from
        // them, and the rule checked on them all at once.
        alignas(16) char copy[16];
        const char* bytes = name.data();
        if (static_cast<std::size_t>(within.data() + within.size() - name.data()) < 16) {
            std::memset(copy, 0, sizeof copy);
            std::memcpy(copy, name.data(), name.size());
            bytes = copy;
        }
        const unsigned wanted = (1u << name.size()) - 1;
        std::uint64_t low = 0, high = 0;
        bool identifier = false;
#if defined(__SSE2__)
        // Bytes from `first` to first + count - 1: those that, less `first`, are at most count - 1.
        auto in_range = [](__m128i v, char first, char count) {
            const __m128i from = _mm_sub_epi8(v, _mm_set1_epi8(first));
            return _mm_cmpeq_epi8(_mm_min_epu8(from, _mm_set1_epi8(static_cast<char>(count - 1))), from);
        };
        const __m128i raw = _mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes));
        const __m128i folded = _mm_or_si128(raw, _mm_set1_epi8(0x20));
        const __m128i letter = in_range(folded, 'a', 26); // exactly the ASCII letters
        const __m128i allowed = _mm_or_si128(_mm_or_si128(letter, in_range(raw, '0', 10)), _mm_cmpeq_epi8(raw, _mm_set1_epi8('_')));
        const unsigned letters = static_cast<unsigned>(_mm_movemask_epi8(letter));
        identifier = (static_cast<unsigned>(_mm_movemask_epi8(allowed)) & wanted) == wanted && (letters & 1) != 0;
        const __m128i kept = _mm_and_si128(folded, _mm_loadu_si128(reinterpret_cast<const __m128i*>(name_masks + 16 - name.size())));
        low = static_cast<std::uint64_t>(_mm_cvtsi128_si64(kept));
        high = static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(kept, kept)));
#else
        unsigned allowed = 0;
        char kept[16] = {};
        for (std::size_t i = 0; i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(bytes[i]);
            kept[i] = static_cast<char>(c | 0x20);
            allowed |= name_bytes[c].name_character ? 1u << i : 0u;
        }
        identifier = allowed == wanted && kept[0] >= 'a' && kept[0] <= 'z';
        std::memcpy(&low, kept, 8);
        std::memcpy(&high, kept + 8, 8);
#endif
        return { short_name_hash(low, high, name.size()), identifier };
    }
    // A longer name a byte at a time: FNV-1a over its bytes with 0x20 set, its high half
    // folded into the low one (the tables take their place from the low bits).
    std::uint32_t hash = 2166136261u;
    bool all_name_characters = true;
    for (char c : name) {
        all_name_characters &= name_bytes[static_cast<unsigned char>(c)].name_character;
        hash = (hash ^ (static_cast<unsigned char>(c) | 0x20u)) * 16777619u;
    }
    const bool identifier = all_name_characters && !name.empty() && name.size() <= 40 && name_bytes[static_cast<unsigned char>(name[0])].lower >= 'a' && name_bytes[static_cast<unsigned char>(name[0])].lower <= 'z';
    return { hash ^ (hash >> 16), identifier };
}

} // namespace

NameSet::Key NameSet::key_of(std::string_view name, std::string_view within) { return key_in(name, within); }

bool NameSet::add_hashed(std::string_view name, std::uint32_t hash, std::int32_t index)
{
    if (name.empty())
        return false; // never a control's name: a load refuses it before it asks
    m_names.make_room();
    Slot& named = m_names.slot(name, hash, nullptr);
    if (index < 0) {
        if (named.entry != 0)
            return false;
        m_names.take(named, name, hash, without_index);
        return true;
    }
    if (named.entry == 0)
        m_names.take(named, name, hash, indexed);
    else if (m_names.entry(named).number == without_index)
        return false;
    m_indices.make_room();
    const std::uint32_t hash_with_index = with_index(hash, index);
    Slot& use = m_indices.slot(name, hash_with_index, &index);
    if (use.entry != 0)
        return false;
    m_indices.take(use, name, hash_with_index, index);
    return true;
}

bool NameSet::add(std::string_view name, std::int32_t index) { return add_hashed(name, key_in(name, name).hash, index); }

} // namespace host
