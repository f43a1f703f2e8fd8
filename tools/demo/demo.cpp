// The demo host program on Win32: the Tarvik control of a form file on a real window.
//   tarvik_demo [form.frm]                       (default demo.frm, made from the example)
//   tarvik_demo form.frm --show popup|design --signal PATH    (self-driving, for screenshots)
//   tarvik_demo form.frm --show pick     (picks File > New, prints the window's report)
// A left or right click in the window opens the control's pop-up menu at the pointer, with
// the alignment, mouse button and click region the form gives it; a pick shows Click's
// MenuIndex and MenuCommand in the window. "Menu..." opens the design window; its OK stores
// the menu, and "Save" writes the form file.
#include <cstdio>
#include <cstring>
#include <string>

#include "host/program.h"
#include "tools/demo/automation.h"

namespace demo {
namespace {

constexpr int kMenuButton = 100;
constexpr int kSaveButton = 101;
constexpr int kTwipsPerInch = 1440;

struct Demo {
    host::Host host { host::Environment::design };
    std::string path; // the form file
    host::Form* design = nullptr; // the form as loaded: the window, the editor, Save
    host::Control design_control;
    host::Form* running = nullptr; // a run-mode copy, whose control shows the menu
    host::Control running_control;
    HWND window = nullptr; // the design form's window, which the demo uses as its own
    HWND menu_button = nullptr;
    HWND save_button = nullptr;
    HWND status = nullptr;
    WNDPROC form_procedure = nullptr; // the window's own procedure, called for the rest
};

Demo* s_demo = nullptr;

void set_status(const std::string& text) { ::SetWindowTextA(s_demo->status, text.c_str()); }

// The control's menu as it is now in the design form, in a fresh run-mode copy; its window
// stays hidden, the demo window stands for it.
bool start_run()
{
    Demo& d = *s_demo;
    if (d.running)
        d.host.end_run(*d.running);
    d.running = nullptr;
    auto running = d.host.run(*d.design);
    if (!running.ok()) {
        set_status("cannot run the form: " + running.error());
        return false;
    }
    d.running = running.value();
    ::ShowWindow(win32::sys(d.running->hwnd()), win16::SW_HIDE);
    auto control = d.running->control(d.design_control.name());
    if (!control)
        return false;
    d.running_control = *control;
    d.running->on_event(d.running_control, "Click", [](host::Control, const std::vector<host::Value>& params) {
        if (params.size() == 2)
            set_status("Click: MenuIndex = " + host::describe(params[0]) + ", MenuCommand = " + host::describe(params[1]));
    });
    return true;
}

// Opens the pop-up with its top-left (or centre, or right) at the screen point.
void open_menu_at(POINT screen)
{
    Demo& d = *s_demo;
    HDC dc = ::GetDC(nullptr);
    const int dpi_x = ::GetDeviceCaps(dc, win16::LOGPIXELSX);
    const int dpi_y = ::GetDeviceCaps(dc, win16::LOGPIXELSY);
    ::ReleaseDC(nullptr, dc);
    const struct {
        const char* name;
        std::int32_t value;
    } placement[] = {
        { "MenuHWnd", 0 },
        { "MenuX", static_cast<std::int32_t>(screen.x * kTwipsPerInch / dpi_x) },
        { "MenuY", static_cast<std::int32_t>(screen.y * kTwipsPerInch / dpi_y) },
    };
    for (const auto& [name, value] : placement) {
        if (host::Status status = host::set_property(d.running_control, name, value); !status) {
            set_status(std::string("the menu cannot be placed: ") + status.message);
            return;
        }
    }
    set_status("(menu open)");
    if (host::Status status = host::set_property(d.running_control, "Action", 1); !status) {
        set_status("the menu did not open: " + status.message);
        return;
    }
    char text[128] = {};
    ::GetWindowTextA(d.status, text, sizeof text);
    if (std::strcmp(text, "(menu open)") == 0)
        set_status("no entry picked");
}

void open_designer()
{
    Demo& d = *s_demo;
    host::Status status = host::open_editor(d.design_control, "Menu");
    if (!status.ok()) {
        set_status("the design window did not open: " + status.message);
        return;
    }
    if (d.design->changed() && start_run())
        set_status("menu changed; Save writes it to " + d.path);
}

void save()
{
    Demo& d = *s_demo;
    host::Status status = d.design->save(d.path);
    set_status(status.ok() ? "saved " + d.path : "not saved: " + status.message);
}

LRESULT CALLBACK demo_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    switch (message) {
    case win16::WM_LBUTTONUP:
    case win16::WM_RBUTTONUP: {
        POINT point { static_cast<short>(lparam & 0xFFFF), static_cast<short>((lparam >> 16) & 0xFFFF) };
        ::ClientToScreen(hwnd, &point);
        open_menu_at(point);
        return 0;
    }
    case win16::WM_COMMAND:
        if ((wparam & 0xFFFF) == kMenuButton)
            open_designer();
        else if ((wparam & 0xFFFF) == kSaveButton)
            save();
        return 0;
    case win16::WM_CLOSE:
        ::PostQuitMessage(0);
        return 0;
    case 0x0014: { // WM_ERASEBKGND: the form's class paints no background of its own
        RECT client {};
        ::GetClientRect(hwnd, &client);
        ::FillRect(reinterpret_cast<HDC>(wparam), &client, ::GetSysColorBrush(COLOR_BTNFACE));
        return 1;
    }
    case 0x0138: // WM_CTLCOLORSTATIC: the texts stand on the window's face
        ::SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
        return reinterpret_cast<LRESULT>(::GetSysColorBrush(COLOR_BTNFACE));
    default:
        return ::CallWindowProcA(s_demo->form_procedure, hwnd, message, wparam, lparam);
    }
}

HWND child(const char* class_name, const char* text, DWORD style, int x, int y, int width, int height, int id)
{
    return ::CreateWindowExA(0, class_name, text, win16::WS_CHILD | win16::WS_VISIBLE | style, x, y, width, height,
        s_demo->window, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
}

// The example form beside the demo, when no file is named and there is none yet.
bool copy_file(const std::string& from, const std::string& to)
{
    FILE* in = std::fopen(from.c_str(), "rb");
    if (!in)
        return false;
    FILE* out = std::fopen(to.c_str(), "wb");
    bool ok = out != nullptr;
    char buffer[4096];
    for (size_t n; ok && (n = std::fread(buffer, 1, sizeof buffer, in)) > 0;)
        ok = std::fwrite(buffer, 1, n, out) == n;
    std::fclose(in);
    if (out)
        ok = std::fclose(out) == 0 && ok;
    return ok;
}

int run(int argc, char** argv)
{
    Demo d;
    s_demo = &d;
    d.path = "demo.frm";
    Automation automation;
    bool automated = false;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--show" && i + 1 < argc) {
            automated = true;
            const std::string view = argv[++i];
            automation.show = view == "design" ? Show::design : view == "pick" ? Show::pick
                                                                               : Show::popup;
        } else if (argument == "--signal" && i + 1 < argc) {
            automation.signal = argv[++i];
        } else {
            d.path = argument;
        }
    }
    if (d.path == "demo.frm") {
        // The form names its binary file, file_menu.frx, which goes beside it unrenamed.
        if (FILE* existing = std::fopen(d.path.c_str(), "rb"))
            std::fclose(existing);
        else if (!copy_file(TARVIK_EXAMPLE_FORM ".frm", "demo.frm") || !copy_file(TARVIK_EXAMPLE_FORM ".frx", "file_menu.frx"))
            std::fprintf(stderr, "tarvik_demo: cannot copy the example form %s.frm\n", TARVIK_EXAMPLE_FORM);
    }

    host::Status loaded = d.host.load_module("tarvik.dll");
    if (!loaded.ok()) {
        std::fprintf(stderr, "tarvik_demo: %s\n", loaded.message.c_str());
        return 1;
    }
    auto form = d.host.load_form(d.path, host::Mode::design);
    if (!form.ok()) {
        std::fprintf(stderr, "tarvik_demo: %s\n", form.error().c_str());
        return 1;
    }
    d.design = form.value();
    for (const host::Control& control : d.design->controls()) {
        if (control.class_name() == "Tarvik") {
            d.design_control = control;
            break;
        }
    }
    if (d.design_control.hctl() == 0) {
        std::fprintf(stderr, "tarvik_demo: %s has no Tarvik control\n", d.path.c_str());
        return 1;
    }

    d.window = win32::sys(d.design->hwnd());
    const std::string file_name = d.path.substr(d.path.find_last_of("/\\") + 1);
    ::SetWindowTextA(d.window, ("Tarvik demo - " + file_name).c_str());
    ::MoveWindow(d.window, 40, 30, 440, 300, 1);
    child("STATIC", "Click anywhere in this window to open the menu.", 0, 70, 20, 340, 18, -1);
    d.menu_button = child("BUTTON", "&Menu...", win16::WS_TABSTOP, 70, 200, 90, 26, kMenuButton);
    d.save_button = child("BUTTON", "&Save", win16::WS_TABSTOP, 170, 200, 90, 26, kSaveButton);
    d.status = child("STATIC", "", 0, 70, 236, 340, 18, -1);
    d.form_procedure = reinterpret_cast<WNDPROC>(
        ::SetWindowLongPtrA(d.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(demo_procedure)));
    ::InvalidateRect(d.window, nullptr, 1);
    if (!start_run())
        return 1;
    set_status("menu of " + d.design_control.name() + " from " + d.path);
    ::SetForegroundWindow(d.window);

    if (automated) {
        automation.window = d.window;
        automation.menu_button = d.menu_button;
        automation.status = d.status;
        start_automation(automation);
    }
    MSG msg {};
    while (::GetMessageA(&msg, nullptr, 0, 0) > 0) {
        ::TranslateMessage(&msg);
        ::DispatchMessageA(&msg);
    }
    ::SetWindowLongPtrA(d.window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(d.form_procedure));
    if (d.running)
        d.host.end_run(*d.running);
    s_demo = nullptr;
    return 0;
}

} // namespace
} // namespace demo

int main(int argc, char** argv) { return demo::run(argc, argv); }
