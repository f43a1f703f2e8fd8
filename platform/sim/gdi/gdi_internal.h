// Private records of the sim's GDI: pixel surfaces, objects (pens, brushes, bitmaps) and
// device contexts, shared by the files of platform/sim/gdi.
#pragma once

#include <cstdint>
#include <memory>
#include <variant>
#include <vector>

#include "platform/api/gdi.h"

namespace sim::gdi {

// A rectangle of 32-bit pixels holding COLORREF values (0x00BBGGRR), row 0 at the top.
class Surface {
public:
    Surface() = default;
    Surface(int width, int height, win16::COLORREF fill);

    int width() const { return m_width; }
    int height() const { return m_height; }
    bool contains(int x, int y) const { return x >= 0 && y >= 0 && x < m_width && y < m_height; }
    // Out-of-range reads answer CLR_INVALID; out-of-range writes are dropped (clipping).
    win16::COLORREF pixel(int x, int y) const;
    void set_pixel(int x, int y, win16::COLORREF color);
    void fill(int left, int top, int right, int bottom, win16::COLORREF color);
    // Keeps the pixels that lie inside the new size, fills the rest.
    void resize(int width, int height, win16::COLORREF fill);
    const std::vector<win16::COLORREF>& pixels() const { return m_pixels; }

private:
    int m_width = 0;
    int m_height = 0;
    std::vector<win16::COLORREF> m_pixels; // m_width * m_height, row by row
};

constexpr win16::COLORREF CLR_INVALID = 0xFFFFFFFF;
constexpr int PS_NULL = 5;

// What each kind of object holds.
struct Pen {
    int style = win16::PS_SOLID; // PS_SOLID, or PS_NULL for the stock null pen
    int width = 1; // pixels; every width paints one pixel wide
    win16::COLORREF color = 0;
};
struct Brush {
    bool hollow = false; // the stock null brush paints nothing
    win16::COLORREF color = 0;
};
struct Bitmap {
    Surface surface;
    int bits_per_pixel = 32; // depth reported by GetObject
};
using ObjectData = std::variant<Pen, Brush, Bitmap>;

struct Object {
    ObjectData data;
    bool stock = false; // never deleted, not counted
};

// Objects: stock ones live for the whole run; others from creation to DeleteObject or reset.
Object* find_object(win16::HGDIOBJ handle);
// Answers a null handle when a fault is injected for Resource::gdi.
win16::HGDIOBJ create_object(ObjectData data);
int live_objects();
int refused_deletions();
// The stock object whose pointer a memory DC holds before a bitmap is selected (1 x 1, mono).
win16::HGDIOBJ default_bitmap();
Pen* find_pen(win16::HGDIOBJ handle);
Brush* find_brush(win16::HGDIOBJ handle);
Bitmap* find_bitmap(win16::HGDIOBJ handle);

enum class DeviceKind {
    screen, // GetDC(nullptr)
    window, // GetDC(hwnd): the window's client area
    memory, // CreateCompatibleDC: draws into the selected bitmap
};

struct DeviceContext {
    DeviceKind kind = DeviceKind::screen;
    win16::HWND window = nullptr; // for DeviceKind::window
    win16::HGDIOBJ pen = nullptr; // selected objects
    win16::HGDIOBJ brush = nullptr;
    win16::HGDIOBJ bitmap = nullptr; // memory DCs only
    int map_mode = win16::MM_TEXT;
    win16::POINT position {}; // the current position that MoveTo sets and LineTo moves
};

DeviceContext* find_dc(win16::HDC handle);
// The pixels a DC draws on: the screen, the window's client area or the selected bitmap;
// null when the window is gone.
Surface* dc_surface(const DeviceContext& dc);
// True when some DC has the object selected.
bool is_selected(win16::HGDIOBJ object);

// The screen's surface (surface.cpp), sized to the virtual screen.
Surface& screen_surface();
// The client-area surface of a window (device_context.cpp), created on first use and
// resized to the client rectangle; null when the handle is not a window. Dropped when the
// window is destroyed.
Surface* window_surface(win16::HWND hwnd);
// The surface if it exists already, without creating or resizing it.
Surface* existing_window_surface(win16::HWND hwnd);

} // namespace sim::gdi
