// The message trace.
#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "platform/sim/trace.h"

namespace sim {

namespace {

using namespace win16;

struct TraceState {
    bool on = false;
    std::vector<TraceRow> rows;
};

TraceState& state()
{
    static TraceState s;
    return s;
}

struct Registration {
    Registration()
    {
        // A reset drops the recorded rows and also turns recording off, so a trace left running
        // does not carry on past it.
        add_reset_hook([] { state() = TraceState {}; });
    }
};
const Registration s_registration;

} // namespace

void start_trace()
{
    state().rows.clear();
    state().on = true;
}

std::vector<TraceRow> stop_trace()
{
    state().on = false;
    // The move leaves the stored vector valid but with unspecified contents, so start_trace()
    // clears it before recording again.
    return std::move(state().rows);
}

bool tracing() { return state().on; }

void record_trace(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Delivery delivery)
{
    if (state().on)
        state().rows.push_back(TraceRow { hwnd, message, wparam, lparam, delivery });
}

} // namespace sim
