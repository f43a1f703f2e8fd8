// Device contexts: the screen's, a window's client area, memory DCs; selection and modes.
#include <cstdint>
#include <map>

#include "platform/api/window.h"
#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::gdi {

namespace {

constexpr win16::COLORREF WINDOW_BACKGROUND = 0x00FFFFFF; // a fresh client area is white

struct DeviceState {
    std::map<std::uintptr_t, DeviceContext> contexts; // live DCs by handle value
    std::map<win16::HWND, Surface> window_surfaces; // client areas, by window
    std::uintptr_t next = 1; // handles are never reused
};

DeviceState& state()
{
    static DeviceState s;
    return s;
}

struct Registration {
    Registration()
    {
        add_reset_hook([] {
            auto next = state().next;
            state() = DeviceState {};
            state().next = next;
        });
        add_accounting_hook([](Accounting& a) { a.device_contexts += static_cast<int>(state().contexts.size()); });
        // A window's pixels go with it. DCs obtained on it stay counted until released.
        add_window_destroy_hook([](win16::HWND hwnd) { state().window_surfaces.erase(hwnd); });
    }
};
const Registration s_registration;

std::uintptr_t value_of(win16::HDC dc) { return reinterpret_cast<std::uintptr_t>(dc); }

win16::HDC add_context(DeviceContext dc)
{
    if (should_fail(Resource::gdi))
        return nullptr;
    dc.pen = win16::GetStockObject(win16::BLACK_PEN);
    dc.brush = win16::GetStockObject(win16::WHITE_BRUSH);
    if (dc.kind == DeviceKind::memory)
        dc.bitmap = default_bitmap();
    auto& s = state();
    auto value = s.next++;
    s.contexts.emplace(value, dc);
    return reinterpret_cast<win16::HDC>(value);
}

} // namespace

DeviceContext* find_dc(win16::HDC handle)
{
    auto& contexts = state().contexts;
    auto it = contexts.find(value_of(handle));
    return it == contexts.end() ? nullptr : &it->second;
}

Surface* window_surface(win16::HWND hwnd)
{
    win16::RECT client {};
    if (!win16::IsWindow(hwnd) || !win16::GetClientRect(hwnd, &client))
        return nullptr;
    auto& surfaces = state().window_surfaces;
    auto [it, created] = surfaces.try_emplace(hwnd, client.right, client.bottom, WINDOW_BACKGROUND);
    if (!created)
        it->second.resize(client.right, client.bottom, WINDOW_BACKGROUND);
    return &it->second;
}

Surface* existing_window_surface(win16::HWND hwnd)
{
    auto& surfaces = state().window_surfaces;
    auto it = surfaces.find(hwnd);
    return it == surfaces.end() ? nullptr : &it->second;
}

Surface* dc_surface(const DeviceContext& dc)
{
    switch (dc.kind) {
    case DeviceKind::screen:
        return &screen_surface();
    case DeviceKind::window:
        return window_surface(dc.window);
    case DeviceKind::memory:
        if (auto* bitmap = find_bitmap(dc.bitmap))
            return &bitmap->surface;
        return nullptr;
    }
    return nullptr;
}

bool is_selected(win16::HGDIOBJ object)
{
    for (auto& [value, dc] : state().contexts) {
        if (dc.pen == object || dc.brush == object || dc.bitmap == object)
            return true;
    }
    return false;
}

} // namespace sim::gdi

namespace win16 {

using namespace sim::gdi;

HDC GetDC(HWND hwnd)
{
    if (!hwnd)
        return add_context(DeviceContext { DeviceKind::screen });
    if (!window_surface(hwnd))
        return nullptr;
    return add_context(DeviceContext { DeviceKind::window, hwnd });
}

int ReleaseDC(HWND hwnd, HDC dc)
{
    // Only a DC from GetDC, given back with the window it was obtained for.
    auto* found = find_dc(dc);
    if (!found || found->kind == DeviceKind::memory || found->window != hwnd)
        return 0;
    sim::gdi::state().contexts.erase(sim::gdi::value_of(dc));
    return 1;
}

HDC CreateCompatibleDC(HDC dc)
{
    if (dc && !find_dc(dc))
        return nullptr;
    return add_context(DeviceContext { DeviceKind::memory });
}

BOOL DeleteDC(HDC dc)
{
    // A DC from GetDC is given back with ReleaseDC, never deleted.
    auto* found = find_dc(dc);
    if (!found || found->kind != DeviceKind::memory)
        return FALSE;
    sim::gdi::state().contexts.erase(sim::gdi::value_of(dc));
    return TRUE;
}

int GetDeviceCaps(HDC dc, int index)
{
    if (!find_dc(dc))
        return 0;
    switch (index) {
    case LOGPIXELSX:
    case LOGPIXELSY:
        return sim::pixels_per_inch();
    default:
        return 0;
    }
}

int SetMapMode(HDC dc, int mode)
{
    // Only MM_TEXT (device pixels) is offered; any other mode is refused with 0.
    auto* found = find_dc(dc);
    if (!found || mode != MM_TEXT)
        return 0;
    int previous = found->map_mode;
    found->map_mode = mode;
    return previous;
}

int GetMapMode(HDC dc)
{
    auto* found = find_dc(dc);
    return found ? found->map_mode : 0;
}

HGDIOBJ SelectObject(HDC dc, HGDIOBJ object)
{
    auto* found = find_dc(dc);
    auto* target = find_object(object);
    if (!found || !target)
        return nullptr;
    HGDIOBJ* slot = nullptr;
    if (std::holds_alternative<Pen>(target->data)) {
        slot = &found->pen;
    } else if (std::holds_alternative<Brush>(target->data)) {
        slot = &found->brush;
    } else {
        // A bitmap goes into a memory DC only, and into one DC at a time.
        if (found->kind != DeviceKind::memory)
            return nullptr;
        if (found->bitmap != object && object != default_bitmap() && is_selected(object))
            return nullptr;
        slot = &found->bitmap;
    }
    HGDIOBJ previous = *slot;
    *slot = object;
    return previous;
}

} // namespace win16
