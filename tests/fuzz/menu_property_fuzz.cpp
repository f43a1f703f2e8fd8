// Fuzz target: the Menu property's load, fed through VBReadFormFile from a form's side file.
//
// Input: the bytes of the Menu blob (the side file holds their length, then them). A record
// the control accepts must become exactly the block it describes; one it refuses, or reads
// past, must leave the control without a list and the load must say why; what the control
// saves of a list is the list's entries, and a save with no edit keeps the blob as it was.
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "control/control_data.h"
#include "host/control_values.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_block_check.h"
#include "tests/fuzz/module_host.h"

namespace {

// Writes the input as the side file of a small form, loads the form, and works out from the input
// alone whether its Menu record had to be accepted. The block found in the control is held against
// that verdict, then the form is saved and the new side file compared with the loaded list. The
// form text points at offset 0 of the side file, where the blob's length stands. MenuAlignment
// follows Menu in it, so its value shows that loading went on after a refused blob.
constexpr const char* FORM_TEXT = "VERSION 1.00\n"
                                  "Begin Form Form1\n"
                                  "   Begin Tarvik Tarvik1\n"
                                  "      Menu            =   \"menu.frx\":0000\n"
                                  "      MenuAlignment   =   2\n"
                                  "   End\n"
                                  "End\n";

void write_file(const std::string& path, const void* bytes, std::size_t size)
{
    // The file names are the same for every input, so truncation keeps the tail of a longer
    // earlier input out of this one.
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(static_cast<const char*>(bytes), static_cast<std::streamsize>(size));
    FUZZ_CHECK(file.good(), "%s can be written", path.c_str());
}

std::vector<std::uint8_t> read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::vector<std::uint8_t>((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ModuleHost& fixture = fuzz::ModuleHost::get();
    const std::string frm = fixture.path("menu.frm");
    write_file(frm, FORM_TEXT, std::strlen(FORM_TEXT));
    std::vector<std::uint8_t> side(4 + size);
    const auto length = static_cast<std::uint32_t>(size);
    for (int i = 0; i < 4; ++i)
        side[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(length >> (8 * i));
    if (size > 0)
        std::memcpy(side.data() + 4, data, size);
    write_file(fixture.path("menu.frx"), side.data(), side.size());

    host::Host& host = fixture.host();
    auto loaded = host.load_form(frm, host::Mode::design);
    FUZZ_CHECK(loaded.ok(), "the form loads whatever its blob holds: %s", loaded.error().c_str());
    host::Form& form = *loaded.value();
    auto control = form.control("Tarvik1");
    FUZZ_CHECK(control.has_value(), "Tarvik1 is loaded");
    const auto* record = support::record_of(*control);
    FUZZ_CHECK(record != nullptr && record->menuAlignment == 2, "Tarvik1 keeps its other properties");
    const fuzz::ListImage list = fuzz::check_list_block(record->menuList, "Tarvik1");

    std::int16_t count = 0;
    if (size >= 2)
        std::memcpy(&count, data, 2);
    const std::size_t needed = 2 + static_cast<std::size_t>(count > 0 ? count : 0) * sizeof(tarvik::MenuItem);
    const bool acceptable = size >= 2 && count >= 0 && count <= tarvik::MAX_MENU_ITEMS && size >= needed;
    if (!acceptable) {
        FUZZ_CHECK(!list.defined, "a refused record (%zu bytes, count %d) leaves no list", size, count);
        FUZZ_CHECK(!form.load_warnings().empty(), "a refused record (%zu bytes, count %d) is reported", size, count);
    } else if (count == 0) {
        FUZZ_CHECK(!list.defined && form.load_warnings().empty(), "a count of 0 loads as no list, with no warning");
    } else {
        FUZZ_CHECK(form.load_warnings().empty(), "a whole record loads without a warning: %s", form.load_warnings().front().c_str());
        FUZZ_CHECK(static_cast<int>(list.records.size()) == count + 1, "%d entries in %d records, found %zu", count, count + 1, list.records.size());
        FUZZ_CHECK(std::memcmp(list.records.data(), data + 2, needed - 2) == 0, "the %d records are the blob's bytes", count);
    }

    // What the control saves is the count of leading entries, then exactly those records.
    auto values = host::saved_values(control->hctl(), "menu.frm");
    FUZZ_CHECK(values.ok(), "the control saves: %s", values.error().c_str());
    const host::SavedValue* menu = nullptr;
    for (const host::SavedValue& value : values.value())
        menu = value.entry->name == "Menu" ? &value : menu;
    FUZZ_CHECK(menu != nullptr && menu->kind == host::SavedValue::Kind::bytes, "the control saves its Menu as bytes");
    const std::size_t saved_bytes = 2 + static_cast<std::size_t>(list.count) * sizeof(tarvik::MenuItem);
    FUZZ_CHECK(menu->bytes.size() == saved_bytes, "a saved blob of %zu bytes for %d entries, found %zu", saved_bytes, list.count, menu->bytes.size());
    std::int16_t saved_count = 0;
    std::memcpy(&saved_count, menu->bytes.data(), 2);
    FUZZ_CHECK(saved_count == list.count, "a saved count of %d, found %d", list.count, saved_count);
    FUZZ_CHECK(list.count == 0 || std::memcmp(menu->bytes.data() + 2, list.records.data(), saved_bytes - 2) == 0, "the saved records are the loaded ones");

    // A save with no edit keeps the blob as it was, even one the control refused.
    host::Status saved = form.save(fixture.path("saved.frm"));
    FUZZ_CHECK(saved.ok(), "the form saves: %s", saved.message.c_str());
    host.close_form(form);
    FUZZ_CHECK(read_file(fixture.path("saved.frx")) == side, "a save with no edit keeps the side file byte for byte");
    fixture.check_nothing_left("a Menu load and save");
    return 0;
}
