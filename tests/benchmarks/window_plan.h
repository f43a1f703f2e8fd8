// The windows a loaded form made, read back into a plan of CreateWindow calls that a loop
// replays bare: the form's window and every control's window, each of the same class, text,
// style, place and size, the controls' as children of the form's. The bare side of the
// form-load figures; before timing, the replay is read back and checked to equal the plan.
#pragma once

#include <string>
#include <vector>

#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/window.h"

namespace bench {

struct PlannedWindow {
    std::string class_name;
    std::string text;
    win16::DWORD style = 0;
    int x = 0, y = 0, width = 0, height = 0; // a child's place is in its parent's client area
    win16::HINSTANCE instance = nullptr;
    win16::ATOM atom = 0; // the class's atom when the host makes the window by it, else 0
    bool operator==(const PlannedWindow&) const = default;
};

struct WindowPlan {
    PlannedWindow form;
    std::vector<PlannedWindow> children;
    bool operator==(const WindowPlan&) const = default;
};

namespace detail {

inline PlannedWindow planned(win16::HWND hwnd, win16::HWND parent, win16::HINSTANCE instance, win16::ATOM atom = 0)
{
    using namespace win16;
    PlannedWindow window;
    char text[256] = {};
    GetClassName(hwnd, text, sizeof text);
    window.class_name = text;
    text[0] = '\0';
    GetWindowText(hwnd, text, sizeof text);
    window.text = text;
    window.style = static_cast<DWORD>(GetWindowLong(hwnd, GWL_STYLE));
    RECT rect {};
    GetWindowRect(hwnd, &rect);
    POINT corner { rect.left, rect.top };
    if (parent)
        ScreenToClient(parent, &corner);
    window.x = corner.x;
    window.y = corner.y;
    window.width = rect.right - rect.left;
    window.height = rect.bottom - rect.top;
    window.instance = instance;
    window.atom = atom;
    return window;
}

} // namespace detail

// The plan of a loaded form's windows. Every control's window is of its model's class, made
// with its model's module instance and, as the host makes it, by the class's atom.
inline WindowPlan plan_of(host::Host& host, host::Form& form)
{
    WindowPlan plan;
    plan.form = detail::planned(form.hwnd(), nullptr, nullptr);
    for (const host::Control& control : form.controls()) {
        const host::Host::ModelEntry* model = host.find_model(control.class_name());
        plan.children.push_back(detail::planned(control.hwnd(), form.hwnd(), model ? model->instance : nullptr, model ? model->window_atom : 0));
    }
    return plan;
}

// Makes the plan's windows; answers the form's window (null when one was refused).
inline win16::HWND replay(const WindowPlan& plan, std::vector<win16::HWND>* children = nullptr)
{
    using namespace win16;
    const PlannedWindow& f = plan.form;
    HWND form = CreateWindow(f.class_name.c_str(), f.text.c_str(), f.style, f.x, f.y, f.width, f.height, nullptr, nullptr, f.instance, nullptr);
    if (!form)
        return nullptr;
    for (const PlannedWindow& c : plan.children) {
        const char* class_name = c.atom ? MAKEINTRESOURCE(c.atom) : c.class_name.c_str();
        HWND child = CreateWindow(class_name, c.text.c_str(), c.style, c.x, c.y, c.width, c.height, form, nullptr, c.instance, nullptr);
        if (!child) {
            DestroyWindow(form);
            return nullptr;
        }
        if (children)
            children->push_back(child);
    }
    return form;
}

// Whether a replay makes exactly the plan's windows.
inline bool replay_matches(const WindowPlan& plan)
{
    std::vector<win16::HWND> children;
    win16::HWND form = replay(plan, &children);
    if (!form)
        return false;
    WindowPlan made;
    made.form = detail::planned(form, nullptr, nullptr);
    for (std::size_t i = 0; i < children.size(); ++i)
        made.children.push_back(detail::planned(children[i], form, plan.children[i].instance, plan.children[i].atom));
    win16::DestroyWindow(form);
    return made == plan;
}

} // namespace bench
