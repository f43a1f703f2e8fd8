// Wine probe: pop-up menu rules the sim copies that other probes leave open: a right click
// outside the menu, and the keyboard (wrapping, a grayed entry, a mnemonic shared by two
// entries, Esc in a submenu). Input comes from a helper thread through SendInput.
// Build: x86_64-w64-mingw32-g++ -O1 -static -o menu_probe.exe menu_probe.cpp -luser32 -lgdi32
// Run:   xvfb-run -a wine explorer /desktop=probe,640x480 menu_probe.exe
#include <windows.h>

#include <cstdio>
#include <cstring>

namespace {

HWND s_owner = nullptr;
// Bit 16 marks that a command arrived, so that command 0 differs from none. Command 21 is stored
// as 0x10015 and printed as 21; a value of 0 is printed as -1.
UINT s_command = 0;

LRESULT CALLBACK owner_proc(HWND hwnd, UINT m, WPARAM w, LPARAM l)
{
    if (m == WM_COMMAND)
        s_command = LOWORD(w) | 0x10000;
    return DefWindowProcA(hwnd, m, w, l);
}

// "#32768" is the system's window class for menus, and each open level has its own window, so the
// count is the number of levels on screen. Returning TRUE keeps the enumeration going.
BOOL CALLBACK count_menu(HWND hwnd, LPARAM l)
{
    char name[16] = {};
    if (IsWindowVisible(hwnd) && GetClassNameA(hwnd, name, sizeof name) && strcmp(name, "#32768") == 0)
        ++*reinterpret_cast<int*>(l);
    return TRUE;
}
int open_menus()
{
    int count = 0;
    EnumWindows(count_menu, reinterpret_cast<LPARAM>(&count));
    return count;
}

void click(int x, int y, bool right)
{
    SetCursorPos(x, y);
    // The pauses give the tracking loop in the other thread time to handle the move before the
    // press, and the press before the next step looks at the result.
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

// One run: a click (when right_click_at_x >= 0) or keys (0 ends them), then the number of
// menus still open is noted and Esc closes what is left.
struct Run {
    const char* label;
    UINT flags;
    int click_x, click_y;
    // Elements not listed in the initializer are zero and end the script early; a script that
    // fills all eight ends with the array.
    WORD keys[8];
    int still_open = 0;
};
// Points at track's own parameter, so it is valid only while track runs. That is why track waits
// for the helper thread before it returns.
Run* s_run = nullptr;

DWORD WINAPI user_thread(void*)
{
    // Polls every 20 ms for up to 3 seconds, because input sent before the menu is open would go
    // elsewhere.
    for (int t = 0; t < 3000 && open_menus() == 0; t += 20)
        Sleep(20);
    Sleep(100);
    Run& run = *s_run;
    if (run.click_x >= 0)
        click(run.click_x, run.click_y, true);
    for (WORD k : run.keys) {
        if (!k)
            break;
        key(k);
    }
    Sleep(200);
    run.still_open = open_menus();
    // Esc closes one level at a time and the menu has two, so up to three presses end the tracking
    // that the main thread is blocked in.
    for (int i = 0; i < 3 && open_menus() > 0; ++i)
        key(VK_ESCAPE);
    return 0;
}

// One and Other share the mnemonic O, Gray cannot be chosen, and the separator stands between it
// and the submenu. The submenu belongs to the menu once appended, so destroying the menu destroys
// both.
HMENU make_menu()
{
    HMENU sub = CreatePopupMenu();
    AppendMenuA(sub, MF_STRING, 21, "Sub &one");
    AppendMenuA(sub, MF_STRING, 22, "Sub &two");
    HMENU menu = CreatePopupMenu();
    AppendMenuA(menu, MF_STRING, 1, "&One");
    AppendMenuA(menu, MF_STRING, 2, "&Other");
    AppendMenuA(menu, MF_GRAYED, 3, "&Gray");
    AppendMenuA(menu, MF_SEPARATOR, 0, nullptr);
    AppendMenuA(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), "&More");
    return menu;
}

void track(Run run)
{
    s_run = &run;
    s_command = 0;
    HMENU menu = make_menu();
    SetForegroundWindow(s_owner);
    // The thread is started first because TrackPopupMenu does not return until the menu has
    // closed.
    HANDLE thread = CreateThread(nullptr, 0, user_thread, nullptr, 0, nullptr);
    BOOL answer = TrackPopupMenu(menu, run.flags, 200, 100, 0, s_owner, nullptr);
    WaitForSingleObject(thread, 10000);
    CloseHandle(thread);
    MSG msg;
    // Without TPM_RETURNCMD the answer says only whether tracking worked; the choice is posted as
    // WM_COMMAND. The queue must therefore be emptied before s_command is printed.
    while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE))
        DispatchMessageA(&msg);
    DestroyMenu(menu);
    printf("%s: answer=%d command=%d menus-open-after-script=%d\n", run.label, answer, s_command ? (int)(s_command & 0xFFFF) : -1, run.still_open);
}

} // namespace

int main()
{
    // Unbuffered output puts each line out at once, so earlier results are not lost if a later run
    // hangs.
    setvbuf(stdout, nullptr, _IONBF, 0);
    WNDCLASSA wc {};
    wc.lpfnWndProc = owner_proc;
    wc.hInstance = GetModuleHandleA(nullptr);
    wc.lpszClassName = "PROBE_OWNER";
    RegisterClassA(&wc);
    s_owner = CreateWindowExA(0, "PROBE_OWNER", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, wc.hInstance, nullptr);

    // The menu opens at (200, 100), so (500, 400) lies well outside it. Runs that use only the
    // keyboard pass -1 as x to skip the click.
    track({ "right click outside, left-button menu", TPM_LEFTBUTTON, 500, 400, {} });
    track({ "right click outside, right-button menu", TPM_RIGHTBUTTON, 500, 400, {} });
    track({ "Down Enter", 0, -1, 0, { VK_DOWN, VK_RETURN } });
    track({ "Up Enter (wraps to the last: a submenu)", 0, -1, 0, { VK_UP, VK_RETURN } });
    track({ "Down Down Down Enter (grayed)", 0, -1, 0, { VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN } });
    // If the separator is skipped, four Downs visit One, Other, Gray and More; the first Enter
    // then opens the submenu and the second picks from it.
    track({ "Down x4 (skips the separator) Enter Enter", 0, -1, 0, { VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RETURN, VK_RETURN } });
    track({ "O (shared by two entries)", 0, -1, 0, { 'O' } });
    track({ "G (grayed entry's mnemonic)", 0, -1, 0, { 'G' } });
    track({ "M (submenu) T", 0, -1, 0, { 'M', 'T' } });
    track({ "Up Right Esc (one level)", 0, -1, 0, { VK_UP, VK_RIGHT, VK_ESCAPE } });
    track({ "Up Right Left (one level)", 0, -1, 0, { VK_UP, VK_RIGHT, VK_LEFT } });
    track({ "Enter with nothing highlighted", 0, -1, 0, { VK_RETURN } });
    track({ "Left at the top", 0, -1, 0, { VK_LEFT } });
    return 0;
}
