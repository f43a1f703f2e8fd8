// The dialog manager: what a modal dialog does with the scripted user's keys, characters
// and clicks before (or instead of) its controls see them. It follows the platform's
// dialog message handling (DesignerTest.KeyboardFlowEnterRunsNext and
// DesignerTest.MnemonicsToggleAndMoveTheFocus pin Tab, Enter and Alt+letter):
// - Tab and Shift+Tab move along the WS_TABSTOP controls in tab order, wrapping; arrows on
//   a control that does not want them move to the next visible, enabled control of its
//   WS_GROUP group, wrapping within it (a static label too);
// - Enter clicks the focused push button when it is the default one, else sends the
//   dialog's default push button's command (IDOK without one), focus unchanged;
// - Escape sends IDCANCEL; the system menu's Close goes through WM_SYSCOMMAND and WM_CLOSE;
// - Alt+letter, or a plain letter at a control that takes no characters, finds the first
//   button or static whose text has that mnemonic, in tab order from the focused control
//   itself: a button is clicked (BM_CLICK, which also focuses it), a static passes the focus
//   to the next tab stop after it;
// - focus moved by the dialog manager selects an edit field's whole text; where it lands
//   on a push button, that button becomes the default until the focus moves on to a
//   control that is not a push button, which gives the dialog's own default back.
#include <algorithm>
#include <cctype>
#include <optional>
#include <string>

#include "base/text.h"
#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/dialog_internal.h"
#include "platform/sim/input.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

bool s_shift_down = false; // while a scripted Shift+key is delivered

struct ShiftHeld {
    explicit ShiftHeld(bool held) { s_shift_down = held; }
    ~ShiftHeld() { s_shift_down = false; }
};

using base::KeyCode;
using base::KeyStroke;

// Key strokes carry the platform's virtual-key numbers.
static_assert(static_cast<WPARAM>(KeyCode::backspace) == VK_BACK && static_cast<WPARAM>(KeyCode::tab) == VK_TAB
    && static_cast<WPARAM>(KeyCode::enter) == VK_RETURN && static_cast<WPARAM>(KeyCode::escape) == VK_ESCAPE
    && static_cast<WPARAM>(KeyCode::space) == VK_SPACE && static_cast<WPARAM>(KeyCode::end) == VK_END
    && static_cast<WPARAM>(KeyCode::home) == VK_HOME && static_cast<WPARAM>(KeyCode::left) == VK_LEFT
    && static_cast<WPARAM>(KeyCode::up) == VK_UP && static_cast<WPARAM>(KeyCode::right) == VK_RIGHT
    && static_cast<WPARAM>(KeyCode::down) == VK_DOWN && static_cast<WPARAM>(KeyCode::del) == VK_DELETE
    && static_cast<WPARAM>(KeyCode::f4) == VK_F4);

std::string dialog_label(HWND dialog)
{
    auto* state = find_dialog(dialog);
    return "dialog " + (state ? state->template_name : std::string("?"));
}

HWND focused_control(HWND dialog)
{
    HWND focus = GetFocus();
    return focus && focus != dialog && is_same_or_ancestor(dialog, focus) ? focus : nullptr;
}

LRESULT dialog_code(HWND control, WPARAM key = 0)
{
    return control ? SendMessage(control, WM_GETDLGCODE, key, 0) : 0;
}

bool usable(HWND control)
{
    auto style = static_cast<DWORD>(GetWindowLong(control, GWL_STYLE));
    return (style & WS_VISIBLE) && !(style & WS_DISABLED);
}

void send_command(HWND dialog, int id, HWND control, WORD code)
{
    SendMessage(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(window_handle_to_word(control), code));
}

// The default push button follows the focus moved by the dialog manager.
void update_default_button(HWND dialog, HWND new_focus)
{
    auto* state = find_dialog(dialog);
    if (!state)
        return;
    HWND target = is_push_button(new_focus) ? new_focus : GetDlgItem(dialog, state->default_id);
    for (HWND child : child_windows(dialog)) {
        if (!is_push_button(child) || child == target)
            continue;
        if (button_kind(static_cast<DWORD>(GetWindowLong(child, GWL_STYLE))) == BS_DEFPUSHBUTTON)
            SendMessage(child, BM_SETSTYLE, static_cast<WPARAM>(BS_PUSHBUTTON), TRUE);
    }
    if (target && is_push_button(target) && button_kind(static_cast<DWORD>(GetWindowLong(target, GWL_STYLE))) != BS_DEFPUSHBUTTON)
        SendMessage(target, BM_SETSTYLE, static_cast<WPARAM>(BS_DEFPUSHBUTTON), TRUE);
}

void navigate_to(HWND dialog, HWND target)
{
    if (!target)
        return;
    set_dialog_focus(target);
    update_default_button(dialog, target);
}

// The next usable control of the focused control's group, wrapping within the group.
HWND next_in_group(HWND dialog, HWND focus, Direction direction)
{
    auto children = child_windows(dialog);
    int n = static_cast<int>(children.size());
    int at = static_cast<int>(std::find(children.begin(), children.end(), focus) - children.begin());
    if (at >= n)
        return nullptr;
    auto starts_group = [&](int i) { return (GetWindowLong(children[i], GWL_STYLE) & WS_GROUP) != 0; };
    int first = at;
    while (first > 0 && !starts_group(first))
        --first;
    int last = at + 1;
    while (last < n && !starts_group(last))
        ++last;
    int size = last - first;
    int step = direction == Direction::forward ? 1 : -1;
    for (int k = 1; k < size; ++k) {
        HWND candidate = children[first + ((at - first + k * step) % size + size) % size];
        if (usable(candidate))
            return candidate;
    }
    return nullptr;
}

bool run_mnemonic(HWND dialog, char letter)
{
    auto children = child_windows(dialog);
    std::size_t n = children.size();
    if (n == 0 || !std::isalnum(static_cast<unsigned char>(letter)))
        return false;
    HWND focus = focused_control(dialog);
    std::size_t start = static_cast<std::size_t>(std::find(children.begin(), children.end(), focus) - children.begin());
    if (start >= n)
        start = 0;
    for (std::size_t k = 0; k < n; ++k) {
        HWND control = children[(start + k) % n];
        if (!usable(control))
            continue;
        LRESULT code = dialog_code(control);
        if (!(code & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        char text[256] {};
        GetWindowText(control, text, sizeof text);
        if (!base::has_mnemonic(text, letter))
            continue;
        if (code & DLGC_STATIC)
            navigate_to(dialog, next_tab_stop(dialog, control, Direction::forward));
        else
            SendMessage(control, BM_CLICK, 0, 0);
        return true;
    }
    return false;
}

void press_enter(HWND dialog, HWND focus)
{
    auto* state = find_dialog(dialog);
    if (focus && (dialog_code(focus) & DLGC_DEFPUSHBUTTON)) {
        send_command(dialog, GetDlgCtrlID(focus), focus, BN_CLICKED);
    } else if (state && state->default_id != 0) {
        HWND button = GetDlgItem(dialog, state->default_id);
        if (!button || IsWindowEnabled(button))
            send_command(dialog, state->default_id, button, BN_CLICKED);
    } else {
        send_command(dialog, IDOK, GetDlgItem(dialog, IDOK), BN_CLICKED);
    }
}

// A key the dialog manager leaves to the focused control, as the message loop delivers it.
void deliver_key(HWND target, WPARAM key, char character)
{
    SendMessage(target, WM_KEYDOWN, key, 1);
    if (character && IsWindow(target))
        SendMessage(target, WM_CHAR, static_cast<unsigned char>(character), 1);
    if (IsWindow(target))
        SendMessage(target, WM_KEYUP, key, static_cast<LPARAM>(0xC0000001u));
}

void type_character(HWND dialog, char character);

void press_key(HWND dialog, const KeyStroke& stroke)
{
    if (stroke.is_close()) {
        SendMessage(dialog, WM_SYSCOMMAND, SC_CLOSE, 0);
        return;
    }
    if (stroke.alt) {
        run_mnemonic(dialog, stroke.character);
        return;
    }
    if (stroke.key == KeyCode::none) {
        type_character(dialog, stroke.character);
        return;
    }
    const WPARAM virtual_key = static_cast<WPARAM>(stroke.key);
    ShiftHeld shift(stroke.shift);
    HWND focus = focused_control(dialog);
    LRESULT code = dialog_code(focus, virtual_key);
    bool all_keys = (code & DLGC_WANTALLKEYS) != 0;
    switch (virtual_key) {
    case VK_TAB:
        if (!all_keys && !(code & DLGC_WANTTAB))
            return navigate_to(dialog, next_tab_stop(dialog, focus, stroke.shift ? Direction::backward : Direction::forward));
        break;
    case VK_RETURN:
        if (!all_keys)
            return press_enter(dialog, focus);
        break;
    case VK_ESCAPE:
        if (!all_keys)
            return send_command(dialog, IDCANCEL, GetDlgItem(dialog, IDCANCEL), BN_CLICKED);
        break;
    case VK_LEFT:
    case VK_UP:
    case VK_RIGHT:
    case VK_DOWN:
        if (focus && !all_keys && !(code & DLGC_WANTARROWS)) {
            bool back = virtual_key == VK_LEFT || virtual_key == VK_UP;
            return navigate_to(dialog, next_in_group(dialog, focus, back ? Direction::backward : Direction::forward));
        }
        break;
    default:
        break;
    }
    deliver_key(focus ? focus : dialog, virtual_key, stroke.character);
}

void type_character(HWND dialog, char character)
{
    // Named strokes, not a conditional between two consteval temporaries: clang 14 crashes
    // generating code for that.
    static constexpr KeyStroke tab { "Tab" };
    static constexpr KeyStroke enter { "Enter" };
    if (character == '\t' || character == '\r' || character == '\n') {
        press_key(dialog, character == '\t' ? tab : enter);
        return;
    }
    HWND focus = focused_control(dialog);
    if (!(dialog_code(focus) & DLGC_WANTCHARS) && run_mnemonic(dialog, character))
        return;
    HWND target = focus ? focus : dialog;
    if (character == ' ')
        deliver_key(target, VK_SPACE, ' ');
    else
        SendMessage(target, WM_CHAR, static_cast<unsigned char>(character), 1);
}

// "1010#3" names line 3 of control 1010; anything else names a control by id or text.
struct ClickTarget {
    std::string control;
    std::optional<int> line;
};

ClickTarget parse_click_target(const std::string& text)
{
    auto hash = text.rfind('#');
    if (hash != std::string::npos && hash + 1 < text.size() && hash > 0) {
        std::string digits = text.substr(hash + 1);
        if (digits.find_first_not_of("0123456789") == std::string::npos && digits.size() < 6)
            return ClickTarget { text.substr(0, hash), std::stoi(digits) };
    }
    return ClickTarget { text, std::nullopt };
}

std::optional<int> parse_id(const std::string& text)
{
    if (text.empty() || text.size() > 6)
        return std::nullopt;
    std::size_t start = text[0] == '-' ? 1 : 0;
    if (start == text.size() || text.find_first_not_of("0123456789", start) != std::string::npos)
        return std::nullopt;
    return std::stoi(text);
}

HWND find_control(HWND dialog, const std::string& name)
{
    if (auto id = parse_id(name)) {
        if (HWND control = GetDlgItem(dialog, *id))
            return control;
    }
    for (HWND child : child_windows(dialog)) {
        if (!(dialog_code(child) & (DLGC_BUTTON | DLGC_STATIC)))
            continue;
        char text[256] {};
        GetWindowText(child, text, sizeof text);
        if (name == text || name == base::without_mnemonics(text))
            return child;
    }
    return nullptr;
}

void click_at(HWND control, POINT point)
{
    LPARAM where = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    SendMessage(control, WM_LBUTTONDOWN, 1, where);
    if (IsWindow(control))
        SendMessage(control, WM_LBUTTONUP, 0, where);
}

void click_control(HWND dialog, const std::string& text)
{
    ClickTarget target = parse_click_target(text);
    HWND control = find_control(dialog, target.control);
    if (!control && target.line) {
        target = ClickTarget { text, std::nullopt };
        control = find_control(dialog, text);
    }
    if (!control) {
        sim::report_failure(dialog_label(dialog) + ": no control \"" + text + "\" to click");
        return;
    }
    if (!usable(control))
        return; // a click on a hidden or disabled control does nothing
    if (target.line) {
        if (!is_window_of_class(control, "LISTBOX")) {
            sim::report_failure(dialog_label(dialog) + ": \"" + target.control + "\" is not a list box");
            return;
        }
        if (!click_list_line(control, *target.line))
            sim::report_failure(dialog_label(dialog) + ": list box " + target.control + " has no line " + std::to_string(*target.line));
        return;
    }
    if (is_window_of_class(control, "EDIT")) {
        // Just after its last character, so the caret lands at the end of the text.
        int length = GetWindowTextLength(control);
        click_at(control, POINT { edit_text_margin() + length * character_width(control), line_height(control) / 2 });
        return;
    }
    RECT client {};
    GetClientRect(control, &client);
    click_at(control, POINT { client.right / 2, client.bottom / 2 });
}

void click_point(HWND dialog, const ClickPoint& click)
{
    HWND hit = sim::window_at_point(POINT { click.x, click.y });
    if (!hit || !is_same_or_ancestor(dialog, hit)) {
        sim::report_failure(dialog_label(dialog) + ": the click at " + std::to_string(click.x) + "," + std::to_string(click.y) + " is outside the dialog");
        return;
    }
    if (hit == dialog || !IsWindowEnabled(hit))
        return;
    POINT point { click.x, click.y };
    ScreenToClient(hit, &point);
    LPARAM where = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
    bool left = click.button == MouseButton::left;
    SendMessage(hit, left ? WM_LBUTTONDOWN : WM_RBUTTONDOWN, left ? 1 : 2, where);
    if (IsWindow(hit))
        SendMessage(hit, left ? WM_LBUTTONUP : WM_RBUTTONUP, 0, where);
}

} // namespace

bool shift_key_down() { return s_shift_down; }

void set_dialog_focus(HWND control)
{
    if (dialog_code(control) & DLGC_HASSETSEL)
        SendMessage(control, EM_SETSEL, 0, -1);
    SetFocus(control);
}

HWND next_tab_stop(HWND dialog, HWND from, Direction direction)
{
    auto children = child_windows(dialog);
    int n = static_cast<int>(children.size());
    if (n == 0)
        return nullptr;
    int at = static_cast<int>(std::find(children.begin(), children.end(), from) - children.begin());
    int step = direction == Direction::forward ? 1 : -1;
    if (at >= n)
        at = direction == Direction::forward ? -1 : n;
    for (int k = 1; k <= n; ++k) {
        int i = ((at + k * step) % n + n) % n;
        HWND candidate = children[static_cast<std::size_t>(i)];
        if (usable(candidate) && (GetWindowLong(candidate, GWL_STYLE) & WS_TABSTOP))
            return candidate;
    }
    return nullptr;
}

void handle_dialog_action(HWND dialog, const Action& action)
{
    if (auto* typed = std::get_if<TypeText>(&action)) {
        for (char character : typed->text) {
            if (!find_dialog(dialog) || find_dialog(dialog)->ended)
                break;
            type_character(dialog, character);
        }
    } else if (auto* key = std::get_if<Key>(&action)) {
        press_key(dialog, key->stroke);
    } else if (auto* click = std::get_if<ClickControl>(&action)) {
        click_control(dialog, click->text_or_id);
    } else if (auto* point = std::get_if<ClickPoint>(&action)) {
        click_point(dialog, *point);
    } else if (std::holds_alternative<MovePointer>(action)) {
        // The pointer over a dialog changes nothing its controls show.
    } else {
        sim::report_failure(dialog_label(dialog) + ": the action \"" + describe(action) + "\" does not apply to a dialog");
    }
}

} // namespace sim::controls
