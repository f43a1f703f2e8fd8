// A case-insensitive set of control names with their indices; see name_set.h.
#include "host/name_set.h"

#include <array>
#include <cstring>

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

NameSet::Key NameSet::key_apart(std::string_view name)
{
    // The rule of is_identifier: a letter, then letters, digits and underscores; at most 40.
    // The hash is of the bytes with 0x20 set (ASCII letters in lower case, the same for a
    // name's other bytes whatever their case), so names that differ only in case share it.
    if (name.size() <= 16 && !name.empty()) {
        alignas(16) char copy[16] = {};
        std::memcpy(copy, name.data(), name.size());
#if defined(__SSE2__)
        return short_key(copy, name.size());
#else
        unsigned allowed = 0;
        for (std::size_t i = 0; i < name.size(); ++i) {
            const unsigned char c = static_cast<unsigned char>(copy[i]);
            allowed |= name_bytes[c].name_character ? 1u << i : 0u;
            copy[i] = static_cast<char>(c | 0x20);
        }
        std::uint64_t low = 0, high = 0;
        std::memcpy(&low, copy, 8);
        std::memcpy(&high, copy + 8, 8);
        return { short_hash(low, high, name.size()), allowed == (1u << name.size()) - 1 && copy[0] >= 'a' && copy[0] <= 'z' };
#endif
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

bool NameSet::add(std::string_view name, std::int32_t index) { return add_hashed(name, key_of(name).hash, index); }

} // namespace host
