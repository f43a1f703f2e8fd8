// Measures window-system behaviours that the headless sim copies: metrics, client areas,
// message order of window lifecycle and focus, visibility changes, lstrcmp order, wsprintf.
// Build: x86_64-w64-mingw32-g++ -O1 -o simcore_probe.exe simcore_probe.cpp -luser32 -lgdi32
// Run:   xvfb-run wine simcore_probe.exe
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

bool s_log = false;

// Two static buffers are used in turn, so two results can stand in one printf, but a third call
// overwrites the first. An escaped byte takes four characters, so 64 bytes hold at most 15 of them
// and the terminator. A space is escaped too, which keeps it visible in the output.
const char* hex(const char* text)
{
    static char buffers[2][64];
    static int which = 0;
    char* out = buffers[which ^= 1];
    char* p = out;
    for (; *text; ++text)
        p += sprintf(p, (unsigned char)*text >= 0x21 && (unsigned char)*text < 0x7f ? "%c" : "<%02x>", (unsigned char)*text);
    *p = 0;
    return out;
}
// A window's number in the output is its index here, in order of creation. Entries are not removed
// when a window dies, so its last messages can still be named; a scenario that prints fixed
// numbers resets the count first. The longest run between resets is the ten windows of
// client_areas.
HWND s_names[16];
int s_name_count = 0;
bool s_hide_on_show = false;

// Returns -1 for null as well as for a window that was never numbered, so "#-1" in the output can
// mean that no window has the focus.
int name_of(HWND hwnd)
{
    for (int i = 0; i < s_name_count; ++i)
        if (s_names[i] == hwnd)
            return i;
    return -1;
}

// Also serves as the filter for the log: a message without a name here is not printed.
const char* message_text(UINT m)
{
    switch (m) {
    case WM_CREATE: return "WM_CREATE";
    case WM_DESTROY: return "WM_DESTROY";
    case WM_NCDESTROY: return "WM_NCDESTROY";
    case WM_MOVE: return "WM_MOVE";
    case WM_SIZE: return "WM_SIZE";
    case WM_ACTIVATE: return "WM_ACTIVATE";
    case WM_SETFOCUS: return "WM_SETFOCUS";
    case WM_KILLFOCUS: return "WM_KILLFOCUS";
    case WM_ENABLE: return "WM_ENABLE";
    case WM_SHOWWINDOW: return "WM_SHOWWINDOW";
    case WM_SETTEXT: return "WM_SETTEXT";
    case WM_PAINT: return "WM_PAINT";
    default: return nullptr;
    }
}

LRESULT CALLBACK logging_proc(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    // Numbering happens before the logging below, so a window's own WM_CREATE already carries its
    // number. A handle that is already in the table keeps its old number.
    if (m == WM_CREATE && name_of(hwnd) < 0)
        s_names[s_name_count++] = hwnd;
    if (s_log && message_text(m)) {
        // The focus messages carry the other window in wParam and WM_ACTIVATE carries it in
        // lParam. -9 means that the message has no such window, which must differ from the -1 that
        // name_of gives for null or unknown.
        int other = (m == WM_SETFOCUS || m == WM_KILLFOCUS) ? name_of((HWND)w) : (m == WM_ACTIVATE ? name_of((HWND)l) : -9);
        printf("  #%d %s w=%lu l=0x%lx%s", name_of(hwnd), message_text(m), (unsigned long)(w & 0xFFFF), (unsigned long)l,
            other != -9 ? "" : "\n");
        if (other != -9)
            printf(" other=#%d\n", other);
    }
    // Hides the window from inside its own showing. The nested ShowWindow sends WM_SHOWWINDOW with
    // w = 0, so the condition fails there and the procedure does not recurse again.
    if (m == WM_SHOWWINDOW && w && s_hide_on_show)
        ShowWindow(hwnd, SW_HIDE);
    return DefWindowProcA(hwnd, m, w, l);
}

void metrics()
{
    struct { int index; const char* name; } rows[] = {
        { SM_CYCAPTION, "SM_CYCAPTION" }, { SM_CXBORDER, "SM_CXBORDER" }, { SM_CYBORDER, "SM_CYBORDER" },
        { SM_CXDLGFRAME, "SM_CXDLGFRAME" }, { SM_CYDLGFRAME, "SM_CYDLGFRAME" }, { SM_CXFRAME, "SM_CXFRAME" },
        { SM_CYFRAME, "SM_CYFRAME" }, { SM_CYMENU, "SM_CYMENU" }, { SM_CXVSCROLL, "SM_CXVSCROLL" },
        { SM_CYHSCROLL, "SM_CYHSCROLL" }, { SM_CXSCREEN, "SM_CXSCREEN" }, { SM_CYSCREEN, "SM_CYSCREEN" },
    };
    for (auto& r : rows)
        printf("metric %s = %d\n", r.name, GetSystemMetrics(r.index));
}

void client_areas(HINSTANCE inst)
{
    struct { DWORD style; const char* name; } rows[] = {
        { WS_POPUP, "WS_POPUP" }, { WS_POPUP | WS_BORDER, "WS_POPUP|WS_BORDER" },
        { WS_POPUP | WS_DLGFRAME, "WS_POPUP|WS_DLGFRAME" }, { WS_POPUP | WS_CAPTION, "WS_POPUP|WS_CAPTION" },
        { WS_POPUP | WS_THICKFRAME, "WS_POPUP|WS_THICKFRAME" },
        { WS_POPUP | WS_CAPTION | WS_THICKFRAME, "WS_POPUP|WS_CAPTION|WS_THICKFRAME" },
        { WS_POPUP | WS_CAPTION | WS_SYSMENU, "WS_POPUP|WS_CAPTION|WS_SYSMENU" },
        { WS_OVERLAPPED, "WS_OVERLAPPED" }, { WS_POPUP | WS_VSCROLL, "WS_POPUP|WS_VSCROLL" },
        { WS_POPUP | WS_BORDER | WS_VSCROLL | WS_HSCROLL, "WS_POPUP|WS_BORDER|WS_VSCROLL|WS_HSCROLL" },
    };
    for (auto& r : rows) {
        HWND h = CreateWindowA("probe", "", r.style, 10, 20, 200, 100, nullptr, nullptr, inst, nullptr);
        RECT c, w;
        GetClientRect(h, &c);
        GetWindowRect(h, &w);
        POINT p { 0, 0 };
        ClientToScreen(h, &p);
        // The style is read back instead of printing the one requested, because the system adds
        // bits of its own, such as a caption for WS_OVERLAPPED. The client origin minus the
        // window's corner gives the thickness of the left and top frame.
        printf("client %s: %ldx%ld origin %ld,%ld window %ld,%ld-%ld,%ld style=%08lx\n", r.name, c.right, c.bottom, p.x, p.y,
            w.left, w.top, w.right, w.bottom, (unsigned long)GetWindowLongA(h, GWL_STYLE));
        DestroyWindow(h);
    }
}

// Logging stays on throughout, so the messages of each call appear between the printed steps. The
// reset makes P, A, A1 and B numbers 0 to 3.
void lifecycle(HINSTANCE inst)
{
    s_name_count = 0;
    printf("create visible popup P\n");
    s_log = true;
    HWND p = CreateWindowA("probe", "", WS_POPUP | WS_VISIBLE | WS_CAPTION, 10, 10, 300, 200, nullptr, nullptr, inst, nullptr);
    printf("create child A (visible, id 5)\n");
    HWND a = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 5, 5, 50, 20, p, (HMENU)5, inst, nullptr);
    printf("create child A1 of A\n");
    HWND a1 = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 1, 1, 10, 10, a, (HMENU)6, inst, nullptr);
    printf("create child B (hidden)\n");
    HWND b = CreateWindowA("probe", "", WS_CHILD, 60, 5, 50, 20, p, (HMENU)7, inst, nullptr);
    printf("focus now #%d active #%d\n", name_of(GetFocus()), name_of(GetActiveWindow()));
    printf("SetFocus(A)\n");
    HWND prev = SetFocus(a);
    printf("  -> #%d\n", name_of(prev));
    printf("SetFocus(B) hidden\n");
    prev = SetFocus(b);
    printf("  -> #%d focus #%d\n", name_of(prev), name_of(GetFocus()));
    printf("SetFocus(A1)\n");
    SetFocus(a1);
    printf("EnableWindow(A1, FALSE) while focused\n");
    EnableWindow(a1, FALSE);
    printf("  focus #%d\n", name_of(GetFocus()));
    // The call is an argument of printf, so it runs first and its messages appear above this line,
    // not below it. The same holds for the second SW_HIDE.
    printf("SetFocus(A1) disabled -> %p\n", (void*)SetFocus(a1));
    printf("SetFocus(A); ShowWindow(A, SW_HIDE)\n");
    SetFocus(a);
    BOOL was = ShowWindow(a, SW_HIDE);
    printf("  -> %d focus #%d\n", was, name_of(GetFocus()));
    printf("ShowWindow(A, SW_HIDE) again -> %d\n", ShowWindow(a, SW_HIDE));
    printf("ShowWindow(A, SW_SHOW)\n");
    was = ShowWindow(a, SW_SHOW);
    printf("  -> %d\n", was);
    printf("SetFocus(A1 enabled); DestroyWindow(A)\n");
    // A disabled window cannot take the focus, so A1 is enabled again first. Destroying A then
    // shows what happens when the focus sits on a descendant and not on the destroyed window
    // itself.
    EnableWindow(a1, TRUE);
    SetFocus(a1);
    DestroyWindow(a);
    printf("  focus #%d IsWindow(A1) %d\n", name_of(GetFocus()), IsWindow(a1));
    printf("MoveWindow(P, 20, 30, 300, 200)\n");
    // The three moves change only the position, then only the width, then nothing, which separates
    // when WM_MOVE is sent from when WM_SIZE is.
    MoveWindow(p, 20, 30, 300, 200, FALSE);
    printf("MoveWindow(P, 20, 30, 310, 200)\n");
    MoveWindow(p, 20, 30, 310, 200, FALSE);
    printf("MoveWindow(P, same)\n");
    MoveWindow(p, 20, 30, 310, 200, FALSE);
    printf("DestroyWindow(P)\n");
    DestroyWindow(p);
    // Asked after P is destroyed: B was its child and should have gone with it, and P's own handle
    // is dead, so the post shows what the call answers for a handle that no longer exists.
    printf("  IsWindow(B) %d PostMessage(P) %d\n", IsWindow(b), PostMessageA(p, WM_USER, 0, 0));
    s_log = false;
}

void destroy_order(HINSTANCE inst)
{
    s_name_count = 0;
    HWND p = CreateWindowA("probe", "", WS_POPUP, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    HWND a = CreateWindowA("probe", "", WS_CHILD, 0, 0, 10, 10, p, (HMENU)1, inst, nullptr);
    CreateWindowA("probe", "", WS_CHILD, 0, 0, 10, 10, a, (HMENU)2, inst, nullptr);
    CreateWindowA("probe", "", WS_CHILD, 0, 0, 10, 10, p, (HMENU)3, inst, nullptr);
    // For a WS_POPUP window the parent argument sets the owner, not a parent, and GetParent
    // returns that owner. The window is thus destroyed with P without being one of its children,
    // and the log shows where it comes in the order.
    HWND owned = CreateWindowA("probe", "", WS_POPUP, 0, 0, 10, 10, p, nullptr, inst, nullptr);
    printf("destroy order (P=#0 A=#1 A1=#2 B=#3 owned=#4), GetParent(owned)=#%d\n", name_of(GetParent(owned)));
    s_log = true;
    DestroyWindow(p);
    s_log = false;
}

void destroy_focused(HINSTANCE inst)
{
    s_name_count = 0;
    HWND p = CreateWindowA("probe", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    HWND a = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, (HMENU)1, inst, nullptr);
    HWND b = CreateWindowA("probe", "", WS_CHILD, 0, 0, 10, 10, p, (HMENU)2, inst, nullptr);
    // The focus is set before logging starts, so the log opens with what the destruction alone
    // causes.
    SetFocus(a);
    printf("destroy focused visible child A (P=#0 A=#1 B=#2)\n");
    s_log = true;
    DestroyWindow(a);
    printf("  focus #%d\n", name_of(GetFocus()));
    SetFocus(b);
    HWND a2 = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, (HMENU)4, inst, nullptr);
    HWND a3 = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 0, 0, 5, 5, a2, (HMENU)5, inst, nullptr);
    SetFocus(a3);
    printf("hide a window whose child has the focus (A2=#3, its child A3=#4)\n");
    ShowWindow(a2, SW_HIDE);
    printf("  focus #%d\n", name_of(GetFocus()));
    // Removes A2 and its child before the focus goes back to B, so that the next step deals with B
    // alone.
    DestroyWindow(a2);
    SetFocus(b);
    printf("destroy focused hidden child B\n");
    DestroyWindow(b);
    printf("  focus #%d\n", name_of(GetFocus()));
    HWND c = CreateWindowA("probe", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, p, (HMENU)3, inst, nullptr);
    SetFocus(c);
    printf("destroy P with focus on its child C=#3\n");
    DestroyWindow(p);
    printf("  focus #%d active %p\n", name_of(GetFocus()), (void*)GetActiveWindow());
    HWND q = CreateWindowA("probe", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, nullptr, nullptr, inst, nullptr);
    HWND r = CreateWindowA("probe", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 100, q, nullptr, inst, nullptr);
    printf("destroy active owned popup R=#5 (owner Q=#4)\n");
    DestroyWindow(r);
    printf("  focus #%d active #%d\n", name_of(GetFocus()), name_of(GetActiveWindow()));
    printf("hide Q\n");
    ShowWindow(q, SW_HIDE);
    printf("  focus #%d active #%d\n", name_of(GetFocus()), name_of(GetActiveWindow()));
    printf("SetActiveWindow(Q hidden)\n");
    SetActiveWindow(q);
    printf("WM_CLOSE to Q\n");
    // DefWindowProc answers WM_CLOSE by destroying the window, so Q needs no DestroyWindow of its
    // own.
    SendMessageA(q, WM_CLOSE, 0, 0);
    s_log = false;
}

void hide_during_show(HINSTANCE inst)
{
    HWND h = CreateWindowA("probe", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
    // The flag is up only around this one ShowWindow, since every window of the class shares the
    // procedure. The function's answer is the visibility before the call, so the state afterwards
    // has to be asked for separately.
    s_hide_on_show = true;
    BOOL was = ShowWindow(h, SW_SHOW);
    s_hide_on_show = false;
    printf("hide in WM_SHOWWINDOW: ShowWindow -> %d, visible after %d\n", was, IsWindowVisible(h));
    DestroyWindow(h);
}

void window_longs(HINSTANCE inst)
{
    HWND h = CreateWindowA("probe", "", WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, inst, nullptr);
    // SetWindowLong returns the previous value, and 0 is a valid one. Only a last error cleared
    // beforehand can tell a failure from an old value of zero.
    SetLastError(0);
    LONG r = SetWindowLongA(h, 0, 0x12345678);
    printf("SetWindowLong(0) -> %ld err %lu; Get(0) %lx\n", r, GetLastError(), (unsigned long)GetWindowLongA(h, 0));
    SetLastError(0);
    // The class has four extra bytes. A four-byte value at offset 1 would need bytes 1 to 4, one
    // past the end, and the read at offset 4 below starts past the end.
    r = SetWindowLongA(h, 1, 7);
    printf("SetWindowLong(1) of 4 bytes -> %ld err %lu\n", r, GetLastError());
    SetLastError(0);
    r = GetWindowLongA(h, 4);
    printf("GetWindowLong(4) -> %ld err %lu\n", r, GetLastError());
    char text[8];
    SetWindowTextA(h, "abcdefghij");
    // The size counts the terminator, so at most three characters, "abc", are copied, while the
    // length of the full text is 10.
    int n = GetWindowTextA(h, text, 4);
    printf("GetWindowText(4) -> %d \"%s\" len %d\n", n, text, GetWindowTextLengthA(h));
    char name[64];
    GetClassNameA(h, name, sizeof name);
    // The class is registered as "Probe", used as "probe" and unregistered here as "PROBE", since
    // class names ignore case. The class has to survive both attempts, because destroy_focused
    // creates windows of it later.
    printf("class name \"%s\" UnregisterClass with live window %d\n", name, UnregisterClassA("PROBE", inst));
    DestroyWindow(h);
    printf("UnregisterClass wrong instance %d\n", UnregisterClassA("PROBE", (HINSTANCE)0x1234));
}

// Wraps each single byte in a string of its own, because lstrcmpA compares only terminated
// strings.
int compare_chars(const void* a, const void* b)
{
    char x[2] = { *(const char*)a, 0 };
    char y[2] = { *(const char*)b, 0 };
    return lstrcmpA(x, y);
}

void collation()
{
    char all[256];
    int n = 0;
    for (int c = 1; c < 256; ++c)
        all[n++] = (char)c;
    // qsort gives no fixed order to elements that compare equal, so the order inside a group
    // joined by "=" means nothing.
    qsort(all, n, 1, compare_chars);
    printf("order:");
    for (int i = 0; i < n; ++i) {
        char x[2] = { all[i], 0 };
        char y[2] = { i ? all[i - 1] : 0, 0 };
        // An "=" before a byte says that it compares equal to the one before it. The first byte
        // has no predecessor and takes the space.
        printf("%s%02x", i && lstrcmpA(y, x) == 0 ? "=" : " ", (unsigned char)all[i]);
    }
    printf("\n");
    // Literals such as "\xe9" "b" are split because a hex escape takes in every hex digit that
    // follows; written as one, the b would become part of the escape.
    const char* pairs[][2] = { { "ab", "Aa" }, { "Ab", "aa" }, { "\xe9" "b", "ea" }, { "\xc9" "a", "\xe9" "a" }, { "\xe9" "a", "Ea" },
        { "a-", "a" }, { "-a", "a" }, { "a-b", "a'b" }, { "ab-", "a-b" }, { "a\x01", "a" }, { "-", "" }, { "--", "-" },
        { "a b", "a-b" }, { "A-b", "a-b" }, { "a-B", "a-b" }, { "1a", "a1" }, { "a1", "ab" }, { "\xe6", "ae" },
        { "\xdf", "ss" }, { "\xe9", "e" }, { "e", "E" }, { "\xe9", "E" }, { "\xc9", "e" }, { "a\xe9", "ae" }, { "ae", "a\xe9" },
        { "Ae", "a\xe9" }, { "co-op", "coop" }, { "coop", "co-op" }, { "co-op", "Coop" }, { "b-a", "ba" }, { "a--b", "a-b" },
        { "\x7f", "" }, { "a\x7f", "a" }, { "\xa0", " " }, { "\xad", "" }, { "a\xad" "b", "ab" } };
    for (auto& p : pairs)
        printf("lstrcmp(%s, %s) = %d\n", hex(p[0]), hex(p[1]), lstrcmpA(p[0], p[1]));
}

void compare()
{
    const char* pairs[][2] = { { "a", "A" }, { "a", "B" }, { "A", "b" }, { "-", "a" }, { "a-b", "ab" }, { "co-op", "coop" },
        { "", "a" }, { "Z", "a" }, { "_", "a" }, { "1", "a" }, { "\xe9", "f" }, { "a", "a" }, { "ab", "abc" }, { "B", "a" },
        { "'", "a" }, { "a b", "ab" }, { "Ab", "aB" }, { "item", "Item" }, { "[", "a" }, { "~", "0" } };
    for (auto& p : pairs)
        printf("lstrcmp(\"%s\", \"%s\") = %d\n", p[0], p[1], lstrcmpA(p[0], p[1]));
}

void format()
{
    char out[2048];
    // wsprintf writes at most 1024 characters, terminator included. 1499 letters exceed that and
    // show where it cuts off, while the 2048 bytes of out leave room for it.
    char long_text[1500];
    memset(long_text, 'x', sizeof long_text - 1);
    long_text[sizeof long_text - 1] = 0;
    int n;
// Prints the arguments as written in the source next to the result, so each output line names its
// own case. It assigns the local n and out, so it works only inside this function.
#define F(...) n = wsprintfA(out, __VA_ARGS__); printf("wsprintf(%s) = %d [%s]\n", #__VA_ARGS__, n, out)
    F("%-10.3s|", "abcdef");
    F("%10s|", "abc");
    F("%-90.90s ,%s,%d,%d,%d", "Caption", "name", 0, 1, 1);
    F("%5d|%-5d|%05d|%-05d", 42, 42, -42, 7);
    F("%x %X %lx %lX", 255, 255, 0xDEADBEEFul, 0xDEADBEEFul);
    // -1 read as unsigned is 4294967295, and 4000000000 fits an unsigned long, which has 32 bits
    // on Windows.
    F("%u %lu %d %ld %i", -1, 4000000000ul, -5, -70000l, 12);
    F("%c%c %%", 'a', 'B');
    F("%.0s|%.2s|%5.2s|", "abc", "abc", "abc");
    F("%s", (const char*)nullptr);
    F("%q %");
    F("%#x %#X", 255, 255);
    F("%08x", 0x1234);
    F("%.3d|%.0d|", 5, 0);
    // 70000 does not fit in 16 bits: if the h is honoured, 70000 - 65536 = 4464 is printed,
    // otherwise the full number.
    F("%hd %hu", 70000, 70000);
    F("%05s|%-5c|%5c|%.2c|", "abc", 'a', 'b', 'c');
    F("%5x|%-#6x|%+d|% d|%ld", 255, 255, 5, 5, 0x7FFFFFFFl);
    F("%-5s|%-05s|%5.0s|", "ab", "ab", "ab");
    F("%d %d", 0x80000000u, 2147483647);
    n = wsprintfA(out, "%s", long_text);
    printf("long: returned %d, strlen %d\n", n, (int)strlen(out));
    // The extra "abc" falls wholly beyond the limit, so comparing this result with the previous
    // one shows whether text that is cut off changes the returned count.
    n = wsprintfA(out, "%s%s", long_text, "abc");
    printf("long2: returned %d, strlen %d\n", n, (int)strlen(out));
}

} // namespace

int main()
{
    HINSTANCE inst = GetModuleHandleA(nullptr);
    WNDCLASSA wc {};
    wc.lpfnWndProc = logging_proc;
    // window_longs depends on this size: its offsets 1 and 4 are out of range only because there
    // are exactly four extra bytes.
    wc.cbWndExtra = 4;
    wc.hInstance = inst;
    wc.lpszClassName = "Probe";
    RegisterClassA(&wc);
    metrics();
    client_areas(inst);
    lifecycle(inst);
    destroy_order(inst);
    hide_during_show(inst);
    window_longs(inst);
    compare();
    collation();
    destroy_focused(inst);
    format();
    fflush(stdout);
    return 0;
}
