// The message trace and the matcher of expected message tables.
#include <cstdio>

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
        add_reset_hook([] { state() = TraceState {}; });
    }
};
const Registration s_registration;

struct MessageName {
    UINT message;
    const char* name;
};

constexpr MessageName s_names[] = {
    { WM_NULL, "WM_NULL" },
    { WM_CREATE, "WM_CREATE" },
    { WM_DESTROY, "WM_DESTROY" },
    { WM_MOVE, "WM_MOVE" },
    { WM_SIZE, "WM_SIZE" },
    { WM_ACTIVATE, "WM_ACTIVATE" },
    { WM_SETFOCUS, "WM_SETFOCUS" },
    { WM_KILLFOCUS, "WM_KILLFOCUS" },
    { WM_ENABLE, "WM_ENABLE" },
    { WM_SETTEXT, "WM_SETTEXT" },
    { WM_GETTEXT, "WM_GETTEXT" },
    { WM_GETTEXTLENGTH, "WM_GETTEXTLENGTH" },
    { WM_PAINT, "WM_PAINT" },
    { WM_CLOSE, "WM_CLOSE" },
    { WM_QUIT, "WM_QUIT" },
    { WM_SHOWWINDOW, "WM_SHOWWINDOW" },
    { WM_DRAWITEM, "WM_DRAWITEM" },
    { WM_SETFONT, "WM_SETFONT" },
    { WM_GETDLGCODE, "WM_GETDLGCODE" },
    { WM_NCDESTROY, "WM_NCDESTROY" },
    { WM_KEYDOWN, "WM_KEYDOWN" },
    { WM_KEYUP, "WM_KEYUP" },
    { WM_CHAR, "WM_CHAR" },
    { WM_SYSKEYDOWN, "WM_SYSKEYDOWN" },
    { WM_SYSCHAR, "WM_SYSCHAR" },
    { WM_INITDIALOG, "WM_INITDIALOG" },
    { WM_COMMAND, "WM_COMMAND" },
    { WM_SYSCOMMAND, "WM_SYSCOMMAND" },
    { WM_INITMENUPOPUP, "WM_INITMENUPOPUP" },
    { WM_MENUSELECT, "WM_MENUSELECT" },
    { WM_ENTERIDLE, "WM_ENTERIDLE" },
    { WM_MOUSEMOVE, "WM_MOUSEMOVE" },
    { WM_LBUTTONDOWN, "WM_LBUTTONDOWN" },
    { WM_LBUTTONUP, "WM_LBUTTONUP" },
    { WM_LBUTTONDBLCLK, "WM_LBUTTONDBLCLK" },
    { WM_RBUTTONDOWN, "WM_RBUTTONDOWN" },
    { WM_RBUTTONUP, "WM_RBUTTONUP" },
};

// The low word of windows[index]; trace_no_window and unknown indices give 0.
WORD window_word(const std::vector<HWND>& windows, int index)
{
    if (index < 0 || static_cast<std::size_t>(index) >= windows.size())
        return 0;
    return window_handle_to_word(windows[static_cast<std::size_t>(index)]);
}

bool row_matches(const ExpectedRow& e, const TraceRow& r, const std::vector<HWND>& windows)
{
    if (e.message != r.message)
        return false;
    if ((e.flags & trace_sent) && r.delivery != Delivery::sent)
        return false;
    if ((e.flags & trace_posted) && r.delivery != Delivery::posted)
        return false;
    if ((e.flags & trace_wparam) && e.wparam != r.wparam)
        return false;
    if ((e.flags & trace_lparam) && e.lparam != r.lparam)
        return false;
    if ((e.flags & trace_wparam_window) && r.wparam != window_word(windows, static_cast<int>(static_cast<std::int16_t>(e.wparam))))
        return false;
    if ((e.flags & trace_lparam_window) && (static_cast<DWORD>(r.lparam) & 0xFFFF) != window_word(windows, static_cast<int>(e.lparam)))
        return false;
    if (e.flags & trace_window) {
        if (e.window < 0 || static_cast<std::size_t>(e.window) >= windows.size() || windows[static_cast<std::size_t>(e.window)] != r.hwnd)
            return false;
    }
    return true;
}

std::string describe_expected(const ExpectedRow& e)
{
    std::string text = message_name(e.message);
    if (e.flags & trace_sent)
        text += " sent";
    if (e.flags & trace_posted)
        text += " posted";
    if (e.flags & trace_wparam)
        text += " wParam=" + std::to_string(e.wparam);
    if (e.flags & trace_lparam)
        text += " lParam=" + std::to_string(static_cast<long long>(e.lparam));
    if (e.flags & trace_wparam_window)
        text += " wParam=window#" + std::to_string(static_cast<std::int16_t>(e.wparam));
    if (e.flags & trace_lparam_window)
        text += " lParam=window#" + std::to_string(static_cast<long long>(e.lparam));
    if (e.flags & trace_window)
        text += " window#" + std::to_string(e.window);
    if (e.flags & trace_optional)
        text += " (optional)";
    return text;
}

} // namespace

void start_trace()
{
    state().rows.clear();
    state().on = true;
}

std::vector<TraceRow> stop_trace()
{
    state().on = false;
    return std::move(state().rows);
}

bool tracing() { return state().on; }

void record_trace(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, Delivery delivery)
{
    if (state().on)
        state().rows.push_back(TraceRow { hwnd, message, wparam, lparam, delivery });
}

std::string message_name(UINT message)
{
    for (const auto& entry : s_names) {
        if (entry.message == message)
            return entry.name;
    }
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(message));
    return text;
}

std::string describe(const TraceRow& row)
{
    char text[128];
    std::snprintf(text, sizeof text, "%04X %-16s %s wParam=%u lParam=%lld", static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(row.hwnd)),
        message_name(row.message).c_str(), row.delivery == Delivery::sent ? "sent  " : "posted", static_cast<unsigned>(row.wparam),
        static_cast<long long>(row.lparam));
    return text;
}

std::string describe(const std::vector<TraceRow>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += "  " + std::to_string(i) + ": " + describe(rows[i]) + "\n";
    return text.empty() ? "  (no messages)\n" : text;
}

std::string match_trace(const std::vector<ExpectedRow>& expected, const std::vector<TraceRow>& actual, const std::vector<HWND>& windows)
{
    std::size_t a = 0;
    std::string problem;
    for (std::size_t e = 0; e < expected.size() && problem.empty(); ++e) {
        if (a < actual.size() && row_matches(expected[e], actual[a], windows)) {
            ++a;
            continue;
        }
        if (expected[e].flags & trace_optional)
            continue;
        problem = "row " + std::to_string(e) + ": expected " + describe_expected(expected[e]) + ", got "
            + (a < actual.size() ? describe(actual[a]) : std::string("no more messages"));
    }
    if (problem.empty() && a < actual.size())
        problem = "expected no more messages, got " + describe(actual[a]);
    if (problem.empty())
        return {};
    std::string windows_text;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, " #%zu=%04X", i, static_cast<unsigned>(reinterpret_cast<std::uintptr_t>(windows[i])));
        windows_text += text;
    }
    return problem + "\nwindows:" + (windows_text.empty() ? " (none)" : windows_text) + "\nrecorded trace:\n" + describe(actual);
}

} // namespace sim
