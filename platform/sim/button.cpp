// The button control: push buttons, the default push button, check boxes and owner-drawn
// buttons.
//
// A click (mouse, Space, BM_CLICK) presses the button and, on release, toggles an auto
// check box and sends BN_CLICKED to the parent. BM_SETCHECK and BM_SETSTATE notify no one
// (WindowRulesTest.OnlyAClickMakesAButtonNotifyItsParent). An owner-drawn button asks its parent to draw it with WM_DRAWITEM:
// the whole button when painted (ODA_DRAWENTIRE), the focus when it gains or loses it
// (ODA_FOCUS; losing it repaints the whole button afterwards too) and the pressed state
// when pressed or released (ODA_SELECT), each time with
// a device context of its own from GetDC that it releases afterwards. Only a visible
// button draws.
#include <algorithm>
#include <cstdint>

#include "platform/api/dialog.h"
#include "platform/api/gdi.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

struct ButtonState {
    UINT check = BST_UNCHECKED; // a check box's state: 0, 1, or 2 for a three-state box
    bool pushed = false; // shown pressed (BST_PUSHED)
    bool focused = false; // has the keyboard focus (BST_FOCUS)
    bool tracking = false; // a press by mouse or Space waits for its release
};

// What each kind of button (the low 4 bits of its style) does.
struct ButtonKind {
    LRESULT dialog_code; // WM_GETDLGCODE answer
    UINT max_check; // highest check state; 0 for buttons that do not check
    bool toggles; // a click moves the check state on by itself
    bool owner_drawn; // drawn by the parent through WM_DRAWITEM
};

constexpr ButtonKind s_push { DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON, 0, false, false };
constexpr ButtonKind s_kinds[16] = {
    s_push, // BS_PUSHBUTTON
    { DLGC_BUTTON | DLGC_DEFPUSHBUTTON, 0, false, false }, // BS_DEFPUSHBUTTON
    { DLGC_BUTTON, 1, false, false }, // BS_CHECKBOX
    { DLGC_BUTTON, 1, true, false }, // BS_AUTOCHECKBOX
    s_push, // radio buttons are not provided; they behave as push buttons
    { DLGC_BUTTON, 2, false, false }, // BS_3STATE
    { DLGC_BUTTON, 2, true, false }, // BS_AUTO3STATE
    { DLGC_STATIC, 0, false, false }, // BS_GROUPBOX
    s_push,
    s_push,
    s_push,
    { DLGC_BUTTON, 0, false, true }, // BS_OWNERDRAW
    s_push,
    s_push,
    s_push,
    s_push,
};

using States = StateTable<ButtonState>;
const States::Registration s_registration;

ButtonState& state_of(HWND hwnd) { return States::of(hwnd); }

const ButtonKind& kind_of(HWND hwnd)
{
    return s_kinds[button_kind(static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE)))];
}

void draw(HWND hwnd, UINT action)
{
    if (!kind_of(hwnd).owner_drawn || !IsWindowVisible(hwnd))
        return;
    HWND parent = GetParent(hwnd);
    HDC dc = GetDC(hwnd);
    if (!parent || !dc) {
        if (dc)
            ReleaseDC(hwnd, dc);
        return;
    }
    const auto& s = state_of(hwnd);
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(GetDlgCtrlID(hwnd));
    item.itemID = 0;
    item.itemAction = action;
    item.itemState = (s.focused ? ODS_FOCUS : 0) | (s.pushed ? ODS_SELECTED : 0) | (IsWindowEnabled(hwnd) ? 0 : ODS_DISABLED);
    item.hwndItem = hwnd;
    item.hDC = dc;
    GetClientRect(hwnd, &item.rcItem);
    item.itemData = 0;
    SendMessage(parent, WM_DRAWITEM, item.CtlID, reinterpret_cast<LPARAM>(&item));
    if (IsWindow(hwnd))
        ReleaseDC(hwnd, dc);
}

void set_pushed(HWND hwnd, bool pushed)
{
    auto& s = state_of(hwnd);
    if (s.pushed == pushed)
        return;
    s.pushed = pushed;
    draw(hwnd, ODA_SELECT);
}

LRESULT on_create(HWND hwnd)
{
    state_of(hwnd) = ButtonState {};
    return 0;
}

LRESULT on_set_check(HWND hwnd, WPARAM check)
{
    const auto& kind = kind_of(hwnd);
    if (kind.max_check > 0)
        state_of(hwnd).check = std::min<UINT>(check, kind.max_check);
    return 0;
}

LRESULT on_get_check(HWND hwnd) { return kind_of(hwnd).max_check > 0 ? state_of(hwnd).check : 0; }

LRESULT on_get_state(HWND hwnd)
{
    const auto& s = state_of(hwnd);
    return static_cast<LRESULT>(on_get_check(hwnd) | (s.pushed ? BST_PUSHED : 0) | (s.focused ? BST_FOCUS : 0));
}

LRESULT on_set_state(HWND hwnd, WPARAM pushed)
{
    set_pushed(hwnd, pushed != 0);
    return 0;
}

LRESULT on_set_style(HWND hwnd, WPARAM style, LPARAM redraw)
{
    auto current = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    SetWindowLong(hwnd, GWL_STYLE, static_cast<LONG>((current & ~0x000Fu) | (style & 0x000F)));
    if (redraw)
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

void press(HWND hwnd)
{
    state_of(hwnd).tracking = true;
    set_pushed(hwnd, true);
}

// The release of a press: the click itself when it ends over the button.
void release(HWND hwnd, bool inside)
{
    auto& s = state_of(hwnd);
    if (!s.tracking)
        return;
    s.tracking = false;
    set_pushed(hwnd, false);
    if (!inside || !IsWindow(hwnd))
        return;
    const auto& kind = kind_of(hwnd);
    if (kind.toggles)
        SendMessage(hwnd, BM_SETCHECK, (state_of(hwnd).check + 1) % (kind.max_check + 1), 0);
    notify_parent(hwnd, BN_CLICKED);
}

LRESULT on_button_down(HWND hwnd)
{
    SetFocus(hwnd);
    if (IsWindow(hwnd))
        press(hwnd);
    return 0;
}

LRESULT on_button_up(HWND hwnd, LPARAM where)
{
    RECT client {};
    GetClientRect(hwnd, &client);
    POINT point { static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(where))), static_cast<std::int16_t>(HIWORD(static_cast<DWORD>(where))) };
    release(hwnd, PtInRect(&client, point) != FALSE);
    return 0;
}

LRESULT on_key_down(HWND hwnd, WPARAM key)
{
    if (key == VK_SPACE && !state_of(hwnd).tracking)
        press(hwnd);
    return 0;
}

LRESULT on_key_up(HWND hwnd, WPARAM key)
{
    if (key == VK_SPACE)
        release(hwnd, true);
    return 0;
}

LRESULT on_click(HWND hwnd)
{
    SendMessage(hwnd, WM_LBUTTONDOWN, 0, 0);
    if (IsWindow(hwnd))
        SendMessage(hwnd, WM_LBUTTONUP, 0, 0);
    return 0;
}

LRESULT on_focus(HWND hwnd, bool gained)
{
    auto& s = state_of(hwnd);
    s.focused = gained;
    if (!gained && s.tracking) {
        // A press that loses the focus is abandoned without a click.
        s.tracking = false;
        s.pushed = false;
    }
    draw(hwnd, ODA_FOCUS);
    // Losing the focus also repaints the whole button later.
    if (!gained && IsWindow(hwnd))
        InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

LRESULT on_paint(HWND hwnd)
{
    draw(hwnd, ODA_DRAWENTIRE);
    sim::validate_window(hwnd);
    return 0;
}

LRESULT on_enable(HWND hwnd)
{
    InvalidateRect(hwnd, nullptr, TRUE);
    return 0;
}

} // namespace

LRESULT button_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: return on_create(hwnd);
    case WM_GETDLGCODE: return kind_of(hwnd).dialog_code;
    case BM_GETCHECK: return on_get_check(hwnd);
    case BM_SETCHECK: return on_set_check(hwnd, wparam);
    case BM_GETSTATE: return on_get_state(hwnd);
    case BM_SETSTATE: return on_set_state(hwnd, wparam);
    case BM_SETSTYLE: return on_set_style(hwnd, wparam, lparam);
    case BM_CLICK: return on_click(hwnd);
    case WM_LBUTTONDOWN: return on_button_down(hwnd);
    case WM_LBUTTONUP: return on_button_up(hwnd, lparam);
    case WM_KEYDOWN: return on_key_down(hwnd, wparam);
    case WM_KEYUP: return on_key_up(hwnd, wparam);
    case WM_SETFOCUS: return on_focus(hwnd, true);
    case WM_KILLFOCUS: return on_focus(hwnd, false);
    case WM_PAINT: return on_paint(hwnd);
    case WM_ENABLE: return on_enable(hwnd);
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

} // namespace sim::controls
