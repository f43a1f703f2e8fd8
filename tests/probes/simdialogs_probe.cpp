// Measures dialog and standard-control behaviours that the headless sim copies: dialog base
// units and control rectangles of the DESIGN layout, the focus and selection after
// WM_INITDIALOG, edit notifications and selection, list box selection rules and
// notifications, button checks and owner-draw requests, and the dialog manager's keys
// (fed to IsDialogMessage as messages, so no input injection is needed).
// Build: x86_64-w64-mingw32-g++ -O1 -static -o simdialogs_probe.exe simdialogs_probe.cpp -luser32 -lgdi32
// Run:   xvfb-run -a wine simdialogs_probe.exe
#include <windows.h>

#include <cstdio>
#include <cstring>
#include <vector>

namespace {

// One hidden dialog is built from a template assembled in memory, shown, and then sent through
// five probe functions that print what its controls answer. The probes send messages straight to
// the controls or pass made-up key messages to the dialog manager, and notifications come back
// through the dialog procedure. That procedure prints them only while s_log is on, so a probe
// switches it off around setup work. The probes share the dialog's focus, texts and list contents,
// so their order matters: the layout probe reads the initial focus and selection before the others
// change them.
bool s_log = false;
HWND s_dialog = nullptr;

// The id goes through short so that 0xFFFF, which the labels use, would print as -1 rather than
// 65535. Lines are indented to read as results of the step label printed before them.
void log_command(WPARAM w, LPARAM l)
{
    if (s_log)
        std::printf("    WM_COMMAND id=%d code=0x%x\n", (int)(short)LOWORD(w), HIWORD(w));
    (void)l;
}

// Returning TRUE for WM_COMMAND without closing anything keeps the dialog alive through Enter,
// Escape and Cancel, so many keys can be tried on one window. Messages answered with FALSE,
// WM_CLOSE among them, go on to the default dialog processing.
INT_PTR CALLBACK probe_dialog_proc(HWND dialog, UINT m, WPARAM w, LPARAM l)
{
    switch (m) {
    case WM_INITDIALOG:
        // This runs inside the create call, before main has its handle, so the shared handle is
        // set here for the helpers.
        s_dialog = dialog;
        // The text goes in before the dialog manager gives out the initial focus, so the selection
        // measured later in 101 is over seven characters and not over an empty field.
        SetDlgItemTextA(dialog, 101, "caption");
        // TRUE leaves the choice of the first focused control to the dialog manager, which is one
        // of the things measured.
        return TRUE;
    case WM_COMMAND:
        log_command(w, l);
        return TRUE;
    case WM_DRAWITEM: {
        auto* item = reinterpret_cast<DRAWITEMSTRUCT*>(l);
        if (s_log)
            std::printf("    WM_DRAWITEM id=%u action=0x%x state=0x%x rc=%ld,%ld,%ld,%ld\n", item->CtlID, item->itemAction,
                item->itemState, item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom);
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// An in-memory copy of the DESIGN template.
struct Item {
    DWORD style;
    short x, y, cx, cy;
    WORD id;
    WORD class_atom; // 0x80 button, 0x81 edit, 0x82 static, 0x83 list box
    const wchar_t* text;
};

// The order matters as much as the values: it becomes the Tab order, and a label's access key
// moves to the control after it, so "Na&me:" must stay just before 102. The WS_GROUP bit,
// 0x00020000, is set on the two labels alone, so everything from "Na&me:" to Cancel forms one
// group for the arrow keys.
const Item s_items[] = {
    { 0x50020000, 5, 6, 37, 9, 0xFFFF, 0x82, L"Ca&ption:" },
    { 0x50810000, 45, 5, 127, 12, 101, 0x81, L"" },
    { 0x50020000, 5, 20, 37, 9, 0xFFFF, 0x82, L"Na&me:" },
    { 0x50810000, 45, 20, 127, 12, 102, 0x81, L"" },
    { 0x50010003, 6, 36, 41, 9, 1004, 0x80, L"&Checked" },
    { 0x50010003, 70, 36, 41, 9, 1005, 0x80, L"&Enabled" },
    { 0x50010003, 129, 36, 41, 9, 1006, 0x80, L"&Visible" },
    { 0x5001000B, 5, 49, 15, 15, 1000, 0x80, L"Button" },
    { 0x5001000B, 21, 49, 15, 15, 1001, 0x80, L"Button" },
    { 0x5001000B, 37, 49, 15, 15, 1002, 0x80, L"Button" },
    { 0x5001000B, 53, 49, 15, 15, 1003, 0x80, L"Button" },
    { 0x50010001, 71, 50, 28, 14, 1008, 0x80, L"&Next" },
    { 0x50010000, 103, 50, 28, 14, 1007, 0x80, L"&Insert" },
    { 0x50010000, 135, 50, 28, 14, 1009, 0x80, L"&Delete" },
    { 0x50A11041, 4, 68, 164, 55, 1010, 0x83, L"" },
    { 0x50010000, 4, 125, 41, 18, 1, 0x80, L"&OK" },
    { 0x50010000, 50, 125, 41, 18, 2, 0x80, L"&Cancel" },
};

void put_word(std::vector<WORD>& out, WORD w) { out.push_back(w); }
// The low word goes first, matching how a DWORD lies in memory on Windows: 0x50020000 is stored as
// 0x0000, then 0x5002.
void put_dword(std::vector<WORD>& out, DWORD d)
{
    out.push_back(LOWORD(d));
    out.push_back(HIWORD(d));
}
// The closing zero is part of the format. An empty text therefore still takes one word, which the
// template reader takes as an empty string.
void put_text(std::vector<WORD>& out, const wchar_t* text)
{
    for (; *text; ++text)
        out.push_back(static_cast<WORD>(*text));
    out.push_back(0);
}
// Each item in a dialog template must start on a DWORD boundary. Sizes here count 16-bit words, so
// an odd size means two bytes of padding are due. The header ends after 47 words, for example, and
// one zero word moves the first item to word 48.
void align(std::vector<WORD>& out)
{
    if (out.size() % 2)
        out.push_back(0);
}

// Writes the classic DLGTEMPLATE layout word by word: fixed header, menu, class, title, font, then
// the items. The reader finds each part by its position, so no field may be dropped or moved. The
// returned vector owns the memory and must live until the dialog has been created.
std::vector<WORD> design_template()
{
    std::vector<WORD> t;
    // Without WS_VISIBLE the create call leaves the window hidden, and main decides when it is
    // shown. The style keeps DS_SETFONT (0x40), which is why a point size and face name must
    // follow the title.
    put_dword(t, 0x90C800C0 & ~WS_VISIBLE);
    put_dword(t, 0); // extended style
    // The count comes from the array, so adding an item to the table needs no change here.
    put_word(t, sizeof s_items / sizeof s_items[0]);
    put_word(t, 40);
    put_word(t, 32);
    put_word(t, 176);
    put_word(t, 147);
    put_word(t, 0); // menu
    put_word(t, 0); // class
    put_text(t, L"Tarvik Design Window");
    put_word(t, 8);
    put_text(t, L"MS Sans Serif");
    for (const auto& item : s_items) {
        align(t);
        put_dword(t, item.style);
        put_dword(t, 0);
        put_word(t, item.x);
        put_word(t, item.y);
        put_word(t, item.cx);
        put_word(t, item.cy);
        put_word(t, item.id);
        // 0xFFFF announces that the class is given as a predefined number in the next word instead
        // of as a name.
        put_word(t, 0xFFFF);
        put_word(t, item.class_atom);
        put_text(t, item.text);
        // Zero means that no creation data follows. The next item then starts at the next DWORD
        // boundary.
        put_word(t, 0); // creation data
    }
    return t;
}

// Prints the window both in screen coordinates and relative to the dialog's client area, so the
// second pair does not depend on where the dialog was placed. For the dialog itself that pair
// shows the offset of its frame and caption. A client rectangle starts at 0,0, so its right and
// bottom are its size.
void print_rect(const char* label, HWND hwnd)
{
    RECT w, c;
    GetWindowRect(hwnd, &w);
    GetClientRect(hwnd, &c);
    POINT origin { 0, 0 };
    ClientToScreen(s_dialog, &origin);
    std::printf("%s: window %ld,%ld %ldx%ld (in dialog client %ld,%ld) client %ldx%ld\n", label, w.left, w.top, w.right - w.left,
        w.bottom - w.top, w.left - origin.x, w.top - origin.y, c.right, c.bottom);
}

// Answers 0 when no window of this thread has the focus.
int focus_id()
{
    HWND f = GetFocus();
    return f ? (int)(short)GetDlgCtrlID(f) : 0;
}

void print_selection(const char* label, int id)
{
    // EM_GETSEL packs start and end into the low and high word of its answer, which is enough for
    // the short texts used here.
    DWORD sel = (DWORD)SendDlgItemMessageA(s_dialog, id, EM_GETSEL, 0, 0);
    std::printf("%s: edit %d selection %u-%u\n", label, id, LOWORD(sel), HIWORD(sel));
}

// Feeds one keyboard message to the dialog manager as if it came from the queue.
void dialog_key(UINT message, WPARAM key, bool shift = false)
{
    BYTE keys[256];
    GetKeyboardState(keys);
    // The dialog manager reads the direction of Tab from the thread's key state and not from the
    // message, so Shift has to be set there before the call. It is cleared again afterwards, or
    // later Tabs would also run backwards.
    keys[VK_SHIFT] = shift ? 0x80 : 0;
    SetKeyboardState(keys);
    MSG msg {};
    // Keyboard messages are addressed to the focused window. The dialog itself stands in when
    // nothing has the focus.
    msg.hwnd = GetFocus() ? GetFocus() : s_dialog;
    msg.message = message;
    msg.wParam = key;
    // Bit 29 is the flag for a held Alt key, which a real WM_SYSCHAR carries. The 1 is the repeat
    // count.
    msg.lParam = message == WM_SYSCHAR ? (1 | (1 << 29)) : 1;
    BOOL handled = IsDialogMessageA(s_dialog, &msg);
    // Does what a normal message loop does with a message the dialog manager leaves alone.
    if (!handled) {
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
    keys[VK_SHIFT] = 0;
    SetKeyboardState(keys);
    std::printf("    handled=%d focus=%d\n", handled, focus_id());
}

// Empties the queue without waiting for more. Posted messages and pending paints are handled here,
// so a probe calls it to get their output under the current step label.
void pump()
{
    MSG msg;
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
        if (!IsDialogMessageA(s_dialog, &msg)) {
            TranslateMessage(&msg);
            DispatchMessageA(&msg);
        }
    }
}

void step(const char* label)
{
    std::printf("%s\n", label);
}

void probe_layout()
{
    // Dialog units are quarters of the base width and eighths of the base height, so mapping 4 by
    // 8 units gives the base units themselves. With a base of 6 by 13, for example, 176 units
    // across would be 176 * 6 / 4 = 264 pixels. GetDialogBaseUnits is printed beside it because it
    // describes the system font, not the dialog's own.
    RECT r { 0, 0, 4, 8 };
    MapDialogRect(s_dialog, &r);
    std::printf("base units (MapDialogRect 4x8): %ld x %ld; GetDialogBaseUnits 0x%lx\n", r.right, r.bottom, GetDialogBaseUnits());
    r = RECT { 0, 0, 176, 147 };
    MapDialogRect(s_dialog, &r);
    std::printf("176x147 units: %ldx%ld pixels\n", r.right, r.bottom);
    print_rect("dialog", s_dialog);
    print_rect("edit 101", GetDlgItem(s_dialog, 101));
    print_rect("arrow 1000", GetDlgItem(s_dialog, 1000));
    print_rect("list 1010", GetDlgItem(s_dialog, 1010));
    print_rect("button 1", GetDlgItem(s_dialog, 1));
    std::printf("list item height %ld\n", (long)SendDlgItemMessageA(s_dialog, 1010, LB_GETITEMHEIGHT, 0, 0));
    std::printf("SM_CXVSCROLL %d SM_CYCAPTION %d SM_CXDLGFRAME %d SM_CXBORDER %d\n", GetSystemMetrics(SM_CXVSCROLL),
        GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CXDLGFRAME), GetSystemMetrics(SM_CXBORDER));
    std::printf("focus after init: %d\n", focus_id());
    print_selection("after init", 101);
    for (int id : { -1, 101, 1004, 1000, 1008, 1007, 1010 }) {
        // Both labels have the id 0xFFFF, so the first is fetched as the dialog's first child
        // instead of by id.
        HWND control = id == -1 ? GetWindow(s_dialog, GW_CHILD) : GetDlgItem(s_dialog, id);
        std::printf("WM_GETDLGCODE %d: 0x%lx\n", id, (long)SendMessageA(control, WM_GETDLGCODE, 0, 0));
    }
}

void probe_edit()
{
    HWND edit = GetDlgItem(s_dialog, 102);
    s_log = true;
    step("WM_SETTEXT \"abcdef\" on 102:");
    SetWindowTextA(edit, "abcdef");
    // Repeating the same text shows whether the notifications depend on the content having
    // changed.
    step("WM_SETTEXT same text again:");
    SetWindowTextA(edit, "abcdef");
    s_log = false;
    print_selection("after WM_SETTEXT", 102);
    char buffer[16];
    // The filler makes untouched bytes visible: if the later call with limit 0 writes nothing, the
    // first byte still prints as X.
    std::memset(buffer, 'X', sizeof buffer);
    // The limit counts the terminating zero, so 3 leaves room for two characters, "ab".
    LRESULT n = SendMessageA(edit, WM_GETTEXT, 3, (LPARAM)buffer);
    std::printf("WM_GETTEXT limit 3: answer %ld buffer \"%s\"\n", (long)n, buffer);
    std::memset(buffer, 'X', sizeof buffer);
    n = SendMessageA(edit, WM_GETTEXT, 0, (LPARAM)buffer);
    std::printf("WM_GETTEXT limit 0: answer %ld first byte %c\n", (long)n, buffer[0]);
    // Start and end are reversed on purpose, to see in which order EM_GETSEL reports them.
    SendMessageA(edit, EM_SETSEL, 4, 1);
    print_selection("EM_SETSEL 4,1", 102);
    // A start of -1 asks for the selection to be dropped. What remains is printed as the position
    // where the caret is left.
    SendMessageA(edit, EM_SETSEL, (WPARAM)-1, 0);
    print_selection("EM_SETSEL -1,0 after 4,1", 102);
    // An end of -1 means the end of the text, position 6 in "abcdef".
    SendMessageA(edit, EM_SETSEL, 2, -1);
    print_selection("EM_SETSEL 2,-1", 102);
    step("focus to 102 by SetFocus:");
    s_log = true;
    // Calls SetFocus directly, without the dialog manager, so that the selection can be compared
    // with the one after a Tab.
    SetFocus(edit);
    s_log = false;
    print_selection("after SetFocus", 102);
    SendMessageA(edit, EM_SETSEL, 1, 3);
    s_log = true;
    step("WM_CHAR 'Z' with 1-3 selected:");
    // The typed character replaces the selected "bc", turning "abcdef" into "aZdef".
    SendMessageA(edit, WM_CHAR, 'Z', 1);
    s_log = false;
    GetWindowTextA(edit, buffer, sizeof buffer);
    std::printf("text \"%s\"\n", buffer);
    print_selection("after typing", 102);
    SetWindowTextA(edit, "");
    // Logging is off here, or each of the 120 characters could add its own notification lines.
    // Wide and narrow letters are both tried, because a limit set by the field's width keeps fewer
    // W than x, while a limit on the count keeps the same number.
    for (int i = 0; i < 60; ++i)
        SendMessageA(edit, WM_CHAR, 'x', 1);
    int narrow = GetWindowTextLengthA(edit);
    SetWindowTextA(edit, "");
    for (int i = 0; i < 60; ++i)
        SendMessageA(edit, WM_CHAR, 'W', 1);
    std::printf("typing 60 'x', or 60 'W', into the field without ES_AUTOHSCROLL keeps %d, or %d\n", narrow, GetWindowTextLengthA(edit));
    SetWindowTextA(edit, "aZdef");
    s_log = true;
    step("WM_CHAR backspace at 0 with nothing selected:");
    SendMessageA(edit, EM_SETSEL, 0, 0);
    SendMessageA(edit, WM_CHAR, '\b', 1);
    step("WM_KEYDOWN Left with 2-4 selected (caret 4):");
    // Left is tried with a selection present, to see whether the caret goes to the selection's
    // start or one step back from 4.
    SendMessageA(edit, EM_SETSEL, 2, 4);
    SendMessageA(edit, WM_KEYDOWN, VK_LEFT, 1);
    s_log = false;
    print_selection("after Left", 102);
}

void probe_listbox()
{
    HWND list = GetDlgItem(s_dialog, 1010);
    for (const char* line : { "zero", "one", "two" })
        SendMessageA(list, LB_ADDSTRING, 0, (LPARAM)line);
    s_log = true;
    step("LB_SETCURSEL 1:");
    std::printf("    answer %ld\n", (long)SendMessageA(list, LB_SETCURSEL, 1, 0));
    step("LB_SETCURSEL 7:");
    // The answer is stored first because the arguments of printf may be evaluated in any order,
    // and the LB_GETCURSEL in that call must run after this message.
    LRESULT answer = SendMessageA(list, LB_SETCURSEL, 7, 0);
    std::printf("    answer %ld cursel %ld\n", (long)answer, (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("LB_SETCURSEL -1:");
    answer = SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
    std::printf("    answer %ld cursel %ld caret %ld\n", (long)answer, (long)SendMessageA(list, LB_GETCURSEL, 0, 0), (long)SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    s_log = false;
    char buffer[32];
    // With three lines the last index is 2, so 3 is the first invalid one.
    std::printf("LB_GETTEXT 3: %ld; LB_GETTEXTLEN 3: %ld\n", (long)SendMessageA(list, LB_GETTEXT, 3, (LPARAM)buffer),
        (long)SendMessageA(list, LB_GETTEXTLEN, 3, 0));
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(list, LB_INSERTSTRING, 0, (LPARAM) "before");
    std::printf("insert before selection 1: cursel %ld caret %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0), (long)SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    SendMessageA(list, LB_DELETESTRING, 2, 0);
    std::printf("delete selected line 2: cursel %ld count %ld caret %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0),
        (long)SendMessageA(list, LB_GETCOUNT, 0, 0), (long)SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(list, LB_DELETESTRING, 0, 0);
    std::printf("delete line 0 before selection 2: cursel %ld caret %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0), (long)SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    SendMessageA(list, LB_INSERTSTRING, 0, (LPARAM) "before");
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
    std::printf("LB_SETCURSEL 1 then -1: cursel %ld caret %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0), (long)SendMessageA(list, LB_GETCARETINDEX, 0, 0));
    s_log = true;
    step("focus to list by SetFocus:");
    SetFocus(list);
    step("WM_KEYDOWN Down with no selection:");
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("WM_KEYDOWN Up with no selection (caret 1):");
    SendMessageA(list, LB_SETCURSEL, 1, 0);
    SendMessageA(list, LB_SETCURSEL, (WPARAM)-1, 0);
    SendMessageA(list, WM_KEYDOWN, VK_UP, 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("LB_SETCURSEL 0, WM_KEYDOWN Up:");
    SendMessageA(list, LB_SETCURSEL, 0, 0);
    SendMessageA(list, WM_KEYDOWN, VK_UP, 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("WM_KEYDOWN Down:");
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("LB_SETCURSEL last, WM_KEYDOWN Down:");
    SendMessageA(list, LB_SETCURSEL, 2, 0);
    SendMessageA(list, WM_KEYDOWN, VK_DOWN, 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("click on the selected line 2:");
    LRESULT height = SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
    LPARAM where = MAKELPARAM(5, 2 * height + 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(list, WM_LBUTTONUP, 0, where);
    step("click below the last line:");
    where = MAKELPARAM(5, 5 * height + 2);
    SendMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, where);
    SendMessageA(list, WM_LBUTTONUP, 0, where);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    step("WM_CHAR 'o':");
    // The lines are now before, zero and two, so no line starts with 'o' and this measures a
    // failed type-ahead search.
    SendMessageA(list, WM_CHAR, 'o', 1);
    std::printf("    cursel %ld\n", (long)SendMessageA(list, LB_GETCURSEL, 0, 0));
    s_log = false;
}

void probe_buttons()
{
    HWND check = GetDlgItem(s_dialog, 1004);
    s_log = true;
    step("BM_SETCHECK 1 on 1004:");
    SendMessageA(check, BM_SETCHECK, 1, 0);
    step("BM_SETCHECK 2 on 1004:");
    // 2 is the indeterminate state, which this two-state check box does not offer to the user, so
    // the value read back shows how it is treated.
    SendMessageA(check, BM_SETCHECK, 2, 0);
    std::printf("    check %ld\n", (long)SendMessageA(check, BM_GETCHECK, 0, 0));
    step("BM_CLICK on 1004:");
    SendMessageA(check, BM_CLICK, 0, 0);
    std::printf("    check %ld focus %d\n", (long)SendMessageA(check, BM_GETCHECK, 0, 0), focus_id());
    HWND arrow = GetDlgItem(s_dialog, 1000);
    step("SetFocus on 1000:");
    SetFocus(arrow);
    step("BM_SETSTATE 1 on 1000:");
    SendMessageA(arrow, BM_SETSTATE, 1, 0);
    // Drawing may wait for a paint message. Pumping after each step keeps an owner-draw request
    // under the step that caused it.
    pump();
    step("BM_SETSTATE 0 on 1000:");
    SendMessageA(arrow, BM_SETSTATE, 0, 0);
    pump();
    step("BM_CLICK on 1000:");
    SendMessageA(arrow, BM_CLICK, 0, 0);
    pump();
    step("Space down and up on 1000:");
    SendMessageA(arrow, WM_KEYDOWN, VK_SPACE, 1);
    // Bits 30 and 31 mark a key that was down and is now released, as in a real WM_KEYUP.
    SendMessageA(arrow, WM_KEYUP, VK_SPACE, 0xC0000001);
    pump();
    step("SetFocus on 1008:");
    // Moves the focus off the owner-drawn button, to see what drawing the loss of focus asks for.
    SetFocus(GetDlgItem(s_dialog, 1008));
    pump();
    s_log = false;
}

void probe_dialog_manager()
{
    s_log = true;
    SetFocus(GetDlgItem(s_dialog, 101));
    // An empty selection at 1 differs from a full one, so the later return to 101 shows whether
    // the dialog manager selected the whole text.
    SendDlgItemMessageA(s_dialog, 101, EM_SETSEL, 1, 1);
    step("Enter in 101:");
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Tab from 101:");
    dialog_key(WM_KEYDOWN, VK_TAB);
    print_selection("after Tab", 102);
    step("Shift+Tab from 102:");
    dialog_key(WM_KEYDOWN, VK_TAB, true);
    print_selection("after Shift+Tab", 101);
    step("Alt+M from 101:");
    dialog_key(WM_SYSCHAR, 'm');
    step("Alt+C from 102:");
    // "&Checked" and "&Cancel" share the access key c, so the key is sent twice to show how the
    // search goes on from the focused control.
    dialog_key(WM_SYSCHAR, 'c');
    step("Alt+C from 1004:");
    dialog_key(WM_SYSCHAR, 'c');
    step("Tab x4 from 1004 (to Insert) then Enter:");
    // Stops early once Insert has the focus. Each Tab prints the focus, so the output shows the
    // path taken.
    for (int i = 0; i < 7; ++i) {
        dialog_key(WM_KEYDOWN, VK_TAB);
        if (focus_id() == 1007)
            break;
    }
    // The low four bits hold the button type: 0 is a plain push button and 1 the default one.
    // Printing both shows whether the default mark has moved with the focus, which bears on what
    // Enter activates.
    std::printf("    1007 style 0x%lx 1008 style 0x%lx\n", GetWindowLongA(GetDlgItem(s_dialog, 1007), GWL_STYLE) & 0xF,
        GetWindowLongA(GetDlgItem(s_dialog, 1008), GWL_STYLE) & 0xF);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Tab twice (to the list), Enter:");
    dialog_key(WM_KEYDOWN, VK_TAB);
    dialog_key(WM_KEYDOWN, VK_TAB);
    std::printf("    1009 style 0x%lx 1008 style 0x%lx\n", GetWindowLongA(GetDlgItem(s_dialog, 1009), GWL_STYLE) & 0xF,
        GetWindowLongA(GetDlgItem(s_dialog, 1008), GWL_STYLE) & 0xF);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Down from Delete (group move to the list), Enter:");
    dialog_key(WM_KEYDOWN, VK_DOWN);
    std::printf("    1009 style 0x%lx 1008 style 0x%lx\n", GetWindowLongA(GetDlgItem(s_dialog, 1009), GWL_STYLE) & 0xF,
        GetWindowLongA(GetDlgItem(s_dialog, 1008), GWL_STYLE) & 0xF);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Tab to the list from Delete, Enter:");
    // Sets a known starting point directly, whatever the steps before left focused.
    SetFocus(GetDlgItem(s_dialog, 1009));
    dialog_key(WM_KEYDOWN, VK_TAB);
    std::printf("    1009 style 0x%lx 1008 style 0x%lx\n", GetWindowLongA(GetDlgItem(s_dialog, 1009), GWL_STYLE) & 0xF,
        GetWindowLongA(GetDlgItem(s_dialog, 1008), GWL_STYLE) & 0xF);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Shift+Tab x? back to 102, Enter:");
    // The template has 15 tab stops, so 16 steps cover a full circle and the loop ends even if 102
    // is never reached.
    for (int i = 0; i < 16 && focus_id() != 102; ++i)
        dialog_key(WM_KEYDOWN, VK_TAB, true);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Alt+D (Delete, plain push) from 102, then Enter:");
    dialog_key(WM_SYSCHAR, 'd');
    std::printf("    1009 style 0x%lx 1008 style 0x%lx\n", GetWindowLongA(GetDlgItem(s_dialog, 1009), GWL_STYLE) & 0xF,
        GetWindowLongA(GetDlgItem(s_dialog, 1008), GWL_STYLE) & 0xF);
    dialog_key(WM_KEYDOWN, VK_RETURN);
    step("Tab to OK, plain char 'c':");
    dialog_key(WM_KEYDOWN, VK_TAB);
    // Sent as WM_CHAR without the Alt flag, to see whether an access key also works as a plain
    // letter.
    dialog_key(WM_CHAR, 'c');
    step("Right on 1005 (group move):");
    SetFocus(GetDlgItem(s_dialog, 1005));
    dialog_key(WM_KEYDOWN, VK_RIGHT);
    step("Right on Cancel (wraps within the group):");
    // Cancel is the last control of the group that begins at the "Na&me:" label, so moving right
    // has to wrap towards the group's start.
    SetFocus(GetDlgItem(s_dialog, 2));
    dialog_key(WM_KEYDOWN, VK_RIGHT);
    step("Escape:");
    dialog_key(WM_KEYDOWN, VK_ESCAPE);
    step("WM_CLOSE, then pump:");
    // The default handling of WM_CLOSE posts a Cancel command instead of sending it. The "(sent)"
    // line is printed before the pump so that the output shows which side of it the command
    // arrives on.
    SendMessageA(s_dialog, WM_CLOSE, 0, 0);
    std::printf("    (sent)\n");
    pump();
    s_log = false;
}

} // namespace

int main()
{
    auto t = design_template();
    HWND dialog = CreateDialogIndirectParamA(GetModuleHandleA(nullptr), reinterpret_cast<LPCDLGTEMPLATEA>(t.data()), nullptr,
        probe_dialog_proc, 0);
    if (!dialog) {
        std::printf("no dialog: %lu\n", GetLastError());
        return 1;
    }
    // Logging starts only after this call, so the first output holds what the pump delivers and
    // not what showing the window sends directly.
    ShowWindow(dialog, SW_SHOW);
    s_log = true;
    step("pump after show:");
    pump();
    s_log = false;
    probe_layout();
    probe_edit();
    probe_listbox();
    probe_buttons();
    probe_dialog_manager();
    DestroyWindow(dialog);
    return 0;
}
