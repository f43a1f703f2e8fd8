// Dialogs and message boxes. A dialog runs the system's dialog manager on the template from
// the module's resources (compiled by windres); its API procedure is reached through one
// thunk dialog procedure, bound to the dialog window at the first message it receives.
#include <utility>
#include <vector>

#include "platform/win32/window_procedures.h"

namespace win32 {
namespace {

struct DialogEntry {
    HWND dialog = nullptr;
    win16::DLGPROC procedure = nullptr;
};

// Dialogs live on the user-interface thread that runs them.
thread_local std::vector<DialogEntry> s_dialogs;
// The procedure of the dialog being created: the dialog manager sends its first messages
// (WM_SETFONT, WM_INITDIALOG) from inside DialogBoxParam, before the window is known.
thread_local win16::DLGPROC s_pending = nullptr;

win16::DLGPROC procedure_of(HWND dialog)
{
    for (const DialogEntry& entry : s_dialogs) {
        if (entry.dialog == dialog)
            return entry.procedure;
    }
    if (s_pending == nullptr)
        return nullptr;
    s_dialogs.push_back({ dialog, s_pending });
    return std::exchange(s_pending, nullptr);
}

void forget(HWND dialog)
{
    std::erase_if(s_dialogs, [&](const DialogEntry& entry) { return entry.dialog == dialog; });
}

INT_PTR CALLBACK thunk_dialog_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    win16::DLGPROC procedure = procedure_of(dialog);
    if (procedure == nullptr)
        return 0;
    LRESULT answer = call_api_procedure(procedure, dialog, message, wparam, lparam, Unexpressible::not_handled);
    if (message == win16::WM_NCDESTROY)
        forget(dialog);
    return answer;
}

} // namespace
} // namespace win32

namespace win16 {

int DialogBoxParam(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc, LPARAM param)
{
    if (proc == nullptr)
        return -1;
    win32::s_pending = proc;
    INT_PTR result = ::DialogBoxParamA(win32::sys(instance), template_name, win32::sys(owner),
        win32::thunk_dialog_procedure, param);
    // A template that could not be found or built never reached the thunk.
    win32::s_pending = nullptr;
    return static_cast<int>(result);
}

BOOL EndDialog(HWND dialog, int result) { return ::EndDialog(win32::sys(dialog), result) ? TRUE : FALSE; }
HWND GetDlgItem(HWND dialog, int id) { return win32::api(::GetDlgItem(win32::sys(dialog), id)); }

// Through SendMessage, so that the parameters are translated like any other message.
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam)
{
    HWND item = GetDlgItem(dialog, id);
    if (item == nullptr)
        return 0;
    return SendMessage(item, message, wparam, lparam);
}

BOOL SetDlgItemText(HWND dialog, int id, const char* text)
{
    return ::SetDlgItemTextA(win32::sys(dialog), id, text) ? TRUE : FALSE;
}
int GetDlgItemText(HWND dialog, int id, char* buffer, int max_count)
{
    return static_cast<int>(::GetDlgItemTextA(win32::sys(dialog), id, buffer, max_count));
}
BOOL CheckDlgButton(HWND dialog, int id, UINT check) { return ::CheckDlgButton(win32::sys(dialog), id, check) ? TRUE : FALSE; }
UINT IsDlgButtonChecked(HWND dialog, int id) { return static_cast<UINT>(::IsDlgButtonChecked(win32::sys(dialog), id)); }

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    return ::MessageBoxA(win32::sys(owner), text, caption, type);
}

} // namespace win16
