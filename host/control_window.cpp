// The windows of control instances and of forms.
//
// Each model gets a window class of the host's; every instance gets a child window of its
// form's window, whose procedure hands every message to the model's control procedure with
// the instance's HCTL. VBDefControlProc is the host's default processing of a message the
// control passes on: standard and data properties, and the window system's default.
#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "base/open_map.h"
#include "host/active_form.h"
#include "host/api/control_api.h"
#include "host/control_window.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/property_engine.h"
#include "host/twips.h"
#include "platform/api/window.h"

namespace host {

namespace {

constexpr const char* form_class_name = "HostForm";

// The host's own messages (VBM_*) and notifications (VBN_*) lie in this range; the window
// system never sees them.
constexpr std::uint16_t first_host_message = 0x1000;
constexpr std::uint16_t end_of_host_messages = 0x3000;

constexpr bool is_host_message(std::uint16_t msg) { return msg >= first_host_message && msg < end_of_host_messages; }

struct ClassUse {
    win16::HINSTANCE instance = nullptr;
    win16::ATOM atom = 0;
    int count = 0;
};

std::map<std::string, ClassUse> s_control_classes; // window class name -> registrations
int s_form_class_users = 0;
// Window -> its instance. The bare windows of the class are in no entry: looking one up
// costs about a probe, and adding a control's window no block. An entry goes when its window
// does (WM_NCDESTROY), and an instance goes only after its window, so an entry's instance is
// alive: a message reaches it without asking the instance table.
base::OpenMap<win16::HWND, Instance*> s_window_controls;
// The instance whose window CreateWindow is making, and that window once its first message
// named it: it joins s_window_controls when CreateWindow answers. The records of windows
// being made inside one another's messages form a chain, innermost first. An instance goes
// only after its window, and a window going clears itself from every record of the chain, so
// while a record names a window its instance is alive: messages during creation reach the
// instance without a lookup.
struct Creating {
    Instance* instance = nullptr;
    win16::HWND hwnd = nullptr; // null again once that window is destroyed
    bool named = false;
    Creating* outer = nullptr;
    // The instance's control procedure and handle, read once for all the creation messages.
    PCTLPROC procedure = nullptr;
    HCTL hctl = 0;
};
Creating* s_creating = nullptr;

// The window that CreateWindow is making has had its first message.
Instance* name_creating(win16::HWND hwnd)
{
    s_creating->hwnd = hwnd;
    s_creating->named = true;
    s_creating->instance->hwnd = hwnd;
    return s_creating->instance;
}

// The instance of a control's window, null for the bare windows of the class (the
// procedure has served the window being made, but for its last message).
Instance* instance_of_window(win16::HWND hwnd)
{
    if (s_creating && hwnd && s_creating->hwnd == hwnd)
        return s_creating->instance;
    if (Instance* instance = s_window_controls.find(hwnd))
        return instance;
    // The first messages arrive while CreateWindow runs, before it has answered.
    if (s_creating && !s_creating->named)
        return name_creating(hwnd);
    return nullptr;
}

// A window's last message: the control (if any) sees it, and the window is forgotten, after
// the control's message and before a bare window's default processing.
[[gnu::noinline]] win16::LRESULT last_message(Instance* instance, win16::HWND hwnd, win16::UINT msg, win16::WPARAM wparam, win16::LPARAM lparam)
{
    if (!instance) {
        forget_control_window(hwnd);
        return win16::DefWindowProc(hwnd, msg, wparam, lparam);
    }
    win16::LRESULT answer = instance->model->model->pctlproc(instance->hctl, hwnd, msg, wparam, lparam);
    forget_control_window(hwnd);
    return answer;
}

// A message while a window is being made, but for the made window's own after its first.
[[gnu::noinline]] win16::LRESULT other_message_while_creating(win16::HWND hwnd, win16::UINT msg, win16::WPARAM wparam, win16::LPARAM lparam)
{
    Instance* instance = instance_of_window(hwnd);
    if (msg == win16::WM_NCDESTROY)
        return last_message(instance, hwnd, msg, wparam, lparam);
    if (!instance)
        return win16::DefWindowProc(hwnd, msg, wparam, lparam);
    return instance->model->model->pctlproc(instance->hctl, hwnd, msg, wparam, lparam);
}

// Every message is passed on with a jump: nothing is left to do after it. The window being
// made has its messages (all but its last) go to its control from its record, its first
// (WM_CREATE, which comes to a window only while it is made, so to no known one) naming it
// without a lookup; while no window is being made, a message is the bare windows' or a made
// control's.
win16::LRESULT control_window_proc(win16::HWND hwnd, win16::UINT msg, win16::WPARAM wparam, win16::LPARAM lparam)
{
    if (Creating* creating = s_creating) {
        if (hwnd && msg != win16::WM_NCDESTROY) {
            if (creating->hwnd == hwnd)
                return creating->procedure(creating->hctl, hwnd, msg, wparam, lparam);
            if (msg == win16::WM_CREATE && !creating->named) {
                name_creating(hwnd);
                return creating->procedure(creating->hctl, hwnd, msg, wparam, lparam);
            }
        }
        return other_message_while_creating(hwnd, msg, wparam, lparam);
    }
    if (msg == win16::WM_NCDESTROY) [[unlikely]]
        return last_message(s_window_controls.find(hwnd), hwnd, msg, wparam, lparam);
    if (Instance* instance = s_window_controls.find(hwnd))
        return instance->model->model->pctlproc(instance->hctl, hwnd, msg, wparam, lparam);
    return win16::DefWindowProc(hwnd, msg, wparam, lparam);
}

win16::LRESULT form_window_proc(win16::HWND hwnd, win16::UINT msg, win16::WPARAM wparam, win16::LPARAM lparam)
{
    return win16::DefWindowProc(hwnd, msg, wparam, lparam);
}

// The default processing of the host's own messages and notifications.
[[gnu::noinline]] win16::LONG default_host_message(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    static_assert(is_host_message(VBM_GETPROPERTY) && is_host_message(VBM_SETPROPERTY) && is_host_message(VBM_SAVEPROPERTY) && is_host_message(VBM_LOADPROPERTY)
            && is_host_message(VBM_GETPROPERTYHSZ) && is_host_message(VBN_COMMAND) && is_host_message(VBM_QUERYPROPEDITOR) && is_host_message(VBM_INITPROPPOPUP),
        "a message with a default of its own must be a host message");
    switch (msg) {
    case VBM_GETPROPERTY: {
        Instance* instance = find_instance(hctl);
        return instance ? default_get_property(*instance, wparam, lparam) : ERR_NO_SUCH_CONTROL;
    }
    case VBM_SETPROPERTY: {
        Instance* instance = find_instance(hctl);
        return instance ? default_set_property(*instance, wparam, lparam) : ERR_NO_SUCH_CONTROL;
    }
    case VBM_SAVEPROPERTY:
    case VBM_LOADPROPERTY:
    case VBM_GETPROPERTYHSZ:
    case VBN_COMMAND:
        return 0; // the host keeps data properties itself; nothing more to do
    case VBM_QUERYPROPEDITOR:
    case VBM_INITPROPPOPUP:
        return -1; // no editor
    default:
        return 0; // other host messages and notifications: nothing to do by default
    }
}

// A model flagged MODEL_fInvisAtRun still gets a visible window in design mode, where the user has
// to be able to select it.
bool visible_in_mode(const Instance& instance)
{
    if (instance.form->mode() == Mode::design)
        return true;
    return (instance.model->model->fl & MODEL_fInvisAtRun) == 0;
}

// At the instance's place, in pixels by `scale`.
win16::HWND create_control_window(Instance& instance, PlaceScale& scale)
{
    const MODEL& model = *instance.model->model;
    win16::DWORD style = win16::WS_CHILD | model.flWndStyle;
    if (visible_in_mode(instance))
        style |= win16::WS_VISIBLE;
    Creating creating { &instance, nullptr, false, s_creating, model.pctlproc, instance.hctl };
    s_creating = &creating;
    win16::HWND hwnd = win16::CreateWindow(win16::MAKEINTRESOURCE(instance.model->window_atom), "", style,
        scale.left(instance.left), scale.top(instance.top), scale.width(instance.width), scale.height(instance.height),
        instance.form->hwnd(), nullptr, instance.model->instance, nullptr);
    s_creating = creating.outer;
    if (hwnd) {
        s_window_controls.insert(hwnd, &instance);
        instance.hwnd = hwnd;
    }
    return hwnd;
}

} // namespace

Status register_control_window_class(Host::ModelEntry& entry)
{
    char suffix[32];
    std::snprintf(suffix, sizeof suffix, ".%llX", static_cast<unsigned long long>(reinterpret_cast<std::uintptr_t>(entry.instance)));
    entry.window_class = "HostControl." + entry.class_name + suffix;
    ClassUse& use = s_control_classes[entry.window_class];
    if (use.count == 0) {
        win16::WNDCLASS wc {};
        wc.style = entry.model->fsClassStyle;
        wc.lpfnWndProc = control_window_proc;
        wc.hInstance = entry.instance;
        wc.lpszClassName = entry.window_class.c_str();
        use.atom = win16::RegisterClass(&wc);
        if (!use.atom) {
            s_control_classes.erase(entry.window_class);
            return Status::failure(ERR_LOAD, "model '" + entry.class_name + "': window class " + entry.window_class + " could not be registered");
        }
        use.instance = entry.instance;
    }
    entry.window_atom = use.atom;
    ++use.count;
    return Status::success();
}

// Counterpart of register_control_window_class. With two registrations the first call lowers the
// count from 2 to 1 and keeps the class; the second reaches 0 and unregisters it. A name without a
// record is ignored.
void unregister_control_window_class(const Host::ModelEntry& entry)
{
    auto found = s_control_classes.find(entry.window_class);
    if (found == s_control_classes.end())
        return;
    if (--found->second.count == 0) {
        win16::UnregisterClass(entry.window_class.c_str(), found->second.instance);
        s_control_classes.erase(found);
    }
}

Instance* make_instance(Form& form, const Host::ModelEntry& model, std::string_view name, std::int32_t index, const Placement& placement, PlaceScale& scale, Status& failure)
{
    auto* instance = new Instance(form, model, name, index, placement);
    const HCTL hctl = detail::instances.add(std::unique_ptr<Instance>(instance));
    if (!hctl) {
        failure = Status::failure(ERR_LOAD, "the host cannot keep more controls");
        return nullptr;
    }
    instance->hctl = hctl;
    form.adopt(Control(hctl));
    if (!create_control_window(*instance, scale)) {
        // The message is made before the instance goes: removing it frees the name.
        failure = Status::failure(ERR_LOAD, "the window of control " + instance->name + " could not be created");
        form.forget(Control(hctl));
        detail::instances.remove(hctl);
        return nullptr;
    }
    return instance;
}

void reserve_control_windows(std::size_t count) { s_window_controls.reserve(count); }

void forget_control_window(win16::HWND hwnd)
{
    for (Creating* creating = s_creating; creating; creating = creating->outer) {
        if (creating->hwnd == hwnd)
            creating->hwnd = nullptr;
    }
    s_window_controls.erase(hwnd);
}

// Call it after changing the instance's position or size. Without a window nothing is done, since
// create_control_window reads the same fields later.
void place_control_window(const Instance& instance)
{
    if (instance.hwnd) {
        const ScreenScale scale = screen_scale();
        win16::MoveWindow(instance.hwnd, scale.x_pixels(instance.left), scale.y_pixels(instance.top),
            scale.x_pixels(instance.width), scale.y_pixels(instance.height), win16::TRUE);
    }
}

win16::LONG call_control(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    const Instance* instance = find_instance(hctl);
    return instance ? call_control(*instance, msg, wparam, lparam) : -1;
}

// All forms share one class, registered for the first user. A failure leaves the count at 0, so
// the next call tries again.
Status register_form_window_class()
{
    if (s_form_class_users == 0) {
        win16::WNDCLASS wc {};
        wc.lpfnWndProc = form_window_proc;
        wc.lpszClassName = form_class_name;
        if (!win16::RegisterClass(&wc))
            return Status::failure(ERR_LOAD, std::string("the form window class ") + form_class_name + " could not be registered");
    }
    ++s_form_class_users;
    return Status::success();
}

void unregister_form_window_class()
{
    // The test for a positive count comes first, so a call without a matching registration changes
    // nothing and the count never goes below 0.
    if (s_form_class_users > 0 && --s_form_class_users == 0)
        win16::UnregisterClass(form_class_name, nullptr);
}

const char* form_window_class() { return form_class_name; }

} // namespace host

extern "C" {

win16::LONG VBDefControlProc(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    // A window message, most of what a control passes on, goes to the window system's default
    // with a jump; the host's own messages have theirs.
    if (!host::is_host_message(msg))
        return hwnd ? win16::DefWindowProc(hwnd, msg, wparam, lparam) : 0; // DefWindowProc answers 0 for a window that is gone
    return host::default_host_message(hctl, msg, wparam, lparam);
}

win16::HWND VBGetControlHwnd(HCTL hctl)
{
    host::Instance* instance = host::find_instance(hctl);
    return instance ? instance->hwnd : nullptr;
}
}
