// Reading a module's description note. Every offset and size comes from the file, so each
// is checked against the file's length before it is used.
#include "tools/tarvik/module_file.h"

#include <cstring>
#include <elf.h>
#include <fstream>

namespace tarvik_tool {

namespace {

// Finds the text of one particular note in a 64-bit little-endian ELF image. Control goes from a
// path to the whole file in memory, over the section table to the SHT_NOTE sections, then note by
// note through such a section, and stops at the first match. An empty result with an empty error
// means that no such note was found; with a message it means that the file was refused.
constexpr std::uint32_t NOTE_TYPE_DESCRIPTION = 1;
constexpr std::string_view NOTE_OWNER { "Tarvik", 7 }; // with its terminating zero
constexpr std::size_t MAX_MODULE_BYTES = 256u << 20;

// `count` bytes at `offset` lie inside the file.
bool inside(std::string_view bytes, std::uint64_t offset, std::uint64_t count)
{
    // Subtracting avoids a sum that could wrap: with 100 bytes, offset 90 and count 20, the test
    // is 20 <= 10. The first half must hold before the subtraction, or that would wrap instead.
    return offset <= bytes.size() && count <= bytes.size() - offset;
}

template <typename T>
T read_at(std::string_view bytes, std::uint64_t offset)
{
    // Copied out because the offset need not be aligned for T; the caller must have checked the
    // range first.
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// Rounds up to a multiple of 4, the step at which a note's parts begin: 7 gives 8, and 8 stays 8.
std::uint64_t padded(std::uint64_t size) { return (size + 3) / 4 * 4; }

// The description note among the notes of one SHT_NOTE section.
std::optional<std::string> description_in(std::string_view notes)
{
    std::uint64_t at = 0;
    while (inside(notes, at, sizeof(Elf64_Nhdr))) {
        auto header = read_at<Elf64_Nhdr>(notes, at);
        std::uint64_t name_at = at + sizeof header;
        std::uint64_t description_at = name_at + padded(header.n_namesz);
        if (!inside(notes, name_at, padded(header.n_namesz)) || !inside(notes, description_at, header.n_descsz))
            return std::nullopt;
        // The name is compared at its unpadded length, so n_namesz must be 7, the terminating zero
        // included.
        if (header.n_type == NOTE_TYPE_DESCRIPTION && notes.substr(name_at, header.n_namesz) == NOTE_OWNER) {
            std::string text(notes.substr(description_at, header.n_descsz));
            return text.substr(0, text.find('\0'));
        }
        // After a last description without its padding this lands past the end, and the loop's own
        // check then stops.
        at = description_at + padded(header.n_descsz);
    }
    return std::nullopt;
}

} // namespace

std::optional<std::string> module_description(std::string_view bytes, std::string* error)
{
    if (!inside(bytes, 0, sizeof(Elf64_Ehdr)) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0
        || bytes[EI_CLASS] != ELFCLASS64 || bytes[EI_DATA] != ELFDATA2LSB) {
        *error = "not a 64-bit little-endian ELF file";
        return std::nullopt;
    }
    auto file = read_at<Elf64_Ehdr>(bytes, 0);
    if (file.e_shentsize != sizeof(Elf64_Shdr) || !inside(bytes, file.e_shoff, std::uint64_t { file.e_shnum } * sizeof(Elf64_Shdr))) {
        *error = "its section table lies outside the file";
        return std::nullopt;
    }
    error->clear();
    for (std::uint16_t i = 0; i < file.e_shnum; ++i) {
        auto section = read_at<Elf64_Shdr>(bytes, file.e_shoff + std::uint64_t { i } * sizeof(Elf64_Shdr));
        if (section.sh_type != SHT_NOTE)
            continue;
        if (!inside(bytes, section.sh_offset, section.sh_size)) {
            *error = "note section " + std::to_string(i) + " lies outside the file";
            return std::nullopt;
        }
        if (auto found = description_in(bytes.substr(section.sh_offset, section.sh_size)))
            return found;
    }
    return std::nullopt;
}

std::optional<std::string> module_file_description(const std::string& path, std::string* error)
{
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    auto size = in ? static_cast<std::streamoff>(in.tellg()) : std::streamoff { -1 };
    if (size < 0) {
        *error = "cannot be read";
        return std::nullopt;
    }
    if (static_cast<std::uint64_t>(size) > MAX_MODULE_BYTES) {
        *error = "is larger than a module can be";
        return std::nullopt;
    }
    std::string bytes(static_cast<std::size_t>(size), '\0');
    in.seekg(0);
    if (!in.read(bytes.data(), size)) {
        *error = "cannot be read";
        return std::nullopt;
    }
    return module_description(bytes, error);
}

} // namespace tarvik_tool
