// Message sequences as tables, checked on both backends: windows of a recording class note
// each watched message as their procedure is entered, and a table of expected rows is
// matched against the record, as the platform's own message tests do.
//
// A row is `sent` unless it arrived through the test's own message loop (pump()), which
// marks the message it dispatches as `posted`. Messages outside the watched set (the
// non-client and window-position traffic a real window system adds) are not recorded.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/api/platform.h"

namespace conformance {

enum class Delivery { sent,
    posted };

struct SeenMessage {
    win16::HWND hwnd = nullptr;
    win16::UINT message = 0;
    win16::WPARAM wparam = 0;
    win16::LPARAM lparam = 0;
    Delivery delivery = Delivery::sent;
};

// Expected rows: which fields a row checks is chosen by its flags.
enum TraceFlag : unsigned {
    trace_sent = 1u << 0, // must have been sent
    trace_posted = 1u << 1, // must have been posted
    trace_wparam = 1u << 2, // wParam must equal
    trace_lparam = 1u << 3, // lParam must equal
    trace_window = 1u << 4, // the window must be windows[window]
    trace_optional = 1u << 5, // may be missing (absorbs a difference between backends)
    trace_wparam_window = 1u << 6, // wParam must be the handle of windows[wparam]
    trace_lparam_window = 1u << 7, // lParam's low word must be the handle of windows[lparam]
};

// With trace_wparam_window or trace_lparam_window: the index that stands for no window.
constexpr win16::WPARAM trace_no_window = 0xFFFF;

struct ExpectedRow {
    win16::UINT message = 0;
    unsigned flags = 0;
    win16::WPARAM wparam = 0;
    win16::LPARAM lparam = 0;
    int window = 0; // index into the windows given to match_trace, with trace_window
};

// The message's name ("WM_CREATE"), or its number in hex.
std::string message_name(win16::UINT message);
std::string describe(const SeenMessage& row);
std::string describe(const std::vector<SeenMessage>& rows);

// Answers an empty string when `actual` matches `expected` row by row (optional rows may be
// skipped), else a description of the first mismatch followed by the whole record.
std::string match_trace(const std::vector<ExpectedRow>& expected, const std::vector<SeenMessage>& actual,
    const std::vector<win16::HWND>& windows = {});

// The recording class. Its procedure records, then runs the test's behaviour, then
// DefWindowProc unless the behaviour answered true with `result` set.
constexpr const char* trace_class = "ConformanceTraceWindow";
using Behaviour = std::function<bool(win16::HWND, win16::UINT, win16::WPARAM, win16::LPARAM, win16::LRESULT& result)>;

// The messages a record keeps unless a test names its own: window lifecycle, focus,
// activation, enabling, closing, painting, keys, and the WM_USER range.
std::vector<win16::UINT> lifecycle_messages();

class MessageTrace {
public:
    // Registers the class (once per test: the sim is reset between tests).
    MessageTrace();
    ~MessageTrace();
    MessageTrace(const MessageTrace&) = delete;
    MessageTrace& operator=(const MessageTrace&) = delete;

    void set_behaviour(Behaviour behaviour);
    // Clears the record and starts recording the watched messages.
    void start(std::vector<win16::UINT> watched = lifecycle_messages());
    // Stops recording and answers the record.
    std::vector<SeenMessage> stop();
    // Runs `action` under a record of the watched messages and matches `expected`; "" when
    // it matches.
    std::string check(const std::vector<ExpectedRow>& expected, const std::function<void()>& action,
        const std::vector<win16::HWND>& windows, std::vector<win16::UINT> watched = lifecycle_messages());

    // Windows of the recording class.
    static win16::HWND popup(win16::DWORD style = 0, int x = 0, int y = 0, int w = 100, int h = 100, win16::HWND owner = nullptr);
    static win16::HWND child(win16::HWND parent, int id, win16::DWORD style = 0, int x = 0, int y = 0, int w = 10, int h = 10);
    // Delivers what is queued for this thread through PeekMessage, TranslateMessage and
    // DispatchMessage; answers how many messages were dispatched.
    static int pump();
};

} // namespace conformance
