// Fuzz target: the host's form-file reader, the text file and its side file together.
//
// Input: the .frm text, then a NUL byte and the .frx bytes (no NUL: no side file). The text
// must parse and write back to the same blocks; the files must load or fail cleanly; every
// Tarvik control loaded must hold a sound list; a loaded form must save, and the saved
// files must load again to the same controls and lists; nothing may be left behind.
//
// Beside the form, side files of every kind wait under fixed names that a text may refer to:
// a FIFO, a folder, a link to a device, a link out of the folder and a link to a file in it.
// Only the last may be read; no warning may show a byte of the file outside.
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>

#include "control/control_data.h"
#include "host/form_text.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_block_check.h"
#include "tests/fuzz/module_host.h"

namespace {

void write_file(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(file.good(), "%s can be written", path.c_str());
}

bool same_properties(const host::FormBlock& a, const host::FormBlock& b)
{
    if (a.class_name != b.class_name || a.name != b.name || a.properties.size() != b.properties.size())
        return false;
    for (std::size_t i = 0; i < a.properties.size(); ++i) {
        const host::FormValue& x = a.properties[i].value;
        const host::FormValue& y = b.properties[i].value;
        if (a.properties[i].name != b.properties[i].name || x.kind != y.kind || x.number != y.number || x.text != y.text || x.offset != y.offset)
            return false;
    }
    return true;
}

// Text written back from what was read reads as the same blocks (comments aside).
void check_text_round_trip(std::string_view text)
{
    auto parsed = host::parse_form_text(text, "fuzz.frm");
    if (!parsed) {
        FUZZ_CHECK(parsed.error().rfind("fuzz.frm:", 0) == 0, "an error naming the file, found '%s'", parsed.error().c_str());
        return;
    }
    const std::string written = host::write_form_text(parsed.value());
    auto again = host::parse_form_text(written, "written.frm");
    FUZZ_CHECK(again.ok(), "the written text reads back, found %s", again.error().c_str());
    const host::FormBlock& a = parsed->form;
    const host::FormBlock& b = again->form;
    FUZZ_CHECK(parsed->version == again->version, "version '%s', found '%s'", parsed->version.c_str(), again->version.c_str());
    FUZZ_CHECK(same_properties(a, b) && a.controls.size() == b.controls.size(), "form %s reads back the same", a.name.c_str());
    for (std::size_t i = 0; i < a.controls.size(); ++i)
        FUZZ_CHECK(same_properties(a.controls[i], b.controls[i]), "control %s reads back the same", a.controls[i].name.c_str());
}

struct ControlImage {
    std::string name;
    std::vector<host::PropertyRow> rows;
    fuzz::ListImage list;
};

std::vector<ControlImage> controls_of(const host::Form& form)
{
    std::vector<ControlImage> images;
    for (host::Control control : form.controls()) {
        ControlImage image;
        image.name = control.name();
        auto rows = host::property_window(control);
        FUZZ_CHECK(rows.ok(), "%s: the property window can be read: %s", image.name.c_str(), rows.error().c_str());
        image.rows = rows.value();
        if (control.class_name() == "Tarvik") {
            const auto* record = support::record_of(control);
            FUZZ_CHECK(record != nullptr, "%s has a record", image.name.c_str());
            image.list = fuzz::check_list_block(record->menuList, image.name.c_str());
        }
        images.push_back(std::move(image));
    }
    return images;
}

// A list saves its entries before the first empty caption, so a list of none reloads as no
// list: its Menu row ("Defined") is the one row that may change.
void check_same_controls(const std::vector<ControlImage>& loaded, const std::vector<ControlImage>& reloaded)
{
    FUZZ_CHECK(loaded.size() == reloaded.size(), "%zu controls reloaded, found %zu", loaded.size(), reloaded.size());
    for (std::size_t i = 0; i < loaded.size(); ++i) {
        const ControlImage& a = loaded[i];
        const ControlImage& b = reloaded[i];
        const char* name = a.name.c_str();
        FUZZ_CHECK(a.name == b.name, "control %s, found %s", name, b.name.c_str());
        FUZZ_CHECK(a.rows.size() == b.rows.size(), "%s: %zu rows, found %zu", name, a.rows.size(), b.rows.size());
        for (std::size_t r = 0; r < a.rows.size(); ++r) {
            if (a.rows[r].name == "Menu" && a.list.count == 0)
                continue;
            FUZZ_CHECK(a.rows[r].text == b.rows[r].text, "%s.%s = %s, found %s after the round trip", name, a.rows[r].name.c_str(),
                a.rows[r].text.c_str(), b.rows[r].text.c_str());
        }
        FUZZ_CHECK(a.list.count == b.list.count, "%s: %d entries, found %d after the round trip", name, a.list.count, b.list.count);
        FUZZ_CHECK(fuzz::same_entries(a.list, b.list, a.list.count), "%s: the entries read back byte for byte", name);
        FUZZ_CHECK(b.list.count == 0 || static_cast<int>(b.list.records.size()) == b.list.count + 1,
            "%s: a reloaded list of %d entries in %zu records", name, b.list.count, b.list.records.size());
    }
}

constexpr const char* outside_bytes = "OUTSIDE-BYTES";

// The side files that are not regular files of the folder, made once.
void make_special_side_files(const fuzz::ModuleHost& fixture)
{
    static bool made = false;
    if (made)
        return;
    made = true;
    static const std::string outside = std::filesystem::temp_directory_path().string() + "/tarvik-fuzz-outside-" + std::to_string(::getpid());
    write_file(outside, std::string(outside_bytes) + std::string(64, 'x'));
    std::atexit([] { std::remove(outside.c_str()); });
    write_file(fixture.path("real.frx"), std::string(8, '\0'));
    std::error_code error;
    std::filesystem::create_directory(fixture.path("folder.frx"), error);
    FUZZ_CHECK(mkfifo(fixture.path("fifo.frx").c_str(), 0600) == 0 || errno == EEXIST, "a FIFO can be made");
    std::filesystem::create_symlink("/dev/zero", fixture.path("device.frx"), error);
    std::filesystem::create_symlink(outside, fixture.path("outside.frx"), error);
    std::filesystem::create_symlink("real.frx", fixture.path("inside.frx"), error);
}

void check_warnings(const host::Form& form)
{
    for (const std::string& warning : form.load_warnings())
        FUZZ_CHECK(warning.find(outside_bytes) == std::string::npos, "no byte of a refused file in a warning: %s", warning.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ModuleHost& fixture = fuzz::ModuleHost::get();
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    const std::size_t split = input.find('\0');
    const std::string_view text = input.substr(0, split);

    check_text_round_trip(text);

    const std::string frm = fixture.path("form.frm");
    const std::string frx = fixture.path("form.frx");
    write_file(frm, text);
    std::error_code ignored;
    if (split == std::string_view::npos)
        std::filesystem::remove(frx, ignored);
    else
        write_file(frx, input.substr(split + 1));

    make_special_side_files(fixture);
    host::Host& host = fixture.host();
    auto loaded = host.load_form(frm, host::Mode::design);
    if (!loaded) {
        FUZZ_CHECK(loaded.error_number() == host::ERR_LOAD, "a failed load answers %d, found %d", host::ERR_LOAD, loaded.error_number());
        fixture.check_nothing_left("a failed load");
        return 0;
    }
    host::Form& form = *loaded.value();
    check_warnings(form);
    const std::vector<ControlImage> images = controls_of(form);

    const std::string copy = fixture.path("copy.frm");
    host::Status saved = form.save(copy);
    FUZZ_CHECK(saved.ok(), "a loaded form saves: %s", saved.message.c_str());
    host.close_form(form);

    auto reloaded = host.load_form(copy, host::Mode::design);
    FUZZ_CHECK(reloaded.ok(), "a saved form loads: %s", reloaded.error().c_str());
    FUZZ_CHECK(reloaded.value()->load_warnings().empty(), "a saved form loads without warnings: %s", reloaded.value()->load_warnings().front().c_str());
    check_same_controls(images, controls_of(*reloaded.value()));
    host.close_form(*reloaded.value());
    fixture.check_nothing_left("a load, a save and a reload");
    return 0;
}
