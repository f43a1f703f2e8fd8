// The recording class and the matcher of expected message tables.
#include "tests/conformance/message_trace.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace conformance {
namespace {

using namespace win16;

// What the window procedure and MessageTrace share. A window procedure is a plain function with no
// object to reach, so there is one state for the whole process and only one MessageTrace can
// usefully exist at a time.
struct RecordState {
    bool on = false;
    std::vector<UINT> watched;
    std::vector<SeenMessage> rows;
    Behaviour behaviour;
    const MSG* dispatching = nullptr; // the message pump() is dispatching, until its procedure is entered
};

RecordState& state()
{
    static RecordState s;
    return s;
}

// Notes how the message arrived, records it if it is watched, then offers it to the behaviour.
// Recording comes first, so messages the behaviour sends in turn appear after the one that caused
// them.
LRESULT trace_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    RecordState& s = state();
    Delivery delivery = Delivery::sent;
    // Only the first entry with the dispatched window and message counts as posted. Clearing the
    // pointer then makes a nested message count as sent: if the handler of a posted WM_USER sends
    // WM_USER to the same window, the rows read posted, sent.
    if (s.dispatching && s.dispatching->hwnd == hwnd && s.dispatching->message == message) {
        delivery = Delivery::posted;
        s.dispatching = nullptr;
    }
    if (s.on && std::find(s.watched.begin(), s.watched.end(), message) != s.watched.end())
        s.rows.push_back({ hwnd, message, wparam, lparam, delivery });
    LRESULT result = 0;
    // A behaviour that returns true has handled the message and its result is the answer; false
    // leaves the message to DefWindowProc, whatever it put in result.
    if (s.behaviour && s.behaviour(hwnd, message, wparam, lparam, result))
        return result;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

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
    { WM_PAINT, "WM_PAINT" },
    { WM_CLOSE, "WM_CLOSE" },
    { WM_COMMAND, "WM_COMMAND" },
    { WM_SHOWWINDOW, "WM_SHOWWINDOW" },
    { WM_NCDESTROY, "WM_NCDESTROY" },
    { WM_KEYDOWN, "WM_KEYDOWN" },
    { WM_KEYUP, "WM_KEYUP" },
    { WM_CHAR, "WM_CHAR" },
};

// The low word of windows[index]; trace_no_window and unknown indices give 0.
WORD window_word(const std::vector<HWND>& windows, std::size_t index)
{
    if (index >= windows.size())
        return 0;
    return window_handle_to_word(windows[index]);
}

// Compares the message and just those parts whose flags are set; the rest of the row may differ
// freely. A row flagged both sent and posted can match nothing.
bool row_matches(const ExpectedRow& e, const SeenMessage& r, const std::vector<HWND>& windows)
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
    if ((e.flags & trace_wparam_window) && r.wparam != window_word(windows, e.wparam))
        return false;
    // Only the low word is compared, so an lParam of 0x00011234 matches a window whose word is
    // 0x1234. The wParam check above compares the whole value.
    if ((e.flags & trace_lparam_window) && (static_cast<DWORD>(r.lparam) & 0xFFFF) != window_word(windows, static_cast<std::size_t>(e.lparam)))
        return false;
    // Here an index outside windows fails the row, while in the two parameter checks it stands for
    // 0.
    if (e.flags & trace_window) {
        if (e.window < 0 || static_cast<std::size_t>(e.window) >= windows.size() || windows[static_cast<std::size_t>(e.window)] != r.hwnd)
            return false;
    }
    return true;
}

std::string window_text(win16::WPARAM index) { return index == trace_no_window ? "none" : "window#" + std::to_string(index); }

// Prints the parts that row_matches would check, so a failure message shows what the row really
// demanded.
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
        text += " wParam=" + window_text(e.wparam);
    if (e.flags & trace_lparam_window)
        text += " lParam=" + window_text(static_cast<win16::WPARAM>(e.lparam));
    if (e.flags & trace_window)
        text += " window#" + std::to_string(e.window);
    if (e.flags & trace_optional)
        text += " (optional)";
    return text;
}

} // namespace

std::vector<UINT> lifecycle_messages()
{
    std::vector<UINT> messages = { WM_CREATE, WM_DESTROY, WM_NCDESTROY, WM_MOVE, WM_SIZE, WM_ACTIVATE, WM_SETFOCUS, WM_KILLFOCUS,
        WM_ENABLE, WM_SHOWWINDOW, WM_CLOSE, WM_PAINT, WM_KEYDOWN, WM_CHAR };
    // Adds WM_USER to WM_USER + 31 for the tests' own messages. Having a name in s_names does not
    // make a message watched: WM_COMMAND and WM_KEYUP are not in this list.
    for (UINT m = WM_USER; m < WM_USER + 32; ++m)
        messages.push_back(m);
    return messages;
}

std::string message_name(UINT message)
{
    for (const auto& entry : s_names) {
        if (entry.message == message)
            return entry.name;
    }
    // Messages without a name in the table print as hex, so WM_USER + 1 gives 0x0401.
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", static_cast<unsigned>(message));
    return text;
}

std::string describe(const SeenMessage& row)
{
    char text[128];
    std::snprintf(text, sizeof text, "%04X %-16s %s wParam=%u lParam=%lld", static_cast<unsigned>(window_handle_to_word(row.hwnd)),
        message_name(row.message).c_str(), row.delivery == Delivery::sent ? "sent  " : "posted", static_cast<unsigned>(row.wparam),
        static_cast<long long>(row.lparam));
    return text;
}

std::string describe(const std::vector<SeenMessage>& rows)
{
    std::string text;
    for (std::size_t i = 0; i < rows.size(); ++i)
        text += "  " + std::to_string(i) + ": " + describe(rows[i]) + "\n";
    return text.empty() ? "  (no messages)\n" : text;
}

// Walks both lists once and returns an empty string on a match, otherwise the first difference
// with the window words and the whole trace. It never goes back: with an optional WM_PAINT row
// followed by a required one, a single WM_PAINT is taken by the optional row and the required one
// fails.
std::string match_trace(const std::vector<ExpectedRow>& expected, const std::vector<SeenMessage>& actual, const std::vector<HWND>& windows)
{
    std::size_t a = 0;
    std::string problem;
    for (std::size_t e = 0; e < expected.size() && problem.empty(); ++e) {
        if (a < actual.size() && row_matches(expected[e], actual[a], windows)) {
            ++a;
            continue;
        }
        // The recorded message is not used up, so the next expected row is tried against the same
        // one.
        if (expected[e].flags & trace_optional)
            continue;
        problem = "row " + std::to_string(e) + ": expected " + describe_expected(expected[e]) + ", got "
            + (a < actual.size() ? describe(actual[a]) : std::string("no more messages"));
    }
    // Extra messages at the end are a mismatch too, so a table has to account for each watched
    // message.
    if (problem.empty() && a < actual.size())
        problem = "expected no more messages, got " + describe(actual[a]);
    if (problem.empty())
        return {};
    std::string windows_text;
    for (std::size_t i = 0; i < windows.size(); ++i) {
        char text[32];
        std::snprintf(text, sizeof text, " #%zu=%04X", i, static_cast<unsigned>(window_handle_to_word(windows[i])));
        windows_text += text;
    }
    return problem + "\nwindows:" + (windows_text.empty() ? " (none)" : windows_text) + "\nrecorded trace:\n" + describe(actual);
}

MessageTrace::MessageTrace()
{
    state() = RecordState {};
    WNDCLASS wc {};
    wc.lpfnWndProc = trace_procedure;
    wc.lpszClassName = trace_class;
    RegisterClass(&wc);
}

// The windows of the class must be destroyed before this runs, since a class with open windows
// cannot be unregistered.
MessageTrace::~MessageTrace()
{
    state() = RecordState {};
    UnregisterClass(trace_class, nullptr);
}

void MessageTrace::set_behaviour(Behaviour behaviour) { state().behaviour = std::move(behaviour); }

// Drops the rows of an earlier recording but keeps the behaviour, which stays in force whether or
// not recording is on.
void MessageTrace::start(std::vector<UINT> watched)
{
    state().rows.clear();
    state().watched = std::move(watched);
    state().on = true;
}

std::vector<SeenMessage> MessageTrace::stop()
{
    state().on = false;
    return std::exchange(state().rows, {});
}

// Does not pump by itself, so the action has to call pump() if posted messages are expected. The
// windows are read only after the action, which may therefore fill in handles it creates.
std::string MessageTrace::check(const std::vector<ExpectedRow>& expected, const std::function<void()>& action, const std::vector<HWND>& windows,
    std::vector<UINT> watched)
{
    start(std::move(watched));
    action();
    return match_trace(expected, stop(), windows);
}

HWND MessageTrace::popup(DWORD style, int x, int y, int w, int h, HWND owner)
{
    return CreateWindow(trace_class, "", WS_POPUP | style, x, y, w, h, owner, nullptr, nullptr, nullptr);
}

HWND MessageTrace::child(HWND parent, int id, DWORD style, int x, int y, int w, int h)
{
    // For a child window the menu parameter carries the child's id, hence the cast from int to a
    // handle.
    return CreateWindow(trace_class, "", WS_CHILD | style, x, y, w, h, parent, reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)),
        nullptr, nullptr);
}

// Dispatches until the queue is empty, without waiting, and returns how many messages it took.
// Messages posted meanwhile are included, such as the WM_CHAR that TranslateMessage makes from a
// key press.
int MessageTrace::pump()
{
    int count = 0;
    MSG msg;
    while (PeekMessage(&msg, nullptr, 0, 0, PM_REMOVE)) {
        TranslateMessage(&msg);
        state().dispatching = &msg;
        DispatchMessage(&msg);
        // Needed when trace_procedure did not take the message, as for a window of another class;
        // otherwise a later sent message could pass for posted, or the pointer could outlive msg.
        state().dispatching = nullptr;
        ++count;
    }
    return count;
}

} // namespace conformance
