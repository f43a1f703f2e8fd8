// Checking a module file's extents before loading it; see module_file_check.h.
#include "host/module_file_check.h"

#include <cstring>

#include "host/file_io.h"

#if defined(__has_include)
#if __has_include(<elf.h>)
#include <elf.h>
#define TARVIK_MODULES_ARE_ELF 1
#endif
#endif

namespace host {

#if defined(TARVIK_MODULES_ARE_ELF)

namespace {

constexpr std::size_t max_module_bytes = 256u << 20;

// `count` bytes at `offset` lie inside a file of `size` bytes.
bool inside(std::uint64_t size, std::uint64_t offset, std::uint64_t count) { return offset <= size && count <= size - offset; }

template <typename T>
T read_at(std::span<const std::uint8_t> bytes, std::uint64_t offset)
{
    T value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);
    return value;
}

// What is wrong with the file's headers, or nothing.
std::string fault_of(std::span<const std::uint8_t> bytes)
{
    const std::uint64_t size = bytes.size();
    if (size < sizeof(Elf64_Ehdr) || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0)
        return size < SELFMAG || std::memcmp(bytes.data(), ELFMAG, SELFMAG) != 0 ? "not a loadable module (no ELF header)" : "it is cut short inside its ELF header";
    if (bytes[EI_CLASS] != ELFCLASS64 || bytes[EI_DATA] != ELFDATA2LSB)
        return "not a loadable module (not a 64-bit little-endian ELF file)";
    auto header = read_at<Elf64_Ehdr>(bytes, 0);
    if (header.e_type != ET_DYN)
        return "not a loadable module (not a shared object)";
    if (header.e_phentsize != sizeof(Elf64_Phdr) || !inside(size, header.e_phoff, std::uint64_t { header.e_phnum } * sizeof(Elf64_Phdr)))
        return "it is cut short: its program headers lie past the file's end";
    for (std::uint16_t i = 0; i < header.e_phnum; ++i) {
        auto segment = read_at<Elf64_Phdr>(bytes, header.e_phoff + std::uint64_t { i } * sizeof(Elf64_Phdr));
        if (segment.p_type != PT_NULL && !inside(size, segment.p_offset, segment.p_filesz))
            return "it is cut short: segment " + std::to_string(i) + " needs " + std::to_string(segment.p_offset + segment.p_filesz) + " bytes, the file has " + std::to_string(size);
    }
    if (header.e_shnum == 0)
        return {};
    if (header.e_shentsize != sizeof(Elf64_Shdr) || !inside(size, header.e_shoff, std::uint64_t { header.e_shnum } * sizeof(Elf64_Shdr)))
        return "it is cut short: its section headers lie past the file's end";
    for (std::uint16_t i = 0; i < header.e_shnum; ++i) {
        auto section = read_at<Elf64_Shdr>(bytes, header.e_shoff + std::uint64_t { i } * sizeof(Elf64_Shdr));
        if (section.sh_type != SHT_NOBITS && section.sh_type != SHT_NULL && !inside(size, section.sh_offset, section.sh_size))
            return "it is cut short: section " + std::to_string(i) + " needs " + std::to_string(section.sh_offset + section.sh_size) + " bytes, the file has " + std::to_string(size);
    }
    return {};
}

} // namespace

Status check_module_file(const std::string& path)
{
    auto bytes = read_regular_file(path, max_module_bytes);
    if (!bytes)
        return Status::failure(ERR_LOAD, "cannot load control module " + bytes.error().substr(std::strlen("cannot read ")));
    if (std::string fault = fault_of(bytes->bytes()); !fault.empty())
        return Status::failure(ERR_LOAD, "cannot load control module " + path + ": " + fault);
    return Status::success();
}

#else

Status check_module_file(const std::string&)
{
    return Status::success();
}

#endif

} // namespace host
