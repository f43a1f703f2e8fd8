// Saving and loading a form whose Tarvik control holds 667 entries, through the host and the
// loaded module, beside writing and reading the same number of bytes to and from one file
// directly (fopen, fwrite or fread, fclose). Every timed save follows a change made outside
// the timed stretch, so that it writes what changed (a save rewrites only files whose bytes
// change): one entry's checked flag in turn, which changes the side file and not the text, or
// with an empty menu the form's caption. The same form with an empty menu shows what the
// form costs without the entries. Loading forms of 1,000, 10,000 and 65,000 controls beside
// reading their bytes shows that the load grows with the form's size, not with its square;
// beside making the same windows bare, what the host adds to the windows themselves; saving
// them after a change to one control's Top beside a durable write of the same bytes, that
// the save is linear too.
#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <optional>
#include <string>

#include "control/control_data.h"
#include "control/menu/menu_list.h"
#include "host/program.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/support/module_form.h"
#include "tests/benchmarks/menu_plan.h"
#include "tests/benchmarks/real_form.h"
#include "tests/benchmarks/window_plan.h"

namespace {

namespace fs = std::filesystem;

struct Files {
    fs::path folder = fs::temp_directory_path() / ("tarvik-bench-" + std::to_string(getpid()));
    Files() { fs::create_directories(folder); }
    ~Files()
    {
        std::error_code ignored;
        fs::remove_all(folder, ignored);
    }
    std::string path(const char* name) const { return (folder / name).string(); }
};

struct DesignProgram {
    support::ModuleForm world;
    host::Form* form = nullptr;
    std::string error;

    explicit DesignProgram(int entries)
    {
        sim::reset();
        if (host::Status status = world.open(host::Mode::design); !status) {
            error = status.message;
            return;
        }
        form = &world.form();
        auto added = form->add_control("Tarvik", "Tarvik1");
        if (!added) {
            error = added.error();
            return;
        }
        if (entries > 0) {
            auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(added->hctl()));
            record->menuList = bench::list_block(bench::shaped_list(bench::MenuShape::flat, entries));
        }
    }
    ~DesignProgram()
    {
        world.close();
        sim::reset();
    }
};

std::uintmax_t size_of(const std::string& path)
{
    std::error_code error;
    const std::uintmax_t size = fs::file_size(path, error);
    return error ? 0 : size;
}

bool write_file(const std::string& path, const std::vector<char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    const bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size();
    return std::fclose(file) == 0 && written;
}

bool read_file(const std::string& path, std::vector<char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return false;
    const bool read = std::fread(bytes.data(), 1, bytes.size(), file) == bytes.size();
    std::fclose(file);
    return read;
}

// Writes the bytes and makes them durable as a save must: fsync of the file and its folder.
bool write_file_synced(const std::string& path, const std::vector<char>& bytes)
{
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (!file)
        return false;
    bool written = std::fwrite(bytes.data(), 1, bytes.size(), file) == bytes.size() && std::fflush(file) == 0 && ::fsync(fileno(file)) == 0;
    written = std::fclose(file) == 0 && written;
    const int folder = ::open(fs::path(path).parent_path().c_str(), O_RDONLY | O_DIRECTORY);
    written = folder >= 0 && ::fsync(folder) == 0 && written;
    if (folder >= 0)
        ::close(folder);
    return written;
}

// The form's two files read as a program reads files it knows the size of.
struct FormFiles {
    std::vector<char> frm;
    std::vector<char> frx;
    bool read(const Files& files) { return read_file(files.path("Form1.frm"), frm) && read_file(files.path("Form1.frx"), frx); }
};

// The entries the loaded form's Tarvik control holds.
int loaded_entries(host::Form& form)
{
    if (form.controls().size() != 1)
        return -1;
    const auto* record = static_cast<const tarvik::ControlData*>(VBDerefControl(form.controls()[0].hctl()));
    return record ? tarvik::count_in_block(tarvik::menu_block(record->menuList)) : -1;
}

// Saves once and answers the bytes the two files hold together, or 0 when the entries are
// not all in them.
std::size_t saved_bytes(DesignProgram& program, const Files& files, int entries)
{
    const std::string frm = files.path("Form1.frm");
    if (!program.form->save(frm))
        return 0;
    const std::uintmax_t frx = size_of(files.path("Form1.frx"));
    if (frx < static_cast<std::uintmax_t>(entries) * sizeof(tarvik::MenuItem))
        return 0;
    return static_cast<std::size_t>(size_of(frm) + frx);
}

// The size of the saved form, or 0 when it could not be made, with the benchmark skipped.
std::size_t saved_or_skipped(benchmark::State& state, DesignProgram& program, Files& files, int entries)
{
    const std::size_t bytes = program.error.empty() ? saved_bytes(program, files, entries) : 0;
    if (bytes == 0)
        state.SkipWithError(program.error.empty() ? "the form was not saved with its entries" : program.error.c_str());
    return bytes;
}

// synced: the direct side makes its file durable too (fsync of the file and the folder).
void save(benchmark::State& state, int entries, bool synced)
{
    DesignProgram program(entries);
    Files files;
    const std::size_t bytes = saved_or_skipped(state, program, files, entries);
    if (bytes == 0)
        return;
    const std::string frm = files.path("Form1.frm");
    const std::string direct = files.path("direct.bin");
    const std::vector<char> data(bytes, 'x');
    bool failed = false;
    // The change before each save: the first entry's checked flag, or the form's caption.
    tarvik::MenuItem* items = tarvik::menu_list(static_cast<const tarvik::ControlData*>(VBDerefControl(program.form->controls()[0].hctl()))->menuList);
    bool turn = false;
    auto change = [&] {
        turn = !turn;
        if (items)
            items[0].checked = static_cast<std::int16_t>(items[0].checked ^ 1);
        else
            program.form->set_caption(turn ? "Form2" : "Form1");
    };
    auto through_host = [&] {
        change();
        return bench::timed([&] { failed |= !program.form->save(frm); });
    };
    auto directly = [&] { return bench::timed([&] { failed |= !(synced ? write_file_synced(direct, data) : write_file(direct, data)); }); };
    bench::alternate(state, "host", through_host, "direct", directly);
    // The last save wrote every entry again, in files of the same size.
    failed |= size_of(frm) + size_of(files.path("Form1.frx")) != bytes || (entries > 0 && items == nullptr);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (failed)
        state.SkipWithError("a write failed, or the saved files do not hold every entry");
}

// both_files: the direct side reads the form's own two files instead of one of their size.
void load(benchmark::State& state, int entries, bool both_files)
{
    DesignProgram program(entries);
    Files files;
    const std::size_t bytes = saved_or_skipped(state, program, files, entries);
    if (bytes == 0)
        return;
    const std::string frm = files.path("Form1.frm");
    const std::string direct = files.path("direct.bin");
    std::vector<char> data(bytes, 'x');
    bool failed = !write_file(direct, data);
    FormFiles form_files;
    form_files.frm.resize(static_cast<std::size_t>(size_of(frm)));
    form_files.frx.resize(static_cast<std::size_t>(size_of(files.path("Form1.frx"))));
    auto through_host = [&] {
        host::Form* loaded = nullptr;
        const double seconds = bench::timed([&] {
            auto result = program.world.host().load_form(frm, host::Mode::design);
            loaded = result ? result.value() : nullptr;
        });
        failed |= loaded == nullptr || !loaded->load_warnings().empty() || loaded_entries(*loaded) != entries;
        if (loaded)
            program.world.host().close_form(*loaded);
        return seconds;
    };
    auto directly = [&] { return bench::timed([&] { failed |= !(both_files ? form_files.read(files) : read_file(direct, data)); }); };
    bench::alternate(state, "host", through_host, "direct", directly);
    state.counters["bytes"] = static_cast<double>(bytes);
    if (failed)
        state.SkipWithError("a read failed, or the loaded control did not hold every entry");
}

// The text of a form with `controls` Tarvik controls and nothing in a side file.
std::string form_of_controls(int controls)
{
    std::string text = "VERSION 1.00\nBegin Form Form1\n   ClientWidth     =   4800\n";
    for (int i = 1; i <= controls; ++i) {
        const std::string n = std::to_string(i);
        text += "   Begin Tarvik Tarvik" + n + "\n      Left            =   " + n + "\n      Top             =   120\n   End\n";
    }
    return text + "End\n";
}

// One load of `path`, timed; the loaded form is checked by `good` and closed untimed.
template <typename Check>
double timed_load(host::Host& host, const std::string& path, bool& failed, Check&& good)
{
    host::Form* loaded = nullptr;
    const double seconds = bench::timed([&] {
        auto result = host.load_form(path, host::Mode::design);
        loaded = result ? result.value() : nullptr;
    });
    failed |= loaded == nullptr || !good(*loaded);
    if (loaded)
        host.close_form(*loaded);
    return seconds;
}

// What a load of many controls is measured against: reading the text file's bytes, or
// making the same windows bare (window_plan.h).
enum class Baseline { raw_read,
    bare_windows };

void load_controls(benchmark::State& state, int controls, Baseline baseline)
{
    DesignProgram program(0);
    Files files;
    const std::string frm = files.path("Form1.frm");
    const std::string text = form_of_controls(controls);
    std::vector<char> data(text.begin(), text.end());
    bool failed = !program.error.empty() || !write_file(frm, data) || !write_file(files.path("direct.bin"), data);
    if (failed) {
        state.SkipWithError(program.error.empty() ? "the form could not be written" : program.error.c_str());
        return;
    }
    host::Host& host = program.world.host();
    auto through_host = [&] {
        return timed_load(host, frm, failed, [&](host::Form& form) { return form.controls().size() == static_cast<std::size_t>(controls); });
    };
    const std::string direct = files.path("direct.bin");
    auto reading = [&] { return bench::timed([&] { failed |= !read_file(direct, data); }); };
    bench::WindowPlan plan;
    if (baseline == Baseline::bare_windows) {
        auto loaded = host.load_form(frm, host::Mode::design);
        if (loaded) {
            plan = bench::plan_of(host, *loaded.value());
            host.close_form(*loaded.value());
        }
        if (plan.children.size() != static_cast<std::size_t>(controls) || !bench::replay_matches(plan)) {
            state.SkipWithError("the bare windows are not the loaded form's");
            return;
        }
    }
    auto making_windows = [&] {
        win16::HWND form = nullptr;
        const double seconds = bench::timed([&] { form = bench::replay(plan); });
        failed |= form == nullptr;
        if (form)
            win16::DestroyWindow(form);
        return seconds;
    };
    if (baseline == Baseline::raw_read)
        bench::alternate(state, "host", through_host, "direct", reading);
    else
        bench::alternate(state, "host", through_host, "bare", making_windows);
    state.counters["bytes"] = static_cast<double>(data.size());
    if (failed)
        state.SkipWithError("a load failed or did not make every control");
}

// A save of a loaded form of many controls after a change to the last control's Top (made
// outside the timed stretch), beside a durable write of the same bytes: the save must look
// each control up once, not search the others for it. The saved text must be the loaded one
// with that Top, byte for byte.
void save_controls(benchmark::State& state, int controls)
{
    DesignProgram program(0);
    Files files;
    const std::string frm = files.path("Form1.frm");
    const std::string text = form_of_controls(controls);
    const std::vector<char> data(text.begin(), text.end());
    if (!program.error.empty() || !write_file(frm, data)) {
        state.SkipWithError(program.error.empty() ? "the form could not be written" : program.error.c_str());
        return;
    }
    auto loaded = program.world.host().load_form(frm, host::Mode::design);
    if (!loaded || loaded.value()->controls().size() != static_cast<std::size_t>(controls)) {
        state.SkipWithError(loaded ? "the load did not make every control" : loaded.error().c_str());
        return;
    }
    host::Form& form = *loaded.value();
    bool failed = false;
    const std::string direct = files.path("direct.bin");
    const host::Control last = form.controls().back();
    std::int32_t top = 120;
    auto through_host = [&] {
        top = top == 120 ? 121 : 120;
        failed |= !host::set_property(last, "Top", host::Value { top });
        return bench::timed([&] { failed |= !form.save(frm); });
    };
    auto directly = [&] { return bench::timed([&] { failed |= !write_file_synced(direct, data); }); };
    bench::alternate(state, "host", through_host, "direct", directly);
    // The loaded text with the last control's Top as the last save left it.
    std::vector<char> expected = data;
    const std::size_t last_top = text.rfind("=   120\n");
    const std::string top_text = std::to_string(top); // three digits, as 120
    std::copy(top_text.begin(), top_text.end(), expected.begin() + static_cast<std::ptrdiff_t>(last_top + 4));
    std::vector<char> saved(static_cast<std::size_t>(size_of(frm)));
    failed |= !read_file(frm, saved) || saved != expected;
    state.counters["bytes"] = static_cast<double>(data.size());
    if (failed)
        state.SkipWithError("a save or a write failed, or the save changed the form's text");
}

// A large form of the real shape (real_form.h): its load beside a raw read of its two files,
// and a save after a change to one Tarvik control's menu beside a durable write of the
// same bytes. The load must make its five Tarvik controls live, each with its menu, with no
// load warning; the save must keep every other byte.
struct RealFormFiles {
    bench::RealShapeForm shape = bench::real_shape_form();
    std::string frm;
    std::string frx;
    bool write(const Files& files)
    {
        frm = files.path("Big.frm");
        frx = files.path("Big.frx");
        return write_file(frm, { shape.frm.begin(), shape.frm.end() }) && write_file(frx, { shape.frx.begin(), shape.frx.end() });
    }
    // The files written beside a program that started; false, with the benchmark skipped, if not.
    bool ready(benchmark::State& state, const DesignProgram& program, const Files& files)
    {
        if (program.error.empty() && write(files))
            return true;
        state.SkipWithError(program.error.empty() ? "the form could not be written" : program.error.c_str());
        return false;
    }
};

bool all_tarvik_menus_loaded(host::Form& form, const bench::RealShapeForm& shape, int entries)
{
    if (form.controls().size() != static_cast<std::size_t>(shape.tarvik_controls) || !form.load_warnings().empty())
        return false;
    for (const host::Control& control : form.controls()) {
        const auto* record = static_cast<const tarvik::ControlData*>(VBDerefControl(control.hctl()));
        if (!record || tarvik::count_in_block(tarvik::menu_block(record->menuList)) != entries)
            return false;
    }
    return true;
}

void load_real_form(benchmark::State& state)
{
    DesignProgram program(0);
    Files files;
    RealFormFiles real;
    if (!real.ready(state, program, files))
        return;
    host::Host& host = program.world.host();
    const int entries = bench::RealShape {}.tarvik_entries;
    bool failed = false;
    auto through_host = [&] {
        return timed_load(host, real.frm, failed, [&](host::Form& form) { return all_tarvik_menus_loaded(form, real.shape, entries); });
    };
    std::vector<char> frm_bytes(real.shape.frm.size());
    std::vector<char> frx_bytes(real.shape.frx.size());
    auto reading = [&] { return bench::timed([&] { failed |= !read_file(real.frm, frm_bytes) || !read_file(real.frx, frx_bytes); }); };
    bench::alternate(state, "host", through_host, "direct", reading);
    state.counters["bytes"] = static_cast<double>(real.shape.frm.size() + real.shape.frx.size());
    state.counters["other_controls"] = real.shape.other_controls;
    state.counters["code_lines"] = real.shape.code_lines;
    if (failed)
        state.SkipWithError("a load failed, warned, or did not make every Tarvik control with its menu");
}

void save_real_form(benchmark::State& state)
{
    DesignProgram program(0);
    Files files;
    RealFormFiles real;
    if (!real.ready(state, program, files))
        return;
    host::Host& host = program.world.host();
    auto loaded = host.load_form(real.frm, host::Mode::design);
    if (!loaded || loaded.value()->controls().empty()) {
        state.SkipWithError(loaded ? "the form has no Tarvik control" : loaded.error().c_str());
        return;
    }
    host::Form& form = *loaded.value();
    auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(form.controls()[0].hctl()));
    // Two menus of the same size in turn, so that every save changes the control's side-file
    // data (in its old place, so the text stays) and the files keep their size.
    const int entries = bench::RealShape {}.tarvik_entries;
    const std::vector<tarvik::MenuItem> menus[2] = { bench::shaped_list(bench::MenuShape::flat, entries), bench::shaped_list(bench::MenuShape::deep, entries) };
    int turn = 0;
    auto change_menu = [&] {
        win16::GlobalFree(record->menuList);
        record->menuList = bench::list_block(menus[turn]);
        turn = 1 - turn;
    };
    change_menu();
    bool failed = !form.save(real.frm);
    const std::size_t bytes = static_cast<std::size_t>(size_of(real.frm) + size_of(real.frx));
    const std::vector<char> data(bytes, 'x');
    const std::string direct = files.path("direct.bin");
    auto through_host = [&] {
        change_menu();
        return bench::timed([&] { failed |= !form.save(real.frm); });
    };
    auto directly = [&] { return bench::timed([&] { failed |= !write_file_synced(direct, data); }); };
    bench::alternate(state, "host", through_host, "direct", directly);
    // Every byte but the changed control's: the other controls, the menu and the code.
    const std::string saved = [&] {
        std::FILE* file = std::fopen(real.frm.c_str(), "rb");
        std::string text(static_cast<std::size_t>(size_of(real.frm)), '\0');
        if (file) {
            failed |= std::fread(text.data(), 1, text.size(), file) != text.size();
            std::fclose(file);
        }
        return text;
    }();
    const std::size_t first_tarvik = real.shape.frm.find("Begin Tarvik.Tarvik");
    const std::size_t code = real.shape.frm.find("\r\nAttribute VB_Name");
    failed |= saved.compare(0, first_tarvik, real.shape.frm, 0, first_tarvik) != 0
        || saved.size() < real.shape.frm.size() - code || saved.compare(saved.size() - (real.shape.frm.size() - code), std::string::npos, real.shape.frm, code) != 0;
    state.counters["bytes"] = static_cast<double>(bytes);
    if (failed)
        state.SkipWithError("a save or a write failed, or the save changed what lies before the Tarvik controls or after the form");
}

} // namespace

int main(int argc, char** argv)
{
    for (int entries : { tarvik::MAX_MENU_ITEMS, 0 }) {
        const std::string suffix = "/" + std::to_string(entries);
        benchmark::RegisterBenchmark(("form/save" + suffix).c_str(), save, entries, false)->Unit(benchmark::kMicrosecond);
        benchmark::RegisterBenchmark(("form/load" + suffix).c_str(), load, entries, false)->Unit(benchmark::kMicrosecond);
    }
    benchmark::RegisterBenchmark("form/save_synced/667", save, tarvik::MAX_MENU_ITEMS, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("form/load_two_files/667", load, tarvik::MAX_MENU_ITEMS, true)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("form/real/load", load_real_form)->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("form/real/save", save_real_form)->Unit(benchmark::kMicrosecond);
    for (int controls : { 1000, 10000, 65000 }) {
        const std::string suffix = "/" + std::to_string(controls);
        benchmark::RegisterBenchmark(("form/controls" + suffix).c_str(), load_controls, controls, Baseline::raw_read)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("form/controls_bare" + suffix).c_str(), load_controls, controls, Baseline::bare_windows)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark(("form/controls_save" + suffix).c_str(), save_controls, controls)->Unit(benchmark::kMillisecond);
    }
    return bench::run_benchmarks(argc, argv);
}
