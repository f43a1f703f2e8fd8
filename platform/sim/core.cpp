// The sim's registry of module hooks, the virtual screen, accounting and fault injection.
#include <array>
#include <cstdio>
#include <vector>

#include "platform/sim/sim.h"

namespace sim {

namespace {

// Keeps the state that modules and tests share across the sim: the screen's size and density, the
// lists of hooks, and the creation counters behind fault injection. Modules add hooks, which
// reset() and accounting() call in the order they were added. should_fail() counts a creation and
// says whether it must fail, which fail_nth() arranges beforehand.
struct Screen {
    int width = 640; // pixels
    int height = 480; // pixels
    int pixels_per_inch = 96;
};

struct FaultState {
    std::array<int, 4> fail_at {}; // creation number that fails, 0 for none
    std::array<int, 4> count {}; // creations since the last reset
};

Screen s_screen;
FaultState s_faults;
FaultHook s_fault_hook = nullptr; // kept across reset: it belongs to the test, not the run

// Built on first use, so a static Registration object in another module can add its hook during
// start-up, whatever the initialisation order.
std::vector<ResetHook>& reset_hooks()
{
    static std::vector<ResetHook> hooks;
    return hooks;
}

std::vector<AccountingHook>& accounting_hooks()
{
    static std::vector<AccountingHook> hooks;
    return hooks;
}

std::size_t index_of(Resource kind) { return static_cast<std::size_t>(kind); }

} // namespace

void add_reset_hook(ResetHook hook) { reset_hooks().push_back(hook); }
void add_accounting_hook(AccountingHook hook) { accounting_hooks().push_back(hook); }

void reset()
{
    // Hooks run while the screen and the counters still hold the old run's values; the hook lists
    // themselves are kept.
    for (auto hook : reset_hooks())
        hook();
    s_screen = Screen {};
    s_faults = FaultState {};
}

void set_screen(int width, int height, int pixels_per_inch)
{
    s_screen = Screen { width, height, pixels_per_inch };
}

int screen_width() { return s_screen.width; }
int screen_height() { return s_screen.height; }
int pixels_per_inch() { return s_screen.pixels_per_inch; }

Accounting accounting()
{
    Accounting result;
    for (auto hook : accounting_hooks())
        hook(result);
    return result;
}

std::string describe(const Accounting& a)
{
    char text[256];
    std::snprintf(text, sizeof text, "windows=%d classes=%d menus=%d gdi_objects=%d device_contexts=%d heap_blocks=%d",
        a.windows, a.classes, a.menus, a.gdi_objects, a.device_contexts, a.heap_blocks);
    return text;
}

void fail_nth(Resource kind, int n)
{
    auto i = index_of(kind);
    // Stored as an absolute count: after 5 creations, n = 2 stores 7, so the second one from now
    // fails. Zero or less disarms.
    s_faults.fail_at[i] = n > 0 ? s_faults.count[i] + n : 0;
}

bool should_fail(Resource kind)
{
    auto i = index_of(kind);
    ++s_faults.count[i];
    if (s_faults.fail_at[i] != 0 && s_faults.count[i] == s_faults.fail_at[i]) {
        // Disarmed before the hook runs, so the failure happens once and the hook can arm another.
        s_faults.fail_at[i] = 0;
        if (s_fault_hook)
            s_fault_hook(kind);
        return true;
    }
    return false;
}

int creations(Resource kind) { return s_faults.count[index_of(kind)]; }
void set_fault_hook(FaultHook hook) { s_fault_hook = hook; }

} // namespace sim
