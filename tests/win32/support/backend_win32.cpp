// The conformance backend on real Win32 under Wine. The operation runs on the test's thread,
// which blocks in the platform's modal loops (TrackPopupMenu, DialogBoxParam, MessageBox); a
// helper thread plays the user: it waits until what a step needs is on the screen, acts
// through SendInput and records what it saw. When the script has run out while a modal loop
// still waits, the helper closes it (Escape, IDCANCEL) and reports it, as the sim does.
#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>

#include "base/text.h"
#include "support/desktop.h"
#include "support/png_file.h"
#include "tests/conformance/backend.h"

namespace conformance {
namespace {

using namespace wine_tests;

// Plays scripted input steps against live menus, dialogs and message boxes and lets a test ask
// what they showed. run_with_user starts a thread on which User takes the steps in order; perform
// sends each one to the act overload for its type, which waits for its target, finds it and sends
// the input. Menu rectangles and message box texts are kept in variables shared under s_lock,
// because those windows are gone once the operation has returned; start_test empties them between
// tests. The other functions look at the windows as they are at the moment of the call, or copy
// pixels and save them as PNG files.
constexpr UINT kMenuGetHandle = 0x01E1; // MN_GETHMENU
// How long the user rests after moving the pointer: well past the platform's delay before it
// opens the submenu of the entry under the pointer.
constexpr DWORD kPointerRest = 400;

// Guards s_last_menus and s_boxes, which the helper thread writes and the test's thread clears and
// reads. s_ui_thread does without it because run_with_user sets it before the helper thread
// starts. The mutex is not recursive, so last_menus and message_boxes must not be called with it
// held.
std::mutex s_lock;
std::vector<win16::RECT> s_last_menus; // the open menus when a step last closed a menu
std::vector<MessageBoxSeen> s_boxes;
DWORD s_ui_thread = 0;

win16::RECT api_rect(const RECT& r) { return { r.left, r.top, r.right, r.bottom }; }

std::vector<win16::RECT> current_menu_rects()
{
    std::vector<win16::RECT> rects;
    for (const RECT& r : window_rects(menu_windows()))
        rects.push_back(api_rect(r));
    return rects;
}

void remember_menus()
{
    // The windows are queried before the lock is taken, so that it is held for the assignment
    // alone.
    std::vector<win16::RECT> rects = current_menu_rects();
    std::lock_guard<std::mutex> guard(s_lock);
    s_last_menus = rects;
}

// TARVIK_WINE_TRACE=1 prints every step and what was on the screen before it.
void trace(const std::string& text)
{
    // Read once, on the first call; changing the variable later in the process has no effect.
    static const bool enabled = std::getenv("TARVIK_WINE_TRACE") != nullptr;
    if (enabled)
        std::fprintf(stderr, "[user %lu] %s\n", static_cast<unsigned long>(::GetTickCount()), text.c_str());
}

// Takes a rectangle in screen coordinates. The result is true whatever was hit, so that a step can
// return it directly; whether the click had an effect is for the caller to wait for.
bool click_rect_centre(const RECT& r, MouseButton button = MouseButton::left)
{
    POINT centre { (r.left + r.right) / 2, (r.top + r.bottom) / 2 };
    HWND hit = ::WindowFromPoint(centre);
    // Focus, active window and capture belong to a thread, and this runs on the helper thread, so
    // they are asked for by the id of the test's thread. The call needs cbSize filled in first.
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    ::GetGUIThreadInfo(s_ui_thread, &info);
    trace("click " + std::to_string(centre.x) + "," + std::to_string(centre.y) + " on id " + std::to_string(::GetDlgCtrlID(hit))
        + (::IsWindowEnabled(::GetAncestor(hit, GA_ROOT)) ? " enabled" : " disabled") + " foreground "
        + (::GetForegroundWindow() == ::GetAncestor(hit, GA_ROOT) ? "yes" : "no") + " capture " + std::to_string(::GetDlgCtrlID(info.hwndCapture))
        + " active " + (info.hwndActive == ::GetAncestor(hit, GA_ROOT) ? "yes" : "no"));
    click_at((r.left + r.right) / 2, (r.top + r.bottom) / 2, button);
    return true;
}

// The item of a menu window named by a caption (with or without '&') or "#n".
int find_item(HMENU menu, const std::string& step)
{
    const int count = ::GetMenuItemCount(menu);
    // Positions count from zero: "#2" is the third entry, and in a menu of two entries it gives
    // -1. A lone "#" is too short for this form and is compared as a caption.
    if (step.size() > 1 && step[0] == '#') {
        int n = std::atoi(step.c_str() + 1);
        return n < count ? n : -1;
    }
    for (int i = 0; i < count; ++i) {
        char text[128] = {};
        ::GetMenuStringA(menu, static_cast<UINT>(i), text, sizeof text, win16::MF_BYPOSITION);
        // Both sides lose their mnemonics, so "Open" finds "&Open". Where several entries match,
        // the first position wins.
        if (text == step || base::without_mnemonics(text) == base::without_mnemonics(step))
            return i;
    }
    return -1;
}

class User {
public:
    explicit User(const std::vector<Step>& steps)
        : m_steps(steps)
    {
    }

    void run()
    {
        // The steps build on each other, so the first one that fails ends the script. The closing
        // step still runs after a failure, because otherwise the operation could stay in its modal
        // loop and the join in run_with_user would not return.
        for (std::size_t i = 0; i < m_steps.size(); ++i) {
            trace("step " + std::to_string(i + 1) + ": " + describe(m_steps[i]) + "; " + describe_screen());
            if (!perform(m_steps[i])) {
                m_problems.push_back("step " + std::to_string(i + 1) + " (" + describe(m_steps[i]) + ") could not be performed; "
                    + describe_screen());
                break;
            }
        }
        close_what_is_left();
    }

    // Called from the test's thread while run may still be polling, hence the atomic flag.
    void operation_returned() { m_operation_done = true; }
    // The vector has no lock: read it only after the helper thread has been joined.
    const std::vector<std::string>& problems() const { return m_problems; }

private:
    static std::string describe(const Step& step)
    {
        return std::visit(
            [](const auto& s) -> std::string {
                // The branch is chosen at compile time, so base::describe is not instantiated for
                // Look and needs no overload for it.
                if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Look>)
                    return "look";
                else
                    return base::describe(s);
            },
            step);
    }

    // What is open, for a failure message.
    static std::string describe_screen()
    {
        std::string text = std::to_string(menu_windows().size()) + " menus open; dialogs:";
        for (HWND dialog : visible_windows("#32770")) {
            char caption[128] = {};
            ::GetWindowTextA(dialog, caption, sizeof caption);
            HWND owner = ::GetWindow(dialog, GW_OWNER);
            char owner_class[32] = {};
            if (owner)
                ::GetClassNameA(owner, owner_class, sizeof owner_class);
            text += std::string(" \"") + caption + "\" (owner class \"" + owner_class + "\")";
        }
        return text;
    }

    bool wait_for_menu()
    {
        return wait_until([] { return !menu_windows().empty(); });
    }
    bool wait_for_dialog()
    {
        return wait_until([] { return top_dialog() != nullptr; });
    }

    bool perform(const Step& step)
    {
        // The step's type picks the act overload. A new kind of step does not compile until it has
        // one here.
        return std::visit([this](const auto& s) { return act(s); }, step);
    }

    bool act(const PickPath& pick)
    {
        if (!wait_for_menu())
            return false;
        // Each level waits for its own menu window. With the path "File", "#2", level 0 needs one
        // open menu and clicks File; level 1 needs two, which is the sign that the submenu has
        // opened, and clicks its third entry.
        for (std::size_t level = 0; level < pick.path.size(); ++level) {
            if (!wait_until([&] { return menu_windows().size() > level; }, 3000))
                return false;
            HWND window = menu_windows()[level];
            // The menu window belongs to the test's thread; the message is answered from inside
            // that thread's modal loop, so this call returns only while the loop is running.
            auto menu = reinterpret_cast<HMENU>(::SendMessageA(window, kMenuGetHandle, 0, 0));
            int item = find_item(menu, pick.path[level]);
            // With a null window, GetMenuItemRect finds the pop-up that shows the menu and gives
            // screen coordinates, which is what the click needs.
            RECT r {};
            if (item < 0 || !::GetMenuItemRect(nullptr, menu, static_cast<UINT>(item), &r))
                return false;
            // The final click closes the whole cascade, so the rectangles must be stored before
            // it. The step succeeds only when all menus have gone within three seconds.
            const bool last = level + 1 == pick.path.size();
            if (last)
                remember_menus();
            click_rect_centre(r);
            if (last)
                return wait_until([] { return menu_windows().empty(); }, 3000);
        }
        return true;
    }

    bool act(const Dismiss&)
    {
        if (!wait_for_menu())
            return false;
        remember_menus();
        // Escape closes one level of a cascade at a time, so the key is repeated until no menu is
        // left, six times at most.
        for (int i = 0; i < 6 && !menu_windows().empty(); ++i)
            tap_key(VK_ESCAPE);
        return wait_until([] { return menu_windows().empty(); }, 2000);
    }

    bool act(const ClickPoint& click)
    {
        // No waiting here: a click at a point is valid with no menu open, and then the rectangles
        // stored earlier stay as they are.
        if (!menu_windows().empty())
            remember_menus();
        click_at(click.x, click.y, click.button);
        return true;
    }

    // The user rests after the move until its effects have shown: the platform opens a
    // submenu some time after the pointer reached its parent (the trace prints when).
    bool act(const MovePointer& move)
    {
        if (!wait_until([] { return top_dialog() != nullptr || !menu_windows().empty(); }))
            return false;
        // Count and time are taken before the move, so that a submenu opening at once is still
        // seen as a change.
        const std::size_t before = menu_windows().size();
        const DWORD start = ::GetTickCount();
        move_pointer(move.x, move.y);
        for (DWORD waited = 0; waited < kPointerRest; waited = ::GetTickCount() - start) {
            if (menu_windows().size() != before) {
                trace("the open menus went from " + std::to_string(before) + " to " + std::to_string(menu_windows().size()) + " after "
                    + std::to_string(waited) + " ms");
                break;
            }
            ::Sleep(5);
        }
        // Completes the rest to kPointerRest in full, whether or not a menu changed. A submenu
        // seen after 250 ms leaves 150 ms to wait. The minimum keeps the unsigned subtraction from
        // wrapping when the clock has already passed the limit: 405 ms counts as 400 and leaves 0.
        settle(static_cast<int>(kPointerRest - std::min<DWORD>(kPointerRest, ::GetTickCount() - start)));
        return true;
    }

    bool act(const Wait& wait)
    {
        settle(wait.milliseconds);
        return true;
    }

    bool act(const TypeText& type)
    {
        if (!wait_for_dialog())
            return false;
        type_text(type.text);
        return true;
    }

    bool act(const Key& key)
    {
        if (!wait_until([] { return top_dialog() != nullptr || !menu_windows().empty(); }))
            return false;
        // The key may close the menus, as Enter or Escape does, so they are stored while they can
        // still be measured.
        if (!menu_windows().empty())
            remember_menus();
        // A stroke that press_key cannot send fails the step, though only after the pause.
        bool known = press_key(key.stroke);
        settle();
        return known;
    }

    bool act(const ClickControl& click)
    {
        if (!wait_for_dialog())
            return false;
        HWND dialog = top_dialog();
        std::string name = click.text_or_id;
        int line = -1;
        // A list box line follows the control's name: "101#2" means the third line of control 101.
        // Without "#", line stays -1 and the whole control is the target.
        if (auto hash = name.find('#'); hash != std::string::npos) {
            line = std::atoi(name.c_str() + hash + 1);
            name = name.substr(0, hash);
        }
        HWND control = nullptr;
        char* end = nullptr;
        long id = std::strtol(name.c_str(), &end, 10);
        // The name is an id only if strtol consumed all of it: "12" is looked up by id, while "12
        // pt" is compared with the captions of the dialog's direct children.
        if (!name.empty() && *end == 0) {
            control = ::GetDlgItem(dialog, static_cast<int>(id));
        } else {
            for (HWND child = ::GetWindow(dialog, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
                char text[128] = {};
                ::GetWindowTextA(child, text, sizeof text);
                if (text == name || base::without_mnemonics(text) == base::without_mnemonics(name)) {
                    control = child;
                    break;
                }
            }
        }
        if (control == nullptr)
            return false;
        RECT r {};
        if (line >= 0) {
            // The item's rectangle comes in the list box's client coordinates, and -1 means there
            // is no such line. The mapping treats the rectangle as two points and turns both into
            // screen coordinates.
            if (::SendMessageA(control, LB_GETITEMRECT, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(&r)) == -1)
                return false;
            ::MapWindowPoints(control, nullptr, reinterpret_cast<POINT*>(&r), 2);
        } else {
            ::GetWindowRect(control, &r);
        }
        return click_rect_centre(r);
    }

    bool act(const AnswerMessageBox& answer)
    {
        // Looks for a dialog owned by another dialog, so a message box whose owner is an ordinary
        // window does not satisfy this step.
        if (!wait_until([] { return owned_dialog() != nullptr; }))
            return false;
        settle();
        HWND box = owned_dialog();
        MessageBoxSeen seen;
        char text[512] = {};
        ::GetWindowTextA(box, text, sizeof text);
        seen.caption = text;
        // The message is the longest text of the box's static controls.
        for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
            char class_name[32] = {};
            ::GetClassNameA(child, class_name, sizeof class_name);
            // The buffer is shared by all children; clearing it keeps the previous child's text
            // from being counted again if the next read fails.
            text[0] = 0;
            ::GetWindowTextA(child, text, sizeof text);
            if (lstrcmpiA(class_name, "Static") == 0 && std::strlen(text) > seen.text.size())
                seen.text = text;
        }
        {
            // Stored before the box is answered, since its texts go with the window. The entry
            // remains even if the box then fails to close.
            std::lock_guard<std::mutex> guard(s_lock);
            s_boxes.push_back(seen);
        }
        // The box takes input once it is the foreground window. OK and Cancel are answered
        // by their keys (the default button, Escape), any other button by a click.
        wait_until([box] { return ::GetForegroundWindow() == box; }, 1000);
        // A destroyed window and a hidden one both count as closed.
        auto closed = [box] { return !::IsWindow(box) || !::IsWindowVisible(box); };
        // Input can arrive before the box is ready for it, so the answer is given up to three
        // times, each followed by up to a second of waiting. The test before each attempt keeps a
        // further key from reaching the dialog underneath once the box is gone.
        for (int attempt = 0; attempt < 3 && !closed(); ++attempt) {
            if (answer.result == win16::IDOK) {
                tap_key(VK_RETURN);
            } else if (answer.result == win16::IDCANCEL) {
                tap_key(VK_ESCAPE);
            } else {
                HWND button = ::GetDlgItem(box, answer.result);
                RECT r {};
                if (button == nullptr || !::GetWindowRect(button, &r))
                    return false;
                click_rect_centre(r);
            }
            wait_until(closed, 1000);
        }
        return closed();
    }

    // The sim looks from inside a modal loop: wait for a menu or a dialog to be up.
    bool act(const Look& look)
    {
        if (!wait_until([] { return top_dialog() != nullptr || !menu_windows().empty(); }))
            return false;
        settle(150);
        // The callback runs on the helper thread while the test's thread is inside its modal loop.
        // It may call the query functions here, but code that must run on the window's own thread
        // does not belong in it.
        if (look.callback)
            look.callback();
        return true;
    }

    // The script has run out: give the operation a moment to return, then close whatever
    // modal loop still waits, as the sim does with an empty script.
    void close_what_is_left()
    {
        // Returning in time is the normal end and reports nothing. Otherwise the problem is
        // recorded first, then the closing begins.
        if (wait_until([this] { return m_operation_done.load(); }, 2000))
            return;
        m_problems.push_back("the input script is empty, but a modal loop still waits");
        // Bounded at 40 rounds of 150 ms, about six seconds. Menus go first, one level a round; a
        // dialog is cancelled only when no menu is open. The topmost dialog is taken, so a message
        // box goes before its owner. The command is posted, not sent, so that this thread does not
        // block on the dialog's handling of it.
        for (int round = 0; round < 40 && !m_operation_done; ++round) {
            if (!menu_windows().empty()) {
                tap_key(VK_ESCAPE);
            } else if (HWND dialog = top_dialog()) {
                ::PostMessageA(dialog, win16::WM_COMMAND, win16::IDCANCEL, 0);
            }
            settle(150);
        }
    }

    std::vector<Step> m_steps;
    std::vector<std::string> m_problems;
    std::atomic<bool> m_operation_done { false };
};

} // namespace

void start_test()
{
    std::lock_guard<std::mutex> guard(s_lock);
    s_last_menus.clear();
    s_boxes.clear();
}

std::vector<std::string> run_with_user(const std::vector<Step>& steps, const std::function<void()>& operation)
{
    // Must be set before the helper thread starts, because its clicks read it without a lock.
    s_ui_thread = ::GetCurrentThreadId();
    // The pointer starts in the top-right corner, where no case opens a menu: a menu that
    // opened under it could take the pointer's position for a move.
    move_pointer(::GetSystemMetrics(win16::SM_CXSCREEN) - 1, 0);
    settle(30);
    User user(steps);
    std::thread thread([&user] { user.run(); });
    operation();
    // The order matters: the flag lets close_what_is_left finish, the join waits for that, and
    // only then can the problems be read without a race.
    user.operation_returned();
    thread.join();
    return user.problems();
}

std::vector<win16::RECT> open_menus() { return current_menu_rects(); }

std::vector<int> open_menu_highlights()
{
    std::vector<int> highlights;
    for (HWND window : menu_windows()) {
        auto menu = reinterpret_cast<HMENU>(::SendMessageA(window, kMenuGetHandle, 0, 0));
        // One value for each open menu, -1 where nothing is highlighted. With the first entry of
        // the top menu highlighted and a submenu just opened, the result is 0, -1.
        int highlighted = -1;
        const int count = ::GetMenuItemCount(menu);
        for (int i = 0; i < count && highlighted < 0; ++i) {
            if (::GetMenuState(menu, static_cast<UINT>(i), win16::MF_BYPOSITION) & MF_HILITE)
                highlighted = i;
        }
        highlights.push_back(highlighted);
    }
    return highlights;
}

std::vector<win16::RECT> last_menus()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_last_menus;
}

bool menu_open() { return !menu_windows().empty(); }

win16::HWND open_dialog()
{
    HWND box = owned_dialog();
    HWND dialog = top_dialog();
    // While a message box is on top, its owner is returned, so the caller gets the dialog beneath
    // it. With no dialog open the result wraps a null handle.
    if (box != nullptr && dialog == box)
        dialog = ::GetWindow(box, GW_OWNER);
    return win32::api(dialog);
}

std::optional<MessageBoxLayout> open_message_box()
{
    if (!wait_until([] { return owned_dialog() != nullptr; }, 2000))
        return std::nullopt;
    settle(150);
    HWND box = owned_dialog();
    MessageBoxLayout layout;
    RECT window {};
    RECT client {};
    POINT origin {};
    if (box == nullptr || !::GetWindowRect(box, &window) || !::GetClientRect(box, &client) || !::ClientToScreen(box, &origin))
        return std::nullopt;
    layout.window = api_rect(window);
    // Formats one part as position and size, for example "client: 3,22 200 x 90".
    auto line = [](const std::string& part, long x, long y, long width, long height) {
        return part + ": " + std::to_string(x) + "," + std::to_string(y) + " " + std::to_string(width) + " x " + std::to_string(height);
    };
    // The client area is placed relative to the window's corner, but the children below relative
    // to the client area's corner. Neither depends on where the box stands on the screen, so
    // layouts can be compared between runs.
    layout.parts.push_back(line("client", origin.x - window.left, origin.y - window.top, client.right, client.bottom));
    for (HWND child = ::GetWindow(box, GW_CHILD); child; child = ::GetWindow(child, GW_HWNDNEXT)) {
        if (!::IsWindowVisible(child))
            continue;
        char class_name[32] = {};
        ::GetClassNameA(child, class_name, sizeof class_name);
        RECT r {};
        ::GetWindowRect(child, &r);
        layout.parts.push_back(line(std::string(class_name) + " " + std::to_string(::GetDlgCtrlID(child)), r.left - origin.x,
            r.top - origin.y, r.right - r.left, r.bottom - r.top));
    }
    return layout;
}

int focused_control_id()
{
    GUITHREADINFO info {};
    info.cbSize = sizeof info;
    // GetFocus would answer for the calling thread only; this works from the helper thread too. 0
    // means that nothing has the focus.
    if (!::GetGUIThreadInfo(s_ui_thread, &info) || info.hwndFocus == nullptr)
        return 0;
    return ::GetDlgCtrlID(info.hwndFocus);
}

std::vector<MessageBoxSeen> message_boxes()
{
    std::lock_guard<std::mutex> guard(s_lock);
    return s_boxes;
}

namespace {

// The pixels of a DC's rectangle, copied through a top-down 32-bit DIB section.
Pixels copy_pixels(HDC source, int left, int top, int width, int height)
{
    Pixels pixels;
    pixels.width = width;
    pixels.height = height;
    BITMAPINFO info {};
    info.bmiHeader.biSize = sizeof info.bmiHeader;
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height; // top row first
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    void* bits = nullptr;
    HBITMAP section = ::CreateDIBSection(source, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
    HDC memory = ::CreateCompatibleDC(source);
    // The section must be deselected before it is deleted, and its bits go with it, which is why
    // the pixels are copied out before the cleanup.
    HGDIOBJ old = ::SelectObject(memory, section);
    ::BitBlt(memory, 0, 0, width, height, source, left, top, win16::SRCCOPY);
    ::GdiFlush();
    // GDI may batch the copy, so the flush must come before this first read of the bits. At 32
    // bits a pixel the rows have no padding, and one index can run through the whole image.
    const auto* bgra = static_cast<const std::uint32_t*>(bits);
    pixels.colors.resize(static_cast<std::size_t>(width) * height);
    for (std::size_t i = 0; i < pixels.colors.size(); ++i) {
        std::uint32_t v = bgra[i];
        // Swaps red and blue and drops the top byte, to give COLORREF order: 0x00112233 becomes
        // 0x00332211.
        pixels.colors[i] = ((v >> 16) & 0xFF) | (v & 0xFF00) | ((v & 0xFF) << 16);
    }
    ::SelectObject(memory, old);
    ::DeleteDC(memory);
    ::DeleteObject(section);
    return pixels;
}

std::string capture_folder()
{
    const char* folder = std::getenv("TARVIK_CAPTURE_DIR");
    return folder ? folder : TARVIK_CAPTURE_DIR;
}

} // namespace

std::optional<Pixels> client_pixels(win16::HWND hwnd)
{
    HWND window = win32::sys(hwnd);
    RECT client {};
    // A client rectangle starts at 0,0, so right and bottom are its width and height. An empty
    // one, as of a minimized window, has no pixels to copy.
    if (!::GetClientRect(window, &client) || client.right <= 0 || client.bottom <= 0)
        return std::nullopt;
    HDC dc = ::GetDC(window);
    Pixels pixels = copy_pixels(dc, 0, 0, client.right, client.bottom);
    ::ReleaseDC(window, dc);
    return pixels;
}

std::optional<Pixels> screen_pixels()
{
    const int width = ::GetSystemMetrics(win16::SM_CXSCREEN);
    const int height = ::GetSystemMetrics(win16::SM_CYSCREEN);
    if (width <= 0 || height <= 0)
        return std::nullopt;
    HDC dc = ::GetDC(nullptr);
    Pixels pixels = copy_pixels(dc, 0, 0, width, height);
    ::ReleaseDC(nullptr, dc);
    return pixels;
}

std::string save_capture(const Pixels& pixels, const std::string& name, std::string* error)
{
    const std::string folder = capture_folder();
    ::CreateDirectoryA(folder.c_str(), nullptr);
    // The backend's name is part of the file name, so captures from different backends can share a
    // folder: "menu" becomes win32_menu.png. An empty result means that writing failed.
    const std::string path = folder + "/" + backend_name() + "_" + name + ".png";
    if (!wine_tests::write_png_file(path, pixels.width, pixels.height, pixels.colors, error))
        return {};
    // Difference images are the sim's; only the screens themselves are recorded.
    if (std::getenv("TARVIK_RECORD_PLATFORM") != nullptr && name.find("_difference") == std::string::npos
        && !wine_tests::write_png_file(platform_capture_path(name), pixels.width, pixels.height, pixels.colors, error))
        return {};
    return path;
}

std::string platform_capture_path(const std::string& name)
{
    return std::string(TARVIK_SOURCE_DIR) + "/tests/conformance/platform/screen_" + name + ".png";
}

std::optional<Pixels> platform_capture(const std::string&, std::string* error)
{
    *error = "this is the platform";
    return std::nullopt;
}

std::uint32_t system_color(int index) { return ::GetSysColor(index); }

const char* backend_name() { return "win32"; }

} // namespace conformance
