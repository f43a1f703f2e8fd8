// Visibility, enabling, the keyboard focus and the active window, with the platform's
// messages: WM_SHOWWINDOW before a visibility change, WM_KILLFOCUS to the old focus (wParam
// the new one) then WM_SETFOCUS to the new (wParam the old one), WM_ACTIVATE (lParam's low
// word the other window) to the window losing and then to the window gaining activation
// (WindowMessagesTest.FocusAndActivationFollowThePlatformsMessageOrder).
#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"
#include "platform/sim/window_store.h"

namespace sim::store {

using namespace win16;

namespace {

WPARAM word_of(HWND hwnd) { return window_handle_to_word(hwnd); }

void reset_focus() { focus_state() = FocusState {}; }

struct Registration {
    Registration() { add_reset_hook(reset_focus); }
};
const Registration s_registration;

// Moves the focus without the checks of SetFocus (used by activation too).
HWND set_focus_window(HWND hwnd)
{
    auto& state = focus_state();
    HWND previous = state.focus;
    if (previous == hwnd)
        return previous;
    state.focus = hwnd;
    if (previous && find_window(previous))
        SendMessage(previous, WM_KILLFOCUS, word_of(hwnd), 0);
    if (state.focus != hwnd) // the old focus moved it elsewhere
        return previous;
    if (hwnd && find_window(hwnd))
        SendMessage(hwnd, WM_SETFOCUS, word_of(previous), 0);
    return previous;
}

// The window to activate when `leaving` stops being active: its owner if that can take
// it, else the topmost other visible and enabled top-level window, else none.
HWND next_active_window(HWND leaving)
{
    auto usable = [leaving](HWND hwnd) {
        auto* w = find_window(hwnd);
        return w && hwnd != leaving && !w->destroying && (w->style & WS_VISIBLE) && !(w->style & WS_DISABLED);
    };
    if (HWND owner = window_owner(leaving); usable(owner))
        return owner;
    const auto& top = top_level_windows();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (usable(*it))
            return *it;
    }
    return nullptr;
}

} // namespace

FocusState& focus_state()
{
    static FocusState state;
    return state;
}

HWND set_active_window(HWND hwnd, bool move_focus)
{
    auto& state = focus_state();
    HWND previous = state.active;
    if (previous == hwnd)
        return previous;
    state.active = hwnd;
    if (previous && find_window(previous))
        SendMessage(previous, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(word_of(hwnd), 0));
    if (state.active != hwnd)
        return previous;
    if (hwnd && find_window(hwnd))
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(word_of(previous), 0));
    // The focus follows the activation unless WM_ACTIVATE already put it inside.
    if (move_focus && state.active == hwnd && (!state.focus || root_window(state.focus) != hwnd))
        set_focus_window(hwnd && find_window(hwnd) ? hwnd : nullptr);
    return previous;
}

void release_focus_before_hide(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return;
    auto& state = focus_state();
    if (!(w->style & WS_CHILD) && state.active == hwnd)
        set_active_window(next_active_window(hwnd), true);
    // A hidden window's own focus reverts to its parent, or to nothing.
    if (state.focus && state.focus == hwnd) {
        auto* still = find_window(hwnd);
        set_focus_window(still && (still->style & WS_CHILD) ? still->parent : nullptr);
    }
}

void forget_focus(HWND hwnd)
{
    auto& state = focus_state();
    if (state.focus == hwnd)
        state.focus = nullptr;
    if (state.active == hwnd)
        state.active = nullptr;
}

} // namespace sim::store

namespace sim {

win16::HWND active_window() { return store::focus_state().active; }

} // namespace sim

namespace win16 {

using sim::store::find_window;

BOOL IsWindowVisible(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    for (; w; w = find_window(w->parent)) {
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    }
    return TRUE;
}

BOOL IsWindowEnabled(HWND hwnd)
{
    auto* w = find_window(hwnd);
    return w && !(w->style & WS_DISABLED) ? TRUE : FALSE;
}

// Answers whether the window was visible. WM_SHOWWINDOW goes out only for a change and
// before the change: a window that hides itself while it is told that it is being shown is
// still shown afterwards (WindowMessagesTest.AWindowThatHidesItselfWhileBeingShownEndsVisible).
BOOL ShowWindow(HWND hwnd, int command)
{
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    bool was_visible = (w->style & WS_VISIBLE) != 0;
    bool show = command != SW_HIDE;
    if (show == was_visible)
        return was_visible ? TRUE : FALSE;
    SendMessage(hwnd, WM_SHOWWINDOW, show ? TRUE : FALSE, 0);
    w = find_window(hwnd);
    if (!w)
        return was_visible ? TRUE : FALSE;
    if (show) {
        w->style |= WS_VISIBLE;
        if (!(w->style & WS_CHILD))
            sim::store::set_active_window(hwnd, true);
    } else {
        w->style &= ~WS_VISIBLE;
        sim::store::release_focus_before_hide(hwnd);
    }
    return was_visible ? TRUE : FALSE;
}

// Answers whether the window was disabled. A disabled window loses the focus.
BOOL EnableWindow(HWND hwnd, BOOL enable)
{
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    bool was_disabled = (w->style & WS_DISABLED) != 0;
    if (enable && was_disabled) {
        w->style &= ~WS_DISABLED;
        SendMessage(hwnd, WM_ENABLE, TRUE, 0);
    } else if (!enable && !was_disabled) {
        w->style |= WS_DISABLED;
        if (sim::store::focus_state().focus == hwnd)
            SetFocus(nullptr);
        if (find_window(hwnd))
            SendMessage(hwnd, WM_ENABLE, FALSE, 0);
    }
    return was_disabled ? TRUE : FALSE;
}

// A window that is disabled, or inside a disabled window, cannot take the focus (null).
// The focus moving into another top-level window activates that window first.
HWND SetFocus(HWND hwnd)
{
    if (!hwnd)
        return sim::store::set_focus_window(nullptr);
    auto* w = find_window(hwnd);
    if (!w)
        return nullptr;
    auto& state = sim::store::focus_state();
    if (state.focus == hwnd)
        return hwnd;
    for (auto* each = w; each; each = find_window(each->parent)) {
        if (each->style & WS_DISABLED)
            return nullptr;
    }
    HWND root = sim::root_window(hwnd);
    if (root != state.active) {
        sim::store::set_active_window(root, false);
        if (!find_window(hwnd))
            return nullptr;
    }
    return sim::store::set_focus_window(hwnd);
}

HWND GetFocus() { return sim::store::focus_state().focus; }

// A child window cannot be made active; the call answers the active window unchanged.
HWND SetActiveWindow(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return sim::store::focus_state().active;
    return sim::store::set_active_window(hwnd, true);
}

BOOL SetForegroundWindow(HWND hwnd)
{
    if (!find_window(hwnd))
        return FALSE;
    sim::store::set_active_window(sim::root_window(hwnd), true);
    return TRUE;
}

} // namespace win16
