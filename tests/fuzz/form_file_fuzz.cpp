// Fuzz target: the host's form-file reader, the text file and its side file together.
//
// Input: the .frm text, then a NUL byte and the .frx bytes (no NUL: no side file). The text's
// parsed view must cover it in order; the files must load or fail cleanly; every Tarvik
// control loaded must hold a sound list; a loaded form saved with no edit must give back its
// bytes, and saved under another name must load again to the same controls and lists;
// nothing may be left behind.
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
#include <iterator>
#include <string>
#include <string_view>
#include <tuple>
#include <vector>

#include "control/control_data.h"
#include "host/form_text.h"
#include "host/line_scan.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_block_check.h"
#include "tests/fuzz/module_host.h"

namespace {

std::string read_file(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(file), {});
}

void write_file(const std::string& path, std::string_view bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    FUZZ_CHECK(file.good(), "%s can be written", path.c_str());
}

// The parsed view covers the text in order: every block, group and property lies inside the
// one around it, after the one before it, and ends at a line end; an error names the file and
// quotes at most a short excerpt.
void check_spans(std::string_view text, std::uint32_t start, std::uint32_t end, std::uint32_t& last, const char* what)
{
    FUZZ_CHECK(start >= last && start <= end && end <= text.size(), "%s at %u-%u after %u", what, start, end, last);
    FUZZ_CHECK(end == text.size() || text[end - 1] == '\n', "%s ends at a line end", what);
    last = start;
}

void check_group(std::string_view text, const host::FormGroup& group)
{
    std::uint32_t last = group.start;
    for (const host::FormProperty& property : group.properties)
        check_spans(text, property.start, property.end, last, "a group's property");
    for (const host::FormGroup& inner : group.groups) {
        check_spans(text, inner.start, inner.end, last, "a nested group");
        check_group(text, inner);
    }
}

void check_block(std::string_view text, const host::FormBlock& block)
{
    FUZZ_CHECK(block.insert_at > block.start && block.insert_at <= block.end_start && block.end_start < block.end, "block %u-%u inserts at %u", block.start, block.end, block.insert_at);
    std::uint32_t last = block.start;
    for (const host::FormProperty& property : block.properties) {
        check_spans(text, property.start, property.end, last, "a property");
        FUZZ_CHECK(!property.value.empty() && property.value.data() >= text.data() + property.start, "a property's value lies on its line");
    }
    for (const host::FormGroup& group : block.groups)
        check_group(text, group);
    last = block.start;
    for (const host::FormBlock& inner : block.blocks) {
        check_spans(text, inner.start, inner.end, last, "a nested block");
        FUZZ_CHECK(inner.parent == &block && inner.end <= block.end_start, "a nested block points to the block around it");
        check_block(text, inner);
    }
}

void check_same_tree(const host::FormBlock& full, const host::FormBlock& bare)
{
    FUZZ_CHECK(full.start == bare.start && full.end == bare.end && full.line == bare.line && full.end_line == bare.end_line, "block at %u kept in place without records", full.start);
    FUZZ_CHECK(full.groups.size() == bare.groups.size() && full.blocks.size() == bare.blocks.size(), "block at %u keeps its groups and blocks", full.start);
    for (std::size_t i = 0; i < full.blocks.size(); ++i)
        check_same_tree(full.blocks[i], bare.blocks[i]);
}

// A property line as both reads give it: where it stands, its name and its value.
using LineRead = std::tuple<std::uint32_t, std::uint32_t, int, std::string_view, std::string_view>;
LineRead line_read(const host::FormProperty& property) { return { property.start, property.end, property.line, property.name, property.value }; }

void gather_group_lines(const host::FormGroup& group, std::vector<LineRead>& out)
{
    for (const host::FormProperty& property : group.properties)
        out.push_back(line_read(property));
    for (const host::FormGroup& inner : group.groups)
        gather_group_lines(inner, out);
}

void gather_lines(const host::FormBlock& block, std::vector<LineRead>& out)
{
    for (const host::FormProperty& property : block.properties)
        out.push_back(line_read(property));
    for (const host::FormGroup& group : block.groups)
        gather_group_lines(group, out);
    for (const host::FormBlock& inner : block.blocks)
        gather_lines(inner, out);
}

// The structure-line scan, 16 bytes a step, 32 where the processor can, and a byte at a time:
// from every line found on, the same next line, lines passed and indent (and the line end
// where a scan saw it).
void check_scanners(std::string_view text)
{
    host::WordLineScanner narrow(text, host::Steps::narrow), widest(text, host::Steps::widest);
    for (std::size_t from = 0; from < text.size();) {
        const host::LineFound bytewise = host::next_word_line_bytewise(text, from);
        for (host::WordLineScanner* scanner : { &narrow, &widest }) {
            const host::LineFound found = scanner->next(from);
            FUZZ_CHECK(found.start == bytewise.start && found.lines_passed == bytewise.lines_passed, "from %zu: the word line at %zu after %d lines, found %zu after %d", from,
                bytewise.start, bytewise.lines_passed, found.start, found.lines_passed);
            if (found.start < text.size()) {
                FUZZ_CHECK(found.indent == bytewise.indent, "the line at %zu: an indent of %zu, found %zu", found.start, bytewise.indent, found.indent);
                FUZZ_CHECK(found.line_end == host::LineFound::unknown || found.line_end == text.find('\n', found.start), "the line at %zu ends at %zu", found.start, found.line_end);
            }
        }
        const std::size_t end = text.find('\n', bytewise.start);
        from = end == std::string_view::npos ? text.size() : end + 1;
    }
}

void check_text_view(std::string_view text)
{
    check_scanners(text);
    host::FormText parsed;
    host::Status status = host::parse_form_text(text, "fuzz.frm", parsed);
    if (!status) {
        FUZZ_CHECK(status.message.rfind("fuzz.frm:", 0) == 0, "an error naming the file, found '%s'", status.message.c_str());
        FUZZ_CHECK(status.message.size() < 400, "an error quotes a short excerpt, found %zu bytes", status.message.size());
        return;
    }
    FUZZ_CHECK(parsed.code_start == parsed.form.end && parsed.form.parent == nullptr, "the code starts after the form's End");
    check_block(text, parsed.form);
    // Recording none of the other blocks keeps the same tree, and their lines read on demand
    // are the ones the full parse recorded.
    host::FormText bare;
    FUZZ_CHECK(host::parse_form_text(text, "fuzz.frm", bare, [](std::string_view) { return false; }).ok(), "a text read in full reads without records");
    check_same_tree(parsed.form, bare.form);
    std::vector<LineRead> recorded;
    gather_lines(parsed.form, recorded);
    std::sort(recorded.begin(), recorded.end());
    std::vector<LineRead> read;
    for (const host::FormProperty& property : bare.property_lines(bare.form))
        read.push_back(line_read(property));
    FUZZ_CHECK(read == recorded, "%zu property lines read on demand, %zu recorded, the same where they stand, named and valued", read.size(), recorded.size());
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

// A save with no edit keeps each blob as it was read, so a reload gives the same lists.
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
            FUZZ_CHECK(a.rows[r].text == b.rows[r].text, "%s.%s = %s, found %s after the round trip", name, a.rows[r].name.c_str(),
                a.rows[r].text.c_str(), b.rows[r].text.c_str());
        }
        FUZZ_CHECK(a.list.count == b.list.count, "%s: %d entries, found %d after the round trip", name, a.list.count, b.list.count);
        // The blob was saved as it was read, so the records behind the entries come back too.
        FUZZ_CHECK(a.list.records.size() == b.list.records.size(), "%s: %zu records, found %zu after the round trip", name, a.list.records.size(), b.list.records.size());
        FUZZ_CHECK(fuzz::same_entries(a.list, b.list, static_cast<int>(a.list.records.size())), "%s: the records read back byte for byte", name);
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

    check_text_view(text);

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
    const std::size_t warnings = form.load_warnings().size();

    // A save with no edit gives back the same bytes, side file included.
    const bool had_side_file = split != std::string_view::npos;
    host::Status same = form.save(frm);
    if (same.ok()) {
        FUZZ_CHECK(read_file(frm) == text, "a save with no edit keeps the text byte for byte");
        FUZZ_CHECK(std::filesystem::exists(frx) == had_side_file, "a save with no edit keeps the side file or its absence");
        if (had_side_file)
            FUZZ_CHECK(read_file(frx) == input.substr(split + 1), "a save with no edit keeps the side file byte for byte");
    } else {
        FUZZ_CHECK(same.message.find("could not be read when the form was loaded") != std::string::npos, "a loaded form saves: %s", same.message.c_str());
    }

    const std::string copy = fixture.path("copy.frm");
    host::Status saved = form.save(copy);
    FUZZ_CHECK(saved.ok() || !same.ok(), "a loaded form saves under another name: %s", saved.message.c_str());
    host.close_form(form);
    if (saved.ok()) {
        auto reloaded = host.load_form(copy, host::Mode::design);
        FUZZ_CHECK(reloaded.ok(), "a saved form loads: %s", reloaded.error().c_str());
        FUZZ_CHECK(reloaded.value()->load_warnings().size() == warnings, "a saved form loads with the warnings of the first load: %zu, found %zu", warnings, reloaded.value()->load_warnings().size());
        check_same_controls(images, controls_of(*reloaded.value()));
        host.close_form(*reloaded.value());
    }
    fixture.check_nothing_left("a load, a save and a reload");
    return 0;
}
