// A record of the messages that window procedures receive, for tests that look at what a
// step sent (the tables of expected sequences are conformance cases, which record in their
// own window class on both backends: tests/conformance/message_trace.h).
//
// Rows are recorded as a window procedure is entered: `sent` for SendMessage (and the
// messages the window system itself sends), `posted` for DispatchMessage of a queued one.
// CallWindowProc is a plain call and records nothing.
#pragma once

#include <vector>

#include "platform/api/types.h"

namespace sim {

enum class Delivery { sent,
    posted };

struct TraceRow {
    win16::HWND hwnd = nullptr;
    win16::UINT message = 0;
    win16::WPARAM wparam = 0;
    win16::LPARAM lparam = 0;
    Delivery delivery = Delivery::sent;
};

// Clears the record and starts recording.
void start_trace();
// Stops recording and answers what was recorded since start_trace().
std::vector<TraceRow> stop_trace();
bool tracing();
// Called by the message functions as a procedure is entered.
void record_trace(win16::HWND hwnd, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam, Delivery delivery);

} // namespace sim
