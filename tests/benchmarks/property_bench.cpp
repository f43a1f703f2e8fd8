// One property round trip of a program, through the host and the control procedure of the
// loaded module: read MenuItems, assign MenuIndex. Beside it, the same two messages sent to
// the control procedure directly, as the host finally does. The control holds 667 entries.
#include <optional>
#include <string>

#include "control/control_data.h"
#include "control/tarvik.h"
#include "host/program.h"
#include "platform/sim/sim.h"
#include "tests/benchmarks/bench_support.h"
#include "tests/benchmarks/menu_plan.h"
#include "tests/support/module_form.h"

namespace {

constexpr int BATCH = 256; // round trips per timed stretch

// A failed step in the constructor leaves its text in error and returns early, so control,
// procedure and module may still be unset; a caller must look at error before it uses them.
struct Program {
    support::ModuleForm world;
    host::Control control;
    PCTLPROC procedure = nullptr;
    win16::HINSTANCE module = nullptr;
    std::string error;

    Program()
    {
        // Google Benchmark may call the benchmark function several times while it settles on an
        // iteration count, so each Program starts from a reset sim.
        sim::reset();
        if (host::Status status = world.open(host::Mode::run); !status) {
            error = status.message;
            return;
        }
        host::Form& form = world.form();
        auto added = form.add_control("Tarvik", "Tarvik1");
        if (!added) {
            error = added.error();
            return;
        }
        control = added.value();
        auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(control.hctl()));
        // The list goes straight into the control's record instead of through a property;
        // shaped_list defaults to MAX_MENU_ITEMS entries, which is the count that round_trip
        // expects to read back.
        record->menuList = bench::list_block(bench::shaped_list(bench::MenuShape::flat));
        // The module is loaded already: this finds it and the procedure the host calls.
        module = win16::LoadLibrary(TARVIK_MODULE_PATH);
        procedure = module ? reinterpret_cast<PCTLPROC>(win16::GetProcAddress(module, "TARVIKCTLPROC")) : nullptr;
        if (!procedure)
            error = "TARVIKCTLPROC not found in the module";
    }
    ~Program()
    {
        // The world closes while this object still holds its own reference to the module from
        // LoadLibrary; FreeLibrary then gives that reference back, and the sim is reset last.
        world.close();
        if (module)
            win16::FreeLibrary(module);
        sim::reset();
    }
};

// A failed read or a value of another type counts as -1, which pulls the sum in round_trip below
// its expected total.
std::int32_t number(const host::Result<host::Value>& value)
{
    const auto* n = value ? std::get_if<std::int32_t>(&value.value()) : nullptr;
    return n ? *n : -1;
}

void round_trip(benchmark::State& state)
{
    Program program;
    if (!program.error.empty()) {
        state.SkipWithError(program.error.c_str());
        return;
    }
    const host::Control control = program.control;
    const HCTL hctl = control.hctl();
    const win16::HWND hwnd = control.hwnd();
    const PCTLPROC procedure = program.procedure;
    std::int64_t seen = 0;
    bool failed = false;
    auto through_host = [&] {
        return bench::timed([&] {
            for (int k = 0; k < BATCH; ++k) {
                seen += number(host::get_property(control, "MenuItems"));
                failed |= !host::set_property(control, "MenuIndex", k % tarvik::MAX_MENU_ITEMS).ok();
            }
        });
    };
    auto bare = [&] {
        return bench::timed([&] {
            for (int k = 0; k < BATCH; ++k) {
                // The procedure writes the property's value through the pointer passed as LPARAM,
                // and the count is copied out of the first two bytes; the set call below passes
                // its value in LPARAM itself.
                alignas(8) std::uint8_t slot[8] = {};
                failed |= procedure(hctl, hwnd, VBM_GETPROPERTY, tarvik::PROP_MENUITEMS, reinterpret_cast<win16::LPARAM>(slot)) != 0;
                std::int16_t count;
                std::memcpy(&count, slot, sizeof count);
                seen += count;
                failed |= procedure(hctl, hwnd, VBM_SETPROPERTY, tarvik::PROP_MENUINDEX, k % tarvik::MAX_MENU_ITEMS) != 0;
            }
        });
    };
    bench::alternate(state, "host", through_host, "bare", bare, BATCH);
    benchmark::DoNotOptimize(seen);
    // The total holds only if each side runs once per iteration: 2 sides * 667 entries * 256 round
    // trips = 341,504 for one iteration.
    if (failed || seen != static_cast<std::int64_t>(2) * tarvik::MAX_MENU_ITEMS * BATCH * state.iterations())
        state.SkipWithError("a property call failed or read a wrong count");
}

} // namespace

int main(int argc, char** argv)
{
    benchmark::RegisterBenchmark("property/round_trip", round_trip)->Unit(benchmark::kMicrosecond);
    return bench::run_benchmarks(argc, argv);
}
