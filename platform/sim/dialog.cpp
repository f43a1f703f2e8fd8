// Modal dialogs from templates: creation in dialog units, the dialog class's default
// processing, the modal loop, EndDialog and the dialog item helpers.
//
// Dialog units. A dialog's base units are the average character width and the height of
// its font, as the platform computes them for the 8-point "MS Sans Serif" at 96 pixels per
// inch: the width is the mean advance of the 52 letters (a-z, A-Z) rounded, the height the
// font's cell (6 x 13 pixels: the 15 x 15 unit arrow buttons are 23 x 24 pixels); other point
// sizes and pixel densities scale these (rounded).
// A template without DS_SETFONT uses the system font's 8 x 16. x pixels = MulDiv(x units, base x, 4) and y pixels =
// MulDiv(y units, base y, 8), rounded to the nearest pixel (the DESIGN template's controls:
// DesignerTest.ControlsArePlacedInDialogUnits). The template's x and y place
// the client area, relative to the owner's client area, and the dialog is kept on screen.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/dialog_internal.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"
#include "platform/sim/text/font_engine.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

constexpr int s_font_points = 8;
constexpr int s_system_base_x = 8; // the system font at 96 ppi
constexpr int s_system_base_y = 16;
constexpr int s_reference_ppi = 96;

struct DialogTable {
    std::unordered_map<WORD, DialogState> dialogs; // by window handle
    std::vector<HWND> running; // modal dialogs whose loop runs, innermost last
};

DialogTable& table()
{
    static DialogTable t;
    return t;
}

void forget_dialog(HWND hwnd) { table().dialogs.erase(window_handle_to_word(hwnd)); }

struct Registration {
    Registration()
    {
        add_window_destroy_hook(forget_dialog);
        add_reset_hook([] { table() = DialogTable {}; });
    }
};
const Registration s_registration;

// The platform's MulDiv: a * b / c rounded half away from zero.
int mul_div(int a, int b, int c)
{
    std::int64_t product = static_cast<std::int64_t>(a) * b;
    std::int64_t half = c / 2;
    std::int64_t result = product >= 0 ? (product + half) / c : (product - half) / c;
    return static_cast<int>(result);
}

// The dialog font's base units at 8 points and 96 pixels per inch.
int font_base_x()
{
    int sum = 0;
    for (unsigned char c = 'a'; c <= 'z'; ++c)
        sum += text::advance(text::dialog_font(), c) + text::advance(text::dialog_font(), static_cast<unsigned char>(c - 'a' + 'A'));
    return (sum / 26 + 1) / 2;
}
int font_base_y() { return text::metrics(text::dialog_font()).height; }

void choose_base_units(const DialogTemplate& dialog_template, DialogState& state)
{
    int ppi = sim::pixels_per_inch();
    if ((dialog_template.style & DS_SETFONT) && dialog_template.font_points > 0) {
        int scale = dialog_template.font_points * ppi;
        state.base_x = std::max(1, mul_div(font_base_x(), scale, s_font_points * s_reference_ppi));
        state.base_y = std::max(1, mul_div(font_base_y(), scale, s_font_points * s_reference_ppi));
    } else {
        state.base_x = std::max(1, mul_div(s_system_base_x, ppi, s_reference_ppi));
        state.base_y = std::max(1, mul_div(s_system_base_y, ppi, s_reference_ppi));
    }
}

RECT to_pixels(const DialogState& state, int x, int y, int cx, int cy)
{
    int left = mul_div(x, state.base_x, 4);
    int top = mul_div(y, state.base_y, 8);
    return RECT { left, top, left + mul_div(cx, state.base_x, 4), top + mul_div(cy, state.base_y, 8) };
}

// Sizes the window so that its client area is `client` and places that client area at
// the template's position; keeps the window on the screen.
void place_dialog(HWND dialog, HWND owner, const RECT& client)
{
    RECT window_rect {};
    RECT client_rect {};
    GetWindowRect(dialog, &window_rect);
    GetClientRect(dialog, &client_rect);
    POINT client_origin { 0, 0 };
    ClientToScreen(dialog, &client_origin);
    int frame_left = client_origin.x - window_rect.left;
    int frame_top = client_origin.y - window_rect.top;
    int extra_width = (window_rect.right - window_rect.left) - (client_rect.right - client_rect.left);
    int extra_height = (window_rect.bottom - window_rect.top) - (client_rect.bottom - client_rect.top);
    int width = client.right - client.left + extra_width;
    int height = client.bottom - client.top + extra_height;

    POINT origin { client.left, client.top };
    if (owner)
        ClientToScreen(owner, &origin);
    int x = origin.x - frame_left;
    int y = origin.y - frame_top;
    x = std::max(0, std::min(x, sim::screen_width() - width));
    y = std::max(0, std::min(y, sim::screen_height() - height));
    MoveWindow(dialog, x, y, width, height, FALSE);
}

// A bordered edit field or list box gets the 2-pixel client edge instead of its border; a
// list box without LBS_NOINTEGRALHEIGHT is made shorter so that whole lines fill it, with
// the remainder taken as if both the border and the edge stood around its lines (as the
// platform does it: DesignPictureTest.DesignWindow records the rectangles).
void fit_bordered_field(HWND control, DWORD style, const RECT& r, const DialogState& state)
{
    constexpr DWORD no_integral_height = 0x0100; // LBS_NOINTEGRALHEIGHT
    constexpr int border_and_edge = 2 * (1 + 2);
    const bool list = is_window_of_class(control, "LISTBOX");
    if ((style & WS_BORDER) == 0 || !(list || is_window_of_class(control, "EDIT")))
        return;
    sim::give_client_edge(control);
    const int height = r.bottom - r.top;
    if (list && (style & no_integral_height) == 0 && state.base_y > 0 && height > border_and_edge)
        MoveWindow(control, r.left, r.top, r.right - r.left, height - (height - border_and_edge) % state.base_y, FALSE);
}

bool create_controls(HWND dialog, const DialogTemplate& dialog_template, HINSTANCE instance, DialogState& state)
{
    for (const auto& item : dialog_template.items) {
        RECT r = to_pixels(state, item.x, item.y, item.cx, item.cy);
        auto id = static_cast<std::uintptr_t>(static_cast<WORD>(item.id));
        HWND control = CreateWindow(item.class_name.c_str(), item.text.c_str(), item.style | WS_CHILD, r.left, r.top,
            r.right - r.left, r.bottom - r.top, dialog, reinterpret_cast<HMENU>(id), instance, nullptr);
        if (!control)
            return false;
        fit_bordered_field(control, item.style, r, state);
        bool is_default = is_window_of_class(control, "BUTTON") && button_kind(item.style) == BS_DEFPUSHBUTTON;
        if (is_default && state.default_id == 0)
            state.default_id = static_cast<WORD>(item.id);
    }
    return true;
}

// Creates the dialog window and its controls, hidden; null when any part cannot be made.
HWND create_dialog(HINSTANCE instance, const DialogTemplate& dialog_template, HWND owner, DLGPROC procedure)
{
    DialogState prepared;
    choose_base_units(dialog_template, prepared);
    prepared.template_name = dialog_template.name;
    RECT client = to_pixels(prepared, dialog_template.x, dialog_template.y, dialog_template.cx, dialog_template.cy);

    // The low word of a dialog's style holds DS_ flags, not window styles.
    DWORD style = (dialog_template.style & 0xFFFF0000) & ~WS_VISIBLE;
    if (dialog_template.style & DS_MODALFRAME)
        style |= WS_DLGFRAME;
    HWND dialog = CreateWindow(s_dialog_class, dialog_template.caption.c_str(), style, 0, 0,
        client.right - client.left, client.bottom - client.top, owner, nullptr, instance, nullptr);
    if (!dialog)
        return nullptr;
    auto& state = table().dialogs[window_handle_to_word(dialog)];
    state = prepared;
    state.owner = owner;
    place_dialog(dialog, owner, client);
    if (!create_controls(dialog, dialog_template, instance, state)) {
        DestroyWindow(dialog);
        return nullptr;
    }
    // Attached only now, so that the procedure's first message is WM_INITDIALOG.
    state.procedure = procedure;
    return dialog;
}

HWND focus_in(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && focus != dialog && is_same_or_ancestor(dialog, focus) ? focus : nullptr;
}

void initialise(HWND dialog, LPARAM param)
{
    HWND first = next_tab_stop(dialog, nullptr, Direction::forward);
    LRESULT answer = SendMessage(dialog, WM_INITDIALOG, window_handle_to_word(first), param);
    auto* state = find_dialog(dialog);
    if (!state)
        return;
    // A non-zero answer asks for the default focus: the first tab stop, found again because
    // WM_INITDIALOG may have changed the controls.
    if (answer) {
        if (HWND focus = next_tab_stop(dialog, nullptr, Direction::forward))
            set_dialog_focus(focus);
    }
    if (auto* still = find_dialog(dialog))
        still->saved_focus = focus_in(dialog);
}

void show(HWND dialog, DWORD template_style)
{
    auto* state = find_dialog(dialog);
    if (!state || state->ended || !(template_style & WS_VISIBLE))
        return;
    ShowWindow(dialog, SW_SHOW);
    // Everything in the dialog is painted when the loop finds no other message.
    InvalidateRect(dialog, nullptr, TRUE);
    for (HWND child : child_windows(dialog))
        InvalidateRect(child, nullptr, TRUE);
}

bool dialog_done(HWND dialog)
{
    auto* state = find_dialog(dialog);
    return !state || state->ended;
}

// An empty script ends the dialog as Escape would; a dialog procedure that ignores the
// cancel command still ends, with IDCANCEL.
void end_for_empty_script(HWND dialog)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(IDCANCEL),
        MAKELPARAM(window_handle_to_word(GetDlgItem(dialog, IDCANCEL)), BN_CLICKED));
    if (auto* state = find_dialog(dialog); state && !state->ended)
        EndDialog(dialog, IDCANCEL);
}

int run_dialog(HWND dialog, const DialogTemplate& dialog_template, LPARAM param)
{
    auto& running = table().running;
    running.push_back(dialog);
    initialise(dialog, param);
    show(dialog, dialog_template.style);
    std::string what = "dialog " + dialog_template.name;
    bool scripted = sim::run_modal_loop(
        what.c_str(), [dialog] { return dialog_done(dialog); },
        [dialog](const Action& action) { handle_dialog_action(dialog, action); });
    if (!scripted && !dialog_done(dialog))
        end_for_empty_script(dialog);
    int result = 0;
    if (auto* state = find_dialog(dialog))
        result = state->result;
    std::erase(running, dialog);
    DestroyWindow(dialog);
    return result;
}

// On activation the focus goes back to the control that had it, if any; the dialog window
// itself passes the focus on to that control, or to the first tab stop. Not after EndDialog.
enum class Restore { on_activation,
    on_focus };
void restore_focus(HWND dialog, Restore why)
{
    auto* state = find_dialog(dialog);
    if (!state || state->ended)
        return;
    HWND saved = state->saved_focus && IsWindow(state->saved_focus) ? state->saved_focus : nullptr;
    if (saved)
        SetFocus(saved);
    else if (HWND first = next_tab_stop(dialog, nullptr, Direction::forward); first && why == Restore::on_focus)
        set_dialog_focus(first);
}

// The dialog class's own handling of what the dialog procedure left alone.
LRESULT default_dialog_processing(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto* state = find_dialog(hwnd);
    switch (message) {
    case WM_CLOSE:
        // Posted, not sent.
        PostMessage(hwnd, WM_COMMAND, static_cast<WPARAM>(IDCANCEL),
            MAKELPARAM(window_handle_to_word(GetDlgItem(hwnd, IDCANCEL)), BN_CLICKED));
        return 0;
    case WM_SYSCOMMAND:
        if ((wparam & 0xFFF0) == SC_CLOSE) {
            SendMessage(hwnd, WM_CLOSE, 0, 0);
            return 0;
        }
        break;
    case WM_SETFOCUS:
        restore_focus(hwnd, Restore::on_focus);
        return 0;
    case WM_ACTIVATE:
        // The focus leaves with the activation and comes back to where it was.
        if (state && wparam == WA_INACTIVE) {
            if (HWND focus = focus_in(hwnd))
                state->saved_focus = focus;
        } else if (!focus_in(hwnd)) {
            restore_focus(hwnd, Restore::on_activation);
        }
        return 0;
    default:
        break;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

} // namespace

DialogState* find_dialog(HWND hwnd)
{
    auto& dialogs = table().dialogs;
    auto it = dialogs.find(window_handle_to_word(hwnd));
    return it != dialogs.end() && IsWindow(hwnd) ? &it->second : nullptr;
}

HWND innermost_dialog()
{
    auto& running = table().running;
    return running.empty() ? nullptr : running.back();
}

// The dialog procedure's non-zero answer is the message's result; zero hands the message
// to the dialog class's default processing.
LRESULT dialog_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (auto* state = find_dialog(hwnd); state && state->procedure) {
        if (LRESULT answer = state->procedure(hwnd, message, wparam, lparam))
            return answer;
    }
    return default_dialog_processing(hwnd, message, wparam, lparam);
}

int character_width(HWND control)
{
    auto* state = find_dialog(GetParent(control));
    return state ? state->base_x : s_system_base_x;
}

int line_height(HWND control)
{
    auto* state = find_dialog(GetParent(control));
    return state ? state->base_y : s_system_base_y;
}

} // namespace sim::controls

namespace win16 {

using sim::controls::find_dialog;

int DialogBoxParam(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc, LPARAM param)
{
    const auto* dialog_template = sim::find_dialog_template(instance, template_name);
    if (!dialog_template)
        return -1;
    if (owner && !IsWindow(owner))
        return -1;
    // A child window given as the owner stands for its top-level window.
    if (owner)
        owner = sim::root_window(owner);
    HWND dialog = sim::controls::create_dialog(instance, *dialog_template, owner, proc);
    if (!dialog)
        return -1;
    // The owner takes no input while the dialog runs.
    if (owner && IsWindowEnabled(owner)) {
        EnableWindow(owner, FALSE);
        if (auto* state = find_dialog(dialog))
            state->owner_disabled = true;
    }
    return sim::controls::run_dialog(dialog, *dialog_template, param);
}

BOOL EndDialog(HWND dialog, int result)
{
    auto* state = find_dialog(dialog);
    if (!state)
        return FALSE;
    state->ended = true;
    state->result = result;
    HWND owner = state->owner;
    bool enable_owner = std::exchange(state->owner_disabled, false);
    // The dialog disappears at once; its window is destroyed when its loop returns.
    if (enable_owner && IsWindow(owner))
        EnableWindow(owner, TRUE);
    ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

HWND GetDlgItem(HWND dialog, int id)
{
    return sim::find_child(dialog, static_cast<WORD>(id));
}

LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SendMessage(control, message, wparam, lparam) : 0;
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text)
{
    HWND control = GetDlgItem(dialog, id);
    return control ? SetWindowText(control, text) : FALSE;
}

int GetDlgItemText(HWND dialog, int id, char* buffer, int max_count)
{
    if (HWND control = GetDlgItem(dialog, id))
        return GetWindowText(control, buffer, max_count);
    if (buffer && max_count > 0)
        buffer[0] = '\0';
    return 0;
}

BOOL CheckDlgButton(HWND dialog, int id, UINT check)
{
    HWND control = GetDlgItem(dialog, id);
    if (!control)
        return FALSE;
    SendMessage(control, BM_SETCHECK, check, 0);
    return TRUE;
}

UINT IsDlgButtonChecked(HWND dialog, int id)
{
    return static_cast<UINT>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0));
}

} // namespace win16
