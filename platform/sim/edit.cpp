// The single-line edit control: text, selection and caret, typing and editing keys, and the
// notifications the platform sends (EN_SETFOCUS, EN_KILLFOCUS, EN_UPDATE, EN_CHANGE).
//
// WM_SETTEXT sends EN_UPDATE and EN_CHANGE to the parent, even for the same text
// (WindowRulesTest.SettingAnEditsTextNotifiesItsParentEachTime), and puts the caret at the start with nothing selected. Each typed character replaces the selection and sends
// EN_UPDATE then EN_CHANGE. There is no text limit unless EM_LIMITTEXT sets one; the field
// does not refuse text wider than itself. EM_SETSEL takes the start in wParam and the end
// in lParam (-1 for the end of the text; a start of -1 removes the selection, leaving the
// caret); EM_GETSEL answers MAKELONG(start, end) with start <= end.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <string>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::controls {

using namespace win16;

namespace {

struct EditState {
    std::string text; // the contents
    int anchor = 0; // the fixed end of the selection
    int caret = 0; // the moving end of the selection, where the caret stands
    int limit = 0; // most characters typing may reach; 0 for no limit
    bool focused = false; // has the keyboard focus
};

using States = StateTable<EditState>;
const States::Registration s_registration;

EditState& state_of(HWND hwnd) { return States::of(hwnd); }

int length(const EditState& s) { return static_cast<int>(s.text.size()); }
int selection_start(const EditState& s) { return std::min(s.anchor, s.caret); }
int selection_end(const EditState& s) { return std::max(s.anchor, s.caret); }

// Keeps the window store's copy of the text in step with the field's own.
void mirror_text(HWND hwnd, const EditState& s)
{
    DefWindowProc(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(s.text.c_str()));
}

void notify_edit(HWND hwnd)
{
    notify_parent(hwnd, EN_UPDATE);
    if (IsWindow(hwnd))
        notify_parent(hwnd, EN_CHANGE);
}

// Replaces the selection with `inserted`; false when the limit refuses it.
bool replace_selection(HWND hwnd, const std::string& inserted)
{
    auto& s = state_of(hwnd);
    int start = selection_start(s);
    int removed = selection_end(s) - start;
    if (s.limit > 0 && length(s) - removed + static_cast<int>(inserted.size()) > s.limit)
        return false;
    s.text.replace(static_cast<std::size_t>(start), static_cast<std::size_t>(removed), inserted);
    s.caret = s.anchor = start + static_cast<int>(inserted.size());
    mirror_text(hwnd, s);
    return true;
}

LRESULT on_create(HWND hwnd, const CREATESTRUCT* create)
{
    auto& s = state_of(hwnd);
    s = EditState {};
    if (create && create->lpszName && !IS_INTRESOURCE(create->lpszName))
        s.text = create->lpszName;
    return 0;
}

LRESULT on_set_text(HWND hwnd, const char* text)
{
    auto& s = state_of(hwnd);
    s.text = text ? text : "";
    s.anchor = s.caret = 0;
    mirror_text(hwnd, s);
    // A programmatic change is reported like a typed one
    // (WindowRulesTest.SettingAnEditsTextNotifiesItsParentEachTime).
    notify_edit(hwnd);
    return TRUE;
}

LRESULT on_get_text(HWND hwnd, WPARAM limit, char* buffer)
{
    const auto& s = state_of(hwnd);
    if (!buffer || limit == 0)
        return 0;
    std::size_t count = std::min<std::size_t>(s.text.size(), static_cast<std::size_t>(limit) - 1);
    std::memcpy(buffer, s.text.data(), count);
    buffer[count] = '\0';
    return static_cast<LRESULT>(count);
}

LRESULT on_get_selection(HWND hwnd)
{
    const auto& s = state_of(hwnd);
    return MAKELONG(static_cast<WORD>(selection_start(s)), static_cast<WORD>(selection_end(s)));
}

LRESULT on_set_selection(HWND hwnd, WPARAM start_word, LPARAM end_value)
{
    auto& s = state_of(hwnd);
    int start = static_cast<std::int16_t>(start_word);
    int end = static_cast<int>(static_cast<LONG>(end_value));
    if (start == -1) {
        s.anchor = s.caret;
        return 0;
    }
    auto clamp = [&](int value) { return value < 0 ? length(s) : std::min(value, length(s)); };
    s.anchor = clamp(start);
    s.caret = clamp(end);
    return 0;
}

LRESULT on_limit_text(HWND hwnd, WPARAM limit)
{
    state_of(hwnd).limit = limit;
    return 0;
}

void erase_before_caret(HWND hwnd)
{
    auto& s = state_of(hwnd);
    if (s.anchor == s.caret && s.caret == 0)
        return;
    if (s.anchor == s.caret)
        s.anchor = s.caret - 1;
    replace_selection(hwnd, "");
    notify_edit(hwnd);
}

void erase_after_caret(HWND hwnd)
{
    auto& s = state_of(hwnd);
    if (s.anchor == s.caret && s.caret == length(s))
        return;
    if (s.anchor == s.caret)
        s.anchor = s.caret + 1;
    replace_selection(hwnd, "");
    notify_edit(hwnd);
}

LRESULT on_char(HWND hwnd, WPARAM character)
{
    if (character == '\b') {
        erase_before_caret(hwnd);
        return 0;
    }
    if (character < 0x20 || character > 0xFF || character == 0x7F)
        return 0; // other control characters type nothing
    if (replace_selection(hwnd, std::string(1, static_cast<char>(character))))
        notify_edit(hwnd);
    return 0;
}

// Moves the caret; with Shift held the anchor stays and the selection grows or shrinks.
void move_caret(HWND hwnd, int position)
{
    auto& s = state_of(hwnd);
    s.caret = std::clamp(position, 0, length(s));
    if (!shift_key_down())
        s.anchor = s.caret;
}

LRESULT on_key_down(HWND hwnd, WPARAM key)
{
    const auto& s = state_of(hwnd);
    switch (key) {
    case VK_HOME:
        move_caret(hwnd, 0);
        break;
    case VK_END:
        move_caret(hwnd, length(s));
        break;
    case VK_LEFT:
        move_caret(hwnd, s.caret - 1);
        break;
    case VK_RIGHT:
        move_caret(hwnd, s.caret + 1);
        break;
    case VK_DELETE:
        erase_after_caret(hwnd);
        break;
    default:
        break;
    }
    return 0;
}

LRESULT on_focus(HWND hwnd, bool gained)
{
    state_of(hwnd).focused = gained;
    notify_parent(hwnd, gained ? EN_SETFOCUS : EN_KILLFOCUS);
    return 0;
}

// A click puts the caret at the character boundary nearest to the point.
LRESULT on_button_down(HWND hwnd, LPARAM where)
{
    SetFocus(hwnd);
    if (!IsWindow(hwnd))
        return 0;
    int x = static_cast<std::int16_t>(LOWORD(static_cast<DWORD>(where)));
    int width = character_width(hwnd);
    auto& s = state_of(hwnd);
    s.caret = s.anchor = std::clamp((x - edit_text_margin() + width / 2) / width, 0, length(s));
    return 0;
}

} // namespace

LRESULT edit_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_CREATE: return on_create(hwnd, reinterpret_cast<const CREATESTRUCT*>(lparam));
    case WM_SETTEXT: return on_set_text(hwnd, reinterpret_cast<const char*>(lparam));
    case WM_GETTEXT: return on_get_text(hwnd, wparam, reinterpret_cast<char*>(lparam));
    case WM_GETTEXTLENGTH: return length(state_of(hwnd));
    case WM_CHAR: return on_char(hwnd, wparam);
    case WM_KEYDOWN: return on_key_down(hwnd, wparam);
    case WM_SETFOCUS: return on_focus(hwnd, true);
    case WM_KILLFOCUS: return on_focus(hwnd, false);
    case WM_LBUTTONDOWN: return on_button_down(hwnd, lparam);
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case EM_GETSEL: return on_get_selection(hwnd);
    case EM_SETSEL: return on_set_selection(hwnd, wparam, lparam);
    case EM_LIMITTEXT: return on_limit_text(hwnd, wparam);
    default: return DefWindowProc(hwnd, message, wparam, lparam);
    }
}

EditView edit_view(HWND hwnd)
{
    if (!is_window_of_class(hwnd, "EDIT"))
        return {};
    const auto& s = state_of(hwnd);
    return EditView { s.text, selection_start(s), selection_end(s), s.caret };
}

} // namespace sim::controls
