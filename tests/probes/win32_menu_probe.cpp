// Measures pop-up menu behaviour on Win32 that the adapter and the sim must match: where a
// menu and its submenu open, what a click outside does with a hidden owner with and without
// the foreground fix, whether a menu message filter can keep a click inside a rectangle from
// closing the menu, right clicks with and without TPM_RIGHTBUTTON, and the answer of
// TrackPopupMenu. Input comes from a helper thread through SendInput.
// Build: x86_64-w64-mingw32-g++ -O1 -static -o win32_menu_probe.exe win32_menu_probe.cpp -luser32 -lgdi32
// Run:   in a 640 x 480 Wine desktop under Xvfb (see scripts/test_wine.sh)
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

// Each run opens one pop-up menu on the main thread while a helper thread plays the user, because
// TrackPopupMenu does not return until the menu has closed. The helper finds menus by their window
// class, moves and clicks the real mouse, and presses Escape if a menu is still open at the end.
// Its findings go into a Run that both threads reach through s_run, and the main thread prints
// them after waiting for the helper. The other shared variables set up a run or carry the chosen
// command back from the window procedure.
HWND s_owner = nullptr;
HWND s_form = nullptr;
RECT s_region {};
bool s_filter_on = false;
// Bit 16 marks that a command arrived, so an id of 0 would still differ from no command. Entry 1
// is kept as 0x10001 and printed as 1, while a plain 0 is printed as -1.
UINT s_command = 0;
// Comparing a menu that has one separator with a menu that has two gives a separator's height as
// the difference.
int s_separators = 1;

LRESULT CALLBACK owner_proc(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND)
        s_command = LOWORD(w) | 0x10000;
    return DefWindowProcA(hwnd, m, w, l);
}

// "#32768" is the system's window class for menus. A longer class name is cut to 15 characters by
// the buffer and still cannot match.
bool over_menu(POINT p)
{
    char name[16] = {};
    HWND hit = WindowFromPoint(p);
    return hit && GetClassNameA(hit, name, sizeof name) && strcmp(name, "#32768") == 0;
}

LRESULT CALLBACK filter(int code, WPARAM w, LPARAM l)
{
    const MSG* msg = reinterpret_cast<const MSG*>(l);
    // A nonzero answer swallows the message before the menu sees it. Press and release are both
    // held back, but a point over a menu passes, so entries stay usable where a menu overlaps the
    // region. The region is in screen coordinates, like msg->pt.
    if (code == MSGF_MENU && s_filter_on && (msg->message == WM_LBUTTONDOWN || msg->message == WM_LBUTTONUP)
        && PtInRect(&s_region, msg->pt) && !over_menu(msg->pt))
        return 1;
    return CallNextHookEx(nullptr, code, w, l);
}

struct MenuWindows {
    int count = 0;
    RECT rects[4] {};
};
BOOL CALLBACK collect(HWND hwnd, LPARAM l)
{
    auto* out = reinterpret_cast<MenuWindows*>(l);
    char name[16] = {};
    // The check against 4 keeps the write inside the array, and further menus are ignored.
    // Returning TRUE afterwards keeps the enumeration going, since a submenu is a separate
    // top-level window.
    if (IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) && strcmp(name, "#32768") == 0 && out->count < 4)
        GetWindowRect(hwnd, &out->rects[out->count++]);
    return TRUE;
}
// The rectangles come in the order of EnumWindows, not by menu level, so with a submenu open index
// 0 need not be the main menu.
MenuWindows open_menus()
{
    MenuWindows out;
    EnumWindows(collect, reinterpret_cast<LPARAM>(&out));
    return out;
}
bool wait_menus(int count, int ms = 3000)
{
    // Counts nominal time in steps of 20 ms, so the default of 3000 allows 150 looks.
    for (int t = 0; t < ms; t += 20) {
        if (open_menus().count >= count)
            return true;
        Sleep(20);
    }
    return false;
}

void click(int x, int y, bool right = false)
{
    // The button events carry no position and act where the cursor is, so it is moved first and
    // given time to settle. The pause at the end lets the menu react before the caller looks at
    // it.
    SetCursorPos(x, y);
    Sleep(50);
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_MOUSE;
    in[0].mi.dwFlags = right ? MOUSEEVENTF_RIGHTDOWN : MOUSEEVENTF_LEFTDOWN;
    in[1].mi.dwFlags = right ? MOUSEEVENTF_RIGHTUP : MOUSEEVENTF_LEFTUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(150);
}
void key(WORD vk)
{
    INPUT in[2] = {};
    in[0].type = in[1].type = INPUT_KEYBOARD;
    in[0].ki.wVk = in[1].ki.wVk = vk;
    in[1].ki.dwFlags = KEYEVENTF_KEYUP;
    SendInput(2, in, sizeof(INPUT));
    Sleep(150);
}

// What the helper thread does while one menu is tracked.
enum class Script { record_and_escape,
    click_outside,
    click_region_then_outside,
    right_click_item,
    left_click_item,
    open_submenu };
// Lives on the stack of track and is filled in by the helper thread.
struct Run {
    Script script;
    MenuWindows seen; // menus open before the script's first action
    bool stayed_open_after_first_click = false;
    bool needed_escape = false;
};
Run* s_run = nullptr;

DWORD WINAPI user_thread(void*)
{
    Run& run = *s_run;
    if (!wait_menus(1)) {
        printf("  no menu appeared\n");
        return 0;
    }
    Sleep(100);
    run.seen = open_menus();
    // Only the main menu is open at this point, so index 0 is certain to be it. The click
    // positions below are measured from its corner.
    RECT top = run.seen.rects[0];
    switch (run.script) {
    case Script::record_and_escape:
        break;
    case Script::click_outside:
        click(600, 460);
        break;
    case Script::click_region_then_outside:
        click((s_region.left + s_region.right) / 2, (s_region.top + s_region.bottom) / 2);
        // Read before the second click, which is meant to close the menu in any case.
        run.stayed_open_after_first_click = open_menus().count > 0;
        click(600, 460);
        break;
    case Script::right_click_item:
        // Aims at the middle of the first entry, taking a 3-pixel border and entries 16 pixels
        // high: 3 + 8 = 11 pixels below the top.
        click(top.left + 20, top.top + 3 + 8, true);
        run.stayed_open_after_first_click = open_menus().count > 0;
        break;
    case Script::left_click_item:
        click(top.left + 20, top.top + 3 + 8);
        break;
    case Script::open_submenu:
        SetCursorPos(top.left + 20, top.top + 3 + 16 * 3 + 8);
        Sleep(50);
        click(top.left + 20, top.top + 3 + 16 * 3 + 8);
        wait_menus(2, 1500);
        // Replaces the earlier record, so that the submenu's rectangle is printed too.
        run.seen = open_menus();
        break;
    }
    Sleep(200);
    // Escape closes one menu level at a time, hence several tries. Without this a menu left open
    // would keep the main thread inside TrackPopupMenu.
    for (int i = 0; i < 3 && open_menus().count > 0; ++i) {
        run.needed_escape = true;
        key(VK_ESCAPE);
    }
    return 0;
}

HMENU make_menu(const char* wide_caption)
{
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 21, "Sub one");
    AppendMenuA(sub, MF_STRING, 22, "Sub two");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, wide_caption);
    AppendMenuA(menu, MF_STRING, 2, "Two");
    for (int i = 0; i < s_separators; ++i)
        AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    // The submenu now belongs to the menu, so the single DestroyMenu in track frees both.
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "More");
    return menu;
}

Run track(const char* label, Script script, UINT flags, int x, int y, bool foreground, bool filter_on = false)
{
    Run run {};
    run.script = script;
    s_run = &run;
    s_command = 0;
    s_filter_on = filter_on;
    HMENU menu = make_menu("One");
    // Every run starts with the form in the foreground, whatever the previous one left behind.
    SetForegroundWindow(s_form);
    Sleep(50);
    if (foreground)
        SetForegroundWindow(s_owner);
    // The helper must start before the menu opens, because the next call blocks. It waits for the
    // menu itself.
    HANDLE thread = CreateThread(nullptr, 0, user_thread, nullptr, 0, nullptr);
    BOOL answer = TrackPopupMenu(menu, flags, x, y, 0, s_owner, nullptr);
    // The second half of the well-known foreground fix: an empty message posted to the owner after
    // the menu closes.
    if (foreground)
        PostMessageA(s_owner, WM_NULL, 0, 0);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    MSG msg;
    // A chosen entry arrives as a posted WM_COMMAND, so the queue is emptied before s_command is
    // printed.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    DestroyMenu(menu);
    printf("%s: answer=%d command=%d escape-needed=%d stayed-open=%d\n", label, answer,
        s_command ? (int)(s_command & 0xFFFF) : -1, run.needed_escape, run.stayed_open_after_first_click);
    for (int i = 0; i < run.seen.count; ++i) {
        const RECT& r = run.seen.rects[i];
        printf("  menu %d: %ld,%ld - %ld,%ld (%ld x %ld)\n", i, r.left, r.top, r.right, r.bottom, r.right - r.left, r.bottom - r.top);
    }
    s_filter_on = false;
    return run;
}

} // namespace

int main()
{
    // Unbuffered output keeps lines already printed if a run hangs.
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSA wc {};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PROBE_OWNER";
    wc.cbWndExtra = 4;
    RegisterClassA(&wc);
    s_form = CreateWindowExA(0, "PROBE_OWNER", "form", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 20, 20, 300, 200, nullptr, nullptr, wc.hInstance, nullptr);
    // Has no size and is never shown, like an owner that exists only to receive menu messages.
    s_owner = CreateWindowExA(0, "PROBE_OWNER", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);
    printf("screen %d x %d\n", GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));

    track("left aligned at 200,100", Script::record_and_escape, TPM_LEFTALIGN, 200, 100, true);
    s_separators = 2;
    track("two separators", Script::record_and_escape, TPM_LEFTALIGN, 200, 100, true);
    s_separators = 1;
    track("centred at 200,100", Script::record_and_escape, TPM_CENTERALIGN, 200, 100, true);
    track("right aligned at 200,100", Script::record_and_escape, TPM_RIGHTALIGN, 200, 100, true);
    track("left aligned at 630,470 (crosses right and bottom)", Script::record_and_escape, TPM_LEFTALIGN, 630, 470, true);
    track("right aligned at 5,5 (crosses left)", Script::record_and_escape, TPM_RIGHTALIGN, 5, 5, true);
    track("submenu at 100,100", Script::open_submenu, 0, 100, 100, true);
    track("submenu at 560,100 (right edge)", Script::open_submenu, 0, 560, 100, true);
    track("submenu at 100,417 (bottom edge)", Script::open_submenu, 0, 100, 417, true);
    track("submenu at 579,417 (right and bottom edges)", Script::open_submenu, 0, 579, 417, true);

    track("click outside, hidden owner not foreground", Script::click_outside, 0, 200, 100, false);
    track("click outside, hidden owner made foreground", Script::click_outside, 0, 200, 100, true);

    // The hook covers this thread alone, the one that runs the menu loop. It stays installed for
    // both region runs, so s_filter_on is the only difference between them.
    HHOOK hook = SetWindowsHookExA(WH_MSGFILTER, filter, nullptr, GetCurrentThreadId());
    s_region = { 400, 300, 560, 420 };
    track("click in region with filter, then outside", Script::click_region_then_outside, 0, 200, 100, true, true);
    track("click in region without filter", Script::click_region_then_outside, 0, 200, 100, true, false);
    UnhookWindowsHookEx(hook);

    track("right click on entry without TPM_RIGHTBUTTON", Script::right_click_item, 0, 200, 100, true);
    track("right click on entry with TPM_RIGHTBUTTON", Script::right_click_item, TPM_RIGHTBUTTON, 200, 100, true);
    track("left click on entry", Script::left_click_item, 0, 200, 100, true);
    printf("foreground after the runs is the form: %d\n", GetForegroundWindow() == s_form);
    return 0;
}
