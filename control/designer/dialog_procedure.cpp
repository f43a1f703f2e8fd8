// The design dialog's procedure: its placement, its command routing and OK's store into the
// record of the control being designed.
#include "control/designer/designer.h"
#include "platform/api/heap.h"

namespace tarvik {

using namespace win16;

namespace {

// Centred horizontally, its top at a third of the free height; no repaint.
void place_dialog(HWND dialog)
{
    RECT rect {};
    GetWindowRect(dialog, &rect);
    const auto width = static_cast<std::int16_t>(rect.right - rect.left);
    const auto height = static_cast<std::int16_t>(rect.bottom - rect.top);
    const auto x = static_cast<std::int16_t>(static_cast<std::int16_t>(GetSystemMetrics(SM_CXSCREEN) - width) / 2);
    const auto y = static_cast<std::int16_t>(static_cast<std::int16_t>(GetSystemMetrics(SM_CYSCREEN) - height) / 3);
    MoveWindow(dialog, x, y, width, height, FALSE);
}

LRESULT on_init_dialog(HWND dialog)
{
    place_dialog(dialog);
    // The fields hold what an entry can: typing beyond that is refused by the field itself.
    SendDlgItemMessage(dialog, IDC_CAPTION, EM_LIMITTEXT, CAPTION_FIELD_SIZE - 1, 0);
    SendDlgItemMessage(dialog, IDC_NAME, EM_LIMITTEXT, NAME_FIELD_SIZE - 1, 0);
    set_check(dialog, IDC_VISIBLE, 1);
    set_check(dialog, IDC_ENABLED, 1);
    set_check(dialog, IDC_CHECKED, 0);
    if (const auto* record = static_cast<const ControlData*>(VBDerefControl(designer_control())))
        TARVIK::FILLLIST(dialog, menu_list(record->menuList));
    return 1; // the dialog manager focuses the first tab stop, the caption field
}

// Builds, validates and stores the menu; whatever fails leaves the dialog open and the
// control's list as it was. The lines are read once: the checks of the lines work from what
// building the candidate read.
void on_ok(HWND dialog)
{
    const LineScan scan = scan_lines(dialog);
    const HGLOBAL candidate = scan.block;
    if (!menu_has_no_gap(dialog, scan) || !menu_fits(dialog, scan) || candidate == 0
        || TARVIK::VALIDATEMENU(dialog, menu_list(candidate)) == 0) {
        if (candidate != 0)
            GlobalFree(candidate);
        return;
    }
    auto* record = static_cast<ControlData*>(VBDerefControl(designer_control()));
    if (record == nullptr) {
        GlobalFree(candidate);
        return;
    }
    if (record->menuList != 0)
        GlobalFree(record->menuList);
    record->menuList = candidate;
    VBDirtyForm(designer_control());
    EndDialog(dialog, 1);
}

void on_cancel(HWND dialog) { EndDialog(dialog, 0); }
void on_move_up(HWND dialog) { TARVIK::MOVELINE(dialog, 1); }
void on_move_down(HWND dialog) { TARVIK::MOVELINE(dialog, 0); }

void on_next(HWND dialog)
{
    if (TARVIK::CANADVANCE(dialog) == 0)
        return;
    TARVIK::COMMITFIELDS(dialog);
    TARVIK::NEXTLINE(dialog);
    SetFocus(GetDlgItem(dialog, IDC_CAPTION));
}

// Button clicks, by control id.
struct ButtonRoute {
    int id;
    void (*action)(HWND dialog);
};

constexpr ButtonRoute s_button_routes[] = {
    { IDOK, on_ok },
    { IDCANCEL, on_cancel },
    { IDC_OUTDENT, TARVIK::OUTDENTLINE },
    { IDC_INDENT, TARVIK::INDENTLINE },
    { IDC_MOVEUP, on_move_up },
    { IDC_MOVEDOWN, on_move_down },
    { IDC_CHECKED, TARVIK::COMMITFIELDS },
    { IDC_ENABLED, TARVIK::COMMITFIELDS },
    { IDC_VISIBLE, TARVIK::COMMITFIELDS },
    { IDC_INSERT, TARVIK::INSERTLINE },
    { IDC_NEXT, on_next },
    { IDC_DELETE, TARVIK::DELETELINE },
};

LRESULT route_click(HWND dialog, int id)
{
    for (const ButtonRoute& route : s_button_routes) {
        if (route.id == id) {
            route.action(dialog);
            return 1;
        }
    }
    return 0;
}

LRESULT route_selection_change(HWND dialog, int)
{
    TARVIK::LOADFIELDS(dialog);
    return 1;
}

LRESULT route_field_change(HWND dialog, int)
{
    TARVIK::COMMITFIELDS(dialog);
    return 1;
}

// Notifications, by code, whichever control sends them.
using NotificationHandler = LRESULT (*)(HWND dialog, int id);

struct NotificationRoute {
    WORD code;
    NotificationHandler route;
};

constexpr NotificationRoute s_notification_routes[] = {
    { BN_CLICKED, route_click },
    { LBN_SELCHANGE, route_selection_change },
    { EN_CHANGE, route_field_change },
};

// WM_COMMAND, packed the 16-bit way: wParam the id, lParam's high word the code.
LRESULT on_command(HWND dialog, WPARAM wparam, LPARAM lparam)
{
    const int id = static_cast<std::int16_t>(wparam);
    const WORD code = HIWORD(static_cast<DWORD>(lparam));
    for (const NotificationRoute& row : s_notification_routes) {
        if (row.code == code)
            return row.route(dialog, id);
    }
    return 0;
}

LRESULT on_draw_item(HWND, WPARAM, LPARAM lparam)
{
    TARVIK::DRAWARROWBUTTON(reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
    return 0;
}

} // namespace

LRESULT TARVIK::DLGPROC(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case WM_INITDIALOG: return on_init_dialog(dialog);
    case WM_COMMAND: return on_command(dialog, wparam, lparam);
    case WM_DRAWITEM: return on_draw_item(dialog, wparam, lparam);
    default: return 0;
    }
}

} // namespace tarvik

TARVIK_EXPORT win16::LRESULT TARVIK_DLGPROC(win16::HWND dialog, win16::UINT message, win16::WPARAM wparam, win16::LPARAM lparam)
{
    return tarvik::TARVIK::DLGPROC(dialog, message, wparam, lparam);
}
