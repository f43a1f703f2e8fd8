// Window classes: registration by name (compared without regard to case:
// WindowRulesTest.ClassNamesIgnoreCase), lookup by name or atom, and unregistration, refused while windows of the class
// live. Application classes are forgotten by sim::reset(); system classes stay.
#include <algorithm>
#include <cstring>
#include <list>

#include "base/text.h"
#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"
#include "platform/sim/window_store.h"

namespace sim::store {

namespace {

using namespace win16;

// Extra bytes beyond this are refused as a sign of a corrupt description.
constexpr int s_max_extra_bytes = 0xFFFF;
// Atoms of window classes live in the platform's string-atom range.
constexpr ATOM s_first_atom = 0xC000;

struct ClassTable {
    std::list<WindowClass> classes; // std::list: windows keep pointers to their class
    ATOM next_atom = s_first_atom;
};

ClassTable& table()
{
    static ClassTable t;
    return t;
}

WindowClass* find_by_name(const char* name)
{
    for (auto& c : table().classes) {
        if (class_name_is(c.name, name))
            return &c;
    }
    return nullptr;
}

// The next atom of the range that no registered class holds, going round: an unregistered
// class's atom is free again, so a program that registers
// and unregisters classes for ever never runs out.
ATOM free_atom()
{
    auto& t = table();
    for (unsigned tries = 0; tries <= 0xFFFFu - s_first_atom; ++tries) {
        const ATOM candidate = t.next_atom;
        t.next_atom = candidate == 0xFFFF ? s_first_atom : static_cast<ATOM>(candidate + 1);
        bool used = false;
        for (const auto& c : t.classes)
            used = used || c.atom == candidate;
        if (!used)
            return candidate;
    }
    return 0;
}

ATOM add_class(const WNDCLASS* wc, bool system)
{
    if (!wc || !wc->lpfnWndProc || !wc->lpszClassName || IS_INTRESOURCE(wc->lpszClassName) || !*wc->lpszClassName)
        return 0;
    if (wc->cbWndExtra < 0 || wc->cbClsExtra < 0 || wc->cbWndExtra > s_max_extra_bytes || wc->cbClsExtra > s_max_extra_bytes)
        return 0;
    if (auto* existing = find_by_name(wc->lpszClassName))
        return system && existing->system ? existing->atom : 0;
    const ATOM atom = free_atom();
    if (atom == 0) // every atom of the range names a registered class
        return 0;
    auto& c = table().classes.emplace_back();
    c.name = wc->lpszClassName;
    c.atom = atom;
    c.description = *wc;
    c.description.lpszClassName = c.name.c_str();
    c.description.lpszMenuName = nullptr; // the caller's string need not outlive the call
    c.system = system;
    return c.atom;
}

void count_classes(Accounting& accounting)
{
    for (auto& c : table().classes)
        accounting.classes += c.system ? 0 : 1;
}

struct Registration {
    Registration()
    {
        add_accounting_hook(count_classes);
    }
};
const Registration s_registration;

} // namespace

bool class_name_is(const std::string& class_name, const char* name)
{
    return name && !IS_INTRESOURCE(name) && base::equal_ignoring_case(class_name, name);
}

// Run by the window store's reset, after the windows are gone, so that no window is left
// pointing at a forgotten class whatever order the reset hooks run in.
void forget_application_classes()
{
    table().classes.remove_if([](const WindowClass& c) { return !c.system; });
    for (auto& c : table().classes)
        c.live_windows = 0;
}

WindowClass* find_class(const char* name)
{
    if (!name)
        return nullptr;
    if (IS_INTRESOURCE(name)) {
        auto atom = static_cast<ATOM>(reinterpret_cast<std::uintptr_t>(name));
        for (auto& c : table().classes) {
            if (c.atom == atom)
                return &c;
        }
        return nullptr;
    }
    return find_by_name(name);
}

ATOM register_class(const WNDCLASS* wc, bool system) { return add_class(wc, system); }

BOOL unregister_class(const char* name, HINSTANCE instance)
{
    auto* c = find_class(name);
    if (!c || c->system || c->live_windows > 0 || c->description.hInstance != instance)
        return FALSE;
    table().classes.remove_if([c](const WindowClass& entry) { return &entry == c; });
    return TRUE;
}

} // namespace sim::store

namespace sim {

win16::ATOM register_system_class(const win16::WNDCLASS& window_class)
{
    return store::register_class(&window_class, true);
}

} // namespace sim

namespace win16 {

ATOM RegisterClass(const WNDCLASS* wc) { return sim::store::register_class(wc, false); }

// The instance must be the one the class was registered with
// (WindowRulesTest.UnregisterClassNeedsTheInstanceTheClassWasRegisteredWith).
BOOL UnregisterClass(const char* class_name, HINSTANCE instance)
{
    return sim::store::unregister_class(class_name, instance);
}

int GetClassName(HWND hwnd, char* buffer, int max_count)
{
    auto* w = sim::store::find_window(hwnd);
    if (!w || !buffer || max_count <= 0)
        return 0;
    const std::string& name = w->window_class->name;
    auto count = std::min<std::size_t>(name.size(), static_cast<std::size_t>(max_count - 1));
    std::memcpy(buffer, name.data(), count);
    buffer[count] = '\0';
    return static_cast<int>(count);
}

} // namespace win16
