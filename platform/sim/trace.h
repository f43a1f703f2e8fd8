// A record of the messages that window procedures receive, for tests that compare message
// order with an expected table.
//
// Rows are recorded as a window procedure is entered: `sent` for SendMessage (and the
// messages the window system itself sends), `posted` for DispatchMessage of a queued one.
// CallWindowProc is a plain call and records nothing.
#pragma once

#include <string>
#include <vector>

#include "platform/api/types.h"

namespace sim {

enum class Delivery { sent, posted };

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

// The message's name ("WM_CREATE"), or its number in hex when the sim does not know it.
std::string message_name(win16::UINT message);
std::string describe(const TraceRow& row);
std::string describe(const std::vector<TraceRow>& rows);

// Expected rows: which fields a row checks is chosen by its flags.
enum TraceFlag : unsigned {
    trace_sent = 1u << 0,  // must have been sent
    trace_posted = 1u << 1,  // must have been posted
    trace_wparam = 1u << 2,  // wParam must equal
    trace_lparam = 1u << 3,  // lParam must equal
    trace_window = 1u << 4,  // the window must be windows[window]
    trace_optional = 1u << 5,  // may be missing (absorbs a difference between backends)
    trace_wparam_window = 1u << 6,  // wParam must be the handle of windows[wparam]
    trace_lparam_window = 1u << 7,  // lParam's low word must be the handle of windows[lparam]
};

// With trace_wparam_window or trace_lparam_window: the index that stands for no window (0).
constexpr int trace_no_window = -1;

struct ExpectedRow {
    win16::UINT message = 0;
    unsigned flags = 0;
    win16::WPARAM wparam = 0;
    win16::LPARAM lparam = 0;
    int window = 0;  // index into the windows given to match_trace, with trace_window
};


// Answers an empty string when `actual` matches `expected` row by row (optional rows may be
// skipped), else a description of the first mismatch followed by the whole recorded trace.
std::string match_trace(const std::vector<ExpectedRow>& expected, const std::vector<TraceRow>& actual,
    const std::vector<win16::HWND>& windows = {});

} // namespace sim
