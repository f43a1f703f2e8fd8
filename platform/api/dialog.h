// Dialogs, the standard controls (static, edit, button, list box) and message boxes.
#pragma once

#include "platform/api/types.h"

namespace win16 {

// Dialog results and command ids.
constexpr int IDOK = 1;
// Also the command id a dialog receives when the user presses Escape, even if it has no such
// button.
constexpr int IDCANCEL = 2;
constexpr int IDABORT = 3;
constexpr int IDRETRY = 4;
constexpr int IDIGNORE = 5;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

// Dialog styles.
constexpr DWORD DS_MODALFRAME = 0x0080;
// A template with this style carries font data after its caption, so the bit and the template's
// layout must agree.
constexpr DWORD DS_SETFONT = 0x0040;

// Static styles.
constexpr DWORD SS_LEFT = 0x0000;

// Edit styles, messages and notifications.
constexpr DWORD ES_LEFT = 0x0000;
constexpr DWORD ES_AUTOHSCROLL = 0x0080;
constexpr UINT EM_GETSEL = 0x00B0;
constexpr UINT EM_SETSEL = 0x00B1;
constexpr UINT EM_LIMITTEXT = 0x00C5;
constexpr WORD EN_SETFOCUS = 0x0100;
constexpr WORD EN_KILLFOCUS = 0x0200;
constexpr WORD EN_CHANGE = 0x0300;
// Sent before the edit control redraws changed text, while EN_CHANGE follows the redraw.
constexpr WORD EN_UPDATE = 0x0400;

// Button styles, messages and notifications.
constexpr DWORD BS_PUSHBUTTON = 0x0000;
constexpr DWORD BS_DEFPUSHBUTTON = 0x0001;
constexpr DWORD BS_CHECKBOX = 0x0002;
// Button kinds are numbers, not bits to combine: 0x0003 is a kind of its own, not 0x0001 with
// 0x0002. Compare the whole kind field.
constexpr DWORD BS_AUTOCHECKBOX = 0x0003;
constexpr DWORD BS_OWNERDRAW = 0x000B;
constexpr UINT BM_GETCHECK = 0x00F0;
constexpr UINT BM_SETCHECK = 0x00F1;
constexpr UINT BM_GETSTATE = 0x00F2;
constexpr UINT BM_SETSTATE = 0x00F3;
constexpr UINT BM_SETSTYLE = 0x00F4;
constexpr UINT BM_CLICK = 0x00F5;
// Zero is a real notification here, so it can't serve as a mark for "none".
constexpr WORD BN_CLICKED = 0;
constexpr WORD BN_DOUBLECLICKED = 5;
constexpr UINT BST_UNCHECKED = 0;
constexpr UINT BST_CHECKED = 1;

// List box styles, messages, results and notifications.
constexpr DWORD LBS_NOTIFY = 0x0001;
constexpr DWORD LBS_SORT = 0x0002;
constexpr DWORD LBS_HASSTRINGS = 0x0040;
constexpr DWORD LBS_DISABLENOSCROLL = 0x1000;
constexpr UINT LB_ADDSTRING = 0x0180;
// Puts the string at the given position even in a list with LBS_SORT; LB_ADDSTRING follows the
// sort order.
constexpr UINT LB_INSERTSTRING = 0x0181;
constexpr UINT LB_DELETESTRING = 0x0182;
constexpr UINT LB_RESETCONTENT = 0x0184;
constexpr UINT LB_SETCURSEL = 0x0186;
constexpr UINT LB_GETCURSEL = 0x0188;
constexpr UINT LB_GETTEXT = 0x0189;
// The length leaves out the terminating zero, so a buffer for LB_GETTEXT needs one byte more.
constexpr UINT LB_GETTEXTLEN = 0x018A;
constexpr UINT LB_GETCOUNT = 0x018B;
constexpr UINT LB_GETTOPINDEX = 0x018E;
constexpr LRESULT LB_OKAY = 0;
// Test for this value rather than for zero: index 0 is the first item, and LB_GETCURSEL answers -1
// when nothing is selected.
constexpr LRESULT LB_ERR = -1;
constexpr LRESULT LB_ERRSPACE = -2;
// The cast gives 0xFFFE, the form a 16-bit notification code has; comparing such a code with plain
// -2 would not match.
constexpr WORD LBN_ERRSPACE = static_cast<WORD>(-2);
constexpr WORD LBN_SELCHANGE = 1;
constexpr WORD LBN_DBLCLK = 2;
constexpr WORD LBN_SELCANCEL = 3;
constexpr WORD LBN_SETFOCUS = 4;
// Codes overlap between control classes (5 is also BN_DOUBLECLICKED), so check which control sent
// one first.
constexpr WORD LBN_KILLFOCUS = 5;

// Owner drawing.
constexpr UINT ODT_BUTTON = 4;
constexpr UINT ODA_DRAWENTIRE = 0x0001;
constexpr UINT ODA_SELECT = 0x0002;
constexpr UINT ODA_FOCUS = 0x0004;
constexpr UINT ODS_SELECTED = 0x0001;
constexpr UINT ODS_FOCUS = 0x0010;

// Passed by pointer with WM_DRAWITEM. Objects the handler selects into hDC must be deselected
// before it returns.
struct DRAWITEMSTRUCT {
    UINT CtlType;
    UINT CtlID;
    UINT itemID;
    UINT itemAction;
    UINT itemState;
    HWND hwndItem;
    HDC hDC;
    RECT rcItem;
    DWORD itemData;
};

// Message boxes.
constexpr UINT MB_OK = 0x0000;
constexpr UINT MB_OKCANCEL = 0x0001;
constexpr UINT MB_YESNO = 0x0004;
constexpr UINT MB_ICONHAND = 0x0010;
constexpr UINT MB_ICONQUESTION = 0x0020;
// The icon is a field of values, not flags: 0x0010 | 0x0020 equals 0x0030, so combining two icons
// selects this one.
constexpr UINT MB_ICONEXCLAMATION = 0x0030;
constexpr UINT MB_ICONASTERISK = 0x0040;

// Runs the dialog named by the template resource of the module modally; answers the
// EndDialog result, or -1 when the dialog could not be created.
int DialogBoxParam(HINSTANCE instance, const char* template_name, HWND owner, DLGPROC proc, LPARAM param);
// The dialog closes only after its procedure returns. A result of -1 would look to the
// DialogBoxParam caller like a failed creation.
BOOL EndDialog(HWND dialog, int result);
HWND GetDlgItem(HWND dialog, int id);
LRESULT SendDlgItemMessage(HWND dialog, int id, UINT message, WPARAM wparam, LPARAM lparam);
BOOL SetDlgItemText(HWND dialog, int id, const char* text);
// max_count includes the terminating zero; longer text is cut to fit.
int GetDlgItemText(HWND dialog, int id, char* buffer, int max_count);
BOOL CheckDlgButton(HWND dialog, int id, UINT check);
UINT IsDlgButtonChecked(HWND dialog, int id);
int MessageBox(HWND owner, const char* text, const char* caption, UINT type);

} // namespace win16
