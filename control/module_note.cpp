// The module's description in the built file of a native build: an ELF note (owner "Tarvik",
// type 1) that tools read from the file without loading the module (tarvik info). Win32
// builds carry it in the version resource and the module definition instead.
#if !defined(_WIN32)

#include <cstdint>

namespace {

constexpr std::uint32_t NOTE_TYPE_DESCRIPTION = 1;

// An ELF note: the sizes and type, then the owner's name and the description, each padded
// to four bytes.
struct DescriptionNote {
    std::uint32_t name_size;
    std::uint32_t description_size;
    std::uint32_t type;
    char name[8];
    char description[(sizeof(TARVIK_MODULE_DESCRIPTION) + 3) / 4 * 4];
};

[[gnu::used, gnu::section(".note.tarvik"), gnu::aligned(4)]] const DescriptionNote s_description_note = {
    sizeof("Tarvik"), sizeof(TARVIK_MODULE_DESCRIPTION), NOTE_TYPE_DESCRIPTION, "Tarvik", TARVIK_MODULE_DESCRIPTION
};

} // namespace

#endif
