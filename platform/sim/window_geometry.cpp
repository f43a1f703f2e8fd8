// Window geometry: the non-client frame, window and client rectangles, coordinate
// conversion, MoveWindow, hit testing, and the invalid state that drives WM_PAINT.
//
// The non-client area follows the platform's rules with the sizes of metrics.cpp (the client
// areas of WindowMessagesTest.CreationSendsCreateSizeMoveThenShowsAndActivates and
// WindowMessagesTest.MoveWindowSendsMoveAndSizeOnlyForWhatChanged pin them for a caption):
// - a frame on every side: 2 pixels for WS_DLGFRAME or WS_THICKFRAME, 1 more for the
//   resizing frame of WS_THICKFRAME, and 1 more for WS_BORDER or WS_DLGFRAME; so WS_BORDER
//   alone gives 1, WS_CAPTION (border and dialog frame) 3, WS_THICKFRAME with a caption 4;
// - a caption of SM_CYCAPTION pixels at the top when both WS_CAPTION bits are set;
// - a menu bar of SM_CYMENU pixels below it for a top-level window created with a menu;
// - vertical and horizontal scroll bars of SM_CXVSCROLL and SM_CYHSCROLL pixels for
//   WS_VSCROLL and WS_HSCROLL;
// - a dialog's bordered edit fields and list boxes get the 2-pixel client edge in place of
//   the border (DesignPictureTest.DesignWindow records their rectangles).
// A plain WS_POPUP or WS_CHILD window has no non-client area: its client area is its window.
#include <algorithm>

#include "platform/api/window.h"
#include "platform/sim/window_internal.h"
#include "platform/sim/window_store.h"

namespace sim::store {

using namespace win16;

namespace {

int frame_width(DWORD style, bool client_edge)
{
    if (client_edge)
        return 2;
    int frame = 0;
    if (style & (WS_DLGFRAME | WS_THICKFRAME))
        frame = 2;
    if (style & WS_THICKFRAME)
        frame += 1;
    if (style & (WS_BORDER | WS_DLGFRAME))
        frame += 1;
    return frame;
}

} // namespace

RECT client_area_in_window(const Window& w)
{
    int width = w.rect.right - w.rect.left;
    int height = w.rect.bottom - w.rect.top;
    int frame = frame_width(w.style, w.client_edge);
    RECT client { frame, frame, width - frame, height - frame };
    if ((w.style & WS_CAPTION) == WS_CAPTION)
        client.top += GetSystemMetrics(SM_CYCAPTION);
    if (!(w.style & WS_CHILD) && w.menu)
        client.top += GetSystemMetrics(SM_CYMENU);
    if (w.style & WS_VSCROLL)
        client.right -= GetSystemMetrics(SM_CXVSCROLL);
    if (w.style & WS_HSCROLL)
        client.bottom -= GetSystemMetrics(SM_CYHSCROLL);
    client.right = std::max(client.right, client.left);
    client.bottom = std::max(client.bottom, client.top);
    return client;
}

RECT screen_rect(const Window& w)
{
    RECT rect = w.rect;
    if (auto* parent = find_window(w.parent)) {
        RECT parent_rect = screen_rect(*parent);
        RECT parent_client = client_area_in_window(*parent);
        int dx = parent_rect.left + parent_client.left;
        int dy = parent_rect.top + parent_client.top;
        rect = RECT { rect.left + dx, rect.top + dy, rect.right + dx, rect.bottom + dy };
    }
    return rect;
}

namespace {

POINT client_origin_on_screen(const Window& w)
{
    RECT rect = screen_rect(w);
    RECT client = client_area_in_window(w);
    return POINT { rect.left + client.left, rect.top + client.top };
}

bool contains(const RECT& r, POINT p) { return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom; }

HWND deepest_at(HWND hwnd, POINT p)
{
    auto* w = find_window(hwnd);
    if (!w || !(w->style & WS_VISIBLE) || !contains(screen_rect(*w), p))
        return nullptr;
    // Later children lie below earlier ones in z-order, so the first match wins.
    for (HWND child : w->children) {
        if (HWND hit = deepest_at(child, p))
            return hit;
    }
    return hwnd;
}

void mark_invalid(Window& w, const RECT* rect)
{
    RECT client = client_area_in_window(w);
    RECT area { 0, 0, client.right - client.left, client.bottom - client.top };
    if (rect) {
        area.left = std::max(area.left, rect->left);
        area.top = std::max(area.top, rect->top);
        area.right = std::min(area.right, rect->right);
        area.bottom = std::min(area.bottom, rect->bottom);
        if (area.left >= area.right || area.top >= area.bottom)
            return;
    }
    if (w.needs_paint) {
        w.update.left = std::min(w.update.left, area.left);
        w.update.top = std::min(w.update.top, area.top);
        w.update.right = std::max(w.update.right, area.right);
        w.update.bottom = std::max(w.update.bottom, area.bottom);
    } else {
        w.update = area;
        w.needs_paint = true;
    }
}

void update_tree(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return;
    if (w->needs_paint && IsWindowVisible(hwnd)) {
        w->needs_paint = false;
        SendMessage(hwnd, WM_PAINT, 0, 0);
        w = find_window(hwnd);
        if (!w)
            return;
    }
    auto children = w->children;
    for (HWND child : children)
        update_tree(child);
}

HWND first_to_paint_in(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w || !(w->style & WS_VISIBLE))
        return nullptr;
    if (w->needs_paint)
        return hwnd;
    for (HWND child : w->children) {
        if (HWND found = first_to_paint_in(child))
            return found;
    }
    return nullptr;
}

} // namespace

HWND first_window_to_paint()
{
    for (HWND hwnd : top_level_windows()) {
        if (HWND found = first_to_paint_in(hwnd))
            return found;
    }
    return nullptr;
}

} // namespace sim::store

namespace sim {

void give_client_edge(win16::HWND hwnd)
{
    if (store::Window* w = store::find_window(hwnd))
        w->client_edge = true;
}

} // namespace sim

namespace sim {

using namespace win16;
using store::find_window;

HWND window_at_point(POINT p)
{
    const auto& top = store::top_level_windows();
    for (auto it = top.rbegin(); it != top.rend(); ++it) {
        if (HWND hit = store::deepest_at(*it, p))
            return hit;
    }
    return nullptr;
}

bool window_needs_paint(HWND hwnd)
{
    auto* w = find_window(hwnd);
    return w && w->needs_paint;
}

RECT window_update_rect(HWND hwnd)
{
    auto* w = find_window(hwnd);
    return w && w->needs_paint ? w->update : RECT {};
}

void validate_window(HWND hwnd)
{
    if (auto* w = find_window(hwnd))
        w->needs_paint = false;
}

} // namespace sim

namespace win16 {

using sim::store::find_window;

BOOL MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL repaint)
{
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    // Negative sizes become 0 (WindowRulesTest.NegativeSizesBecomeZero).
    width = std::max(width, 0);
    height = std::max(height, 0);
    RECT old = w->rect;
    w->rect = RECT { x, y, x + width, y + height };
    bool moved = old.left != x || old.top != y;
    bool sized = old.right - old.left != width || old.bottom - old.top != height;
    if (repaint)
        sim::store::mark_invalid(*w, nullptr);
    RECT client = sim::store::client_area_in_window(*w);
    // WM_MOVE then WM_SIZE, each only for a change, as the platform's default processing does
    // (WindowMessagesTest.MoveWindowSendsMoveAndSizeOnlyForWhatChanged).
    if (moved)
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(x + client.left), static_cast<WORD>(y + client.top)));
    if (sized && find_window(hwnd)) {
        SendMessage(hwnd, WM_SIZE, SIZE_RESTORED,
            MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    }
    return TRUE;
}

BOOL GetWindowRect(HWND hwnd, RECT* rect)
{
    auto* w = find_window(hwnd);
    if (!w || !rect)
        return FALSE;
    *rect = sim::store::screen_rect(*w);
    return TRUE;
}

BOOL GetClientRect(HWND hwnd, RECT* rect)
{
    auto* w = find_window(hwnd);
    if (!w || !rect)
        return FALSE;
    RECT client = sim::store::client_area_in_window(*w);
    *rect = RECT { 0, 0, client.right - client.left, client.bottom - client.top };
    return TRUE;
}

BOOL ClientToScreen(HWND hwnd, POINT* point)
{
    auto* w = find_window(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = sim::store::client_origin_on_screen(*w);
    point->x += origin.x;
    point->y += origin.y;
    return TRUE;
}

BOOL ScreenToClient(HWND hwnd, POINT* point)
{
    auto* w = find_window(hwnd);
    if (!w || !point)
        return FALSE;
    POINT origin = sim::store::client_origin_on_screen(*w);
    point->x -= origin.x;
    point->y -= origin.y;
    return TRUE;
}

// A null window invalidates every window (WindowRulesTest.InvalidatingTheNullWindowRepaintsEveryWindow).
BOOL InvalidateRect(HWND hwnd, const RECT* rect, BOOL /*erase*/)
{
    if (!hwnd) {
        for (HWND each : sim::store::all_windows())
            sim::store::mark_invalid(*find_window(each), nullptr);
        return TRUE;
    }
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    sim::store::mark_invalid(*w, rect);
    return TRUE;
}

// Sends WM_PAINT to the window and its children that need painting and are visible.
BOOL UpdateWindow(HWND hwnd)
{
    if (!find_window(hwnd))
        return FALSE;
    sim::store::update_tree(hwnd);
    return TRUE;
}

} // namespace win16
