// Messages: SendMessage calls the window procedure at once; PostMessage queues in FIFO
// order and the message loop (PeekMessage, GetMessage, DispatchMessage) delivers. The
// queue hands out posted messages first, then WM_QUIT, then WM_PAINT for a visible window
// that needs painting (WindowMessagesTest.APostedMessageArrivesAfterThePosterReturns and
// WindowMessagesTest.InvalidWindowsArePaintedOnceByTheLoopOrByUpdateWindow). Posted messages whose window is destroyed
// before delivery are dropped. GetMessage never waits: in a headless run nothing can
// arrive later, so an empty queue is a failure of the run.
#include <cstring>
#include <deque>

#include "platform/api/window.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"
#include "platform/sim/trace.h"
#include "platform/sim/window_internal.h"
#include "platform/sim/window_store.h"

namespace sim::store {

namespace {

using namespace win16;

struct MessageQueue {
    std::deque<MSG> posted; // oldest first
    bool quit = false; // PostQuitMessage was called and WM_QUIT not yet taken
    int quit_code = 0;
    DWORD clock = 0; // message time: one tick per posted message
};

MessageQueue& queue()
{
    static MessageQueue q;
    return q;
}

void drop_messages_of(HWND hwnd)
{
    std::erase_if(queue().posted, [hwnd](const MSG& m) { return m.hwnd == hwnd; });
}

struct Registration {
    Registration()
    {
        add_reset_hook([] { queue() = MessageQueue {}; });
        add_window_destroy_hook(drop_messages_of);
    }
};
const Registration s_registration;

bool in_range(UINT message, UINT filter_min, UINT filter_max)
{
    return (filter_min == 0 && filter_max == 0) || (message >= filter_min && message <= filter_max);
}

bool for_window(HWND message_window, HWND filter)
{
    return !filter || (message_window && is_same_or_ancestor(filter, message_window));
}

enum class Take { posted_and_paint,
    everything };

// Finds the next message for the filter; with `remove`, takes it off the queue.
bool next_message(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, bool remove, Take take)
{
    auto& q = queue();
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!for_window(it->hwnd, hwnd) || !in_range(it->message, filter_min, filter_max))
            continue;
        MSG found = *it;
        if (remove)
            q.posted.erase(it);
        *msg = found;
        return true;
    }
    if (take == Take::everything && q.quit && in_range(WM_QUIT, filter_min, filter_max)) {
        if (remove)
            q.quit = false;
        *msg = MSG { nullptr, WM_QUIT, static_cast<WPARAM>(q.quit_code), 0, q.clock, {} };
        return true;
    }
    if (in_range(WM_PAINT, filter_min, filter_max)) {
        HWND paint = first_window_to_paint();
        if (paint && for_window(paint, hwnd)) {
            // Taking WM_PAINT validates the window, so that a procedure that paints
            // nothing is not asked again forever.
            if (remove)
                validate_window(paint);
            *msg = MSG { paint, WM_PAINT, 0, 0, q.clock, {} };
            return true;
        }
    }
    return false;
}

LRESULT call_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam, sim::Delivery delivery)
{
    auto* w = find_window(hwnd);
    if (!w || !w->procedure)
        return 0;
    sim::record_trace(hwnd, message, wparam, lparam, delivery);
    return w->procedure(hwnd, message, wparam, lparam);
}

// Virtual keys that TranslateMessage turns into characters (letters give lower case: the
// sim keeps no shift state).
constexpr WPARAM s_key_backspace = 0x08;
constexpr WPARAM s_key_tab = 0x09;
constexpr WPARAM s_key_return = 0x0D;
constexpr WPARAM s_key_escape = 0x1B;
constexpr WPARAM s_key_space = 0x20;

int character_of_key(WPARAM key)
{
    if (key == s_key_backspace || key == s_key_tab || key == s_key_return || key == s_key_escape || key == s_key_space)
        return key;
    if (key >= '0' && key <= '9')
        return key;
    if (key >= 'A' && key <= 'Z')
        return key - 'A' + 'a';
    return -1;
}

} // namespace

} // namespace sim::store

namespace sim {

int pump_messages()
{
    int count = 0;
    win16::MSG msg;
    while (store::next_message(&msg, nullptr, 0, 0, true, store::Take::posted_and_paint)) {
        win16::TranslateMessage(&msg);
        win16::DispatchMessage(&msg);
        ++count;
    }
    return count;
}

} // namespace sim

namespace win16 {

using sim::store::find_window;

LRESULT SendMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return sim::store::call_procedure(hwnd, message, wparam, lparam, sim::Delivery::sent);
}

// A null window posts a message for the loop itself (its hwnd stays null).
BOOL PostMessage(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (hwnd && !find_window(hwnd))
        return FALSE;
    auto& q = sim::store::queue();
    q.posted.push_back(MSG { hwnd, message, wparam, lparam, ++q.clock, {} });
    return TRUE;
}

void PostQuitMessage(int exit_code)
{
    auto& q = sim::store::queue();
    q.quit = true;
    q.quit_code = exit_code;
}

BOOL PeekMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max, UINT remove)
{
    if (!msg)
        return FALSE;
    return sim::store::next_message(msg, hwnd, filter_min, filter_max, (remove & PM_REMOVE) != 0, sim::store::Take::everything) ? TRUE : FALSE;
}

// FALSE for WM_QUIT; FALSE too, with a recorded failure and msg set to WM_QUIT, when
// nothing is queued: nothing can arrive later in a headless run.
BOOL GetMessage(MSG* msg, HWND hwnd, UINT filter_min, UINT filter_max)
{
    if (!msg)
        return FALSE;
    if (sim::store::next_message(msg, hwnd, filter_min, filter_max, true, sim::store::Take::everything))
        return msg->message == WM_QUIT ? FALSE : TRUE;
    sim::report_failure("GetMessage: no message and no input");
    *msg = MSG { nullptr, WM_QUIT, 0, 0, sim::store::queue().clock, {} };
    return FALSE;
}

// Posts WM_CHAR (WM_SYSCHAR) for a key that gives a character, behind what is already
// queued, and answers TRUE for every key message, character or not (both as the platform:
// WindowMessagesTest.TranslateMessagePostsTheCharacterBehindTheQueue).
BOOL TranslateMessage(const MSG* msg)
{
    if (!msg || (msg->message != WM_KEYDOWN && msg->message != WM_KEYUP && msg->message != WM_SYSKEYDOWN && msg->message != WM_SYSKEYUP))
        return FALSE;
    int character = sim::store::character_of_key(msg->wParam);
    if (character < 0 || (msg->message != WM_KEYDOWN && msg->message != WM_SYSKEYDOWN))
        return TRUE;
    UINT char_message = msg->message == WM_KEYDOWN ? WM_CHAR : WM_SYSCHAR;
    auto& q = sim::store::queue();
    q.posted.push_back(MSG { msg->hwnd, char_message, static_cast<WPARAM>(character), msg->lParam, msg->time, msg->pt });
    return TRUE;
}

LRESULT DispatchMessage(const MSG* msg)
{
    if (!msg || !msg->hwnd)
        return 0;
    return sim::store::call_procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam, sim::Delivery::posted);
}

LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    return proc ? proc(hwnd, message, wparam, lparam) : 0;
}

// Keeps the window text; WM_CLOSE destroys the window; the rest answers 0.
LRESULT DefWindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* w = find_window(hwnd);
    if (!w)
        return 0;
    switch (message) {
    case WM_SETTEXT: {
        auto* text = reinterpret_cast<const char*>(lparam);
        w->text = text ? text : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        auto* buffer = reinterpret_cast<char*>(lparam);
        if (!buffer || wparam == 0)
            return 0;
        std::size_t count = std::min<std::size_t>(w->text.size(), static_cast<std::size_t>(wparam) - 1);
        std::memcpy(buffer, w->text.data(), count);
        buffer[count] = '\0';
        return static_cast<LRESULT>(count);
    }
    case WM_GETTEXTLENGTH:
        return static_cast<LRESULT>(w->text.size());
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_ACTIVATE:
        // An activated window takes the focus, as the platform's default processing does
        // (WindowMessagesTest.FocusAndActivationFollowThePlatformsMessageOrder).
        if (wparam != WA_INACTIVE)
            SetFocus(hwnd);
        return 0;
    default:
        return 0;
    }
}

} // namespace win16
