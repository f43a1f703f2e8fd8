// A case-insensitive set of control names with their indices; see name_set.h.
#include "host/name_set.h"

#include <array>

#include "base/text.h"

namespace host {

namespace {

std::uint32_t with_index(std::uint32_t name_hash, std::int32_t index)
{
    std::uint32_t hash = (name_hash ^ static_cast<std::uint32_t>(index)) * 0x9E3779B1u;
    return hash ^ (hash >> 15);
}

std::uint32_t mixed(std::uint32_t hash) { return hash ^ (hash >> 16); }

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

NameSet::Slot& NameSet::Table::slot(std::string_view name, std::uint32_t hash, const std::int32_t* number)
{
    const std::size_t mask = m_slots.size() - 1;
    for (std::size_t at = hash & mask;; at = (at + 1) & mask) {
        Slot& key = m_slots[at];
        if (key.name.empty() || (key.hash == hash && (!number || key.number == *number) && base::equal_ignoring_case(key.name, name)))
            return key;
    }
}

void NameSet::Table::make_room(std::size_t more)
{
    std::size_t slots = m_slots.empty() ? 64 : m_slots.size();
    while ((m_used + more) * 2 > slots)
        slots *= 2;
    if (slots > m_slots.size())
        rehash(slots);
}

void NameSet::Table::rehash(std::size_t slots)
{
    std::vector<Slot> old = std::move(m_slots);
    m_slots.assign(slots, Slot {});
    for (const Slot& key : old) {
        if (!key.name.empty())
            slot(key.name, key.hash, &key.number) = key;
    }
}

void NameSet::reserve(std::size_t names) { m_names.make_room(names); }

NameSet::Key NameSet::key_of(std::string_view name)
{
    // The rule of is_identifier (a letter, then letters, digits and underscores; at most 40)
    // and the hash of base::hash_ignoring_case.
    std::uint32_t hash = 2166136261u;
    bool all_name_characters = true;
    for (char c : name) {
        const NameByte byte = name_bytes[static_cast<unsigned char>(c)];
        all_name_characters &= byte.name_character;
        hash = (hash ^ byte.lower) * 16777619u;
    }
    const bool identifier = all_name_characters && !name.empty() && name.size() <= 40 && name_bytes[static_cast<unsigned char>(name[0])].lower >= 'a' && name_bytes[static_cast<unsigned char>(name[0])].lower <= 'z';
    return { hash, identifier };
}

bool NameSet::add(std::string_view name, std::int32_t index) { return add(name, base::hash_ignoring_case(name), index); }

bool NameSet::add(std::string_view name, std::uint32_t name_hash, std::int32_t index)
{
    if (name.empty())
        return false; // never a control's name: a load refuses it before it asks
    m_names.make_room();
    Slot& named = m_names.slot(name, mixed(name_hash), nullptr);
    if (index < 0) {
        if (!named.name.empty())
            return false;
        named = { name, without_index, mixed(name_hash) };
        m_names.taken();
        return true;
    }
    if (!named.name.empty() && named.number == without_index)
        return false;
    if (named.name.empty()) {
        named = { name, indexed, mixed(name_hash) };
        m_names.taken();
    }
    m_indices.make_room();
    const std::uint32_t hash = with_index(name_hash, index);
    Slot& use = m_indices.slot(name, hash, &index);
    if (!use.name.empty())
        return false;
    use = { name, index, hash };
    m_indices.taken();
    return true;
}

} // namespace host
