// GDI objects: pens, brushes, bitmaps and the stock objects; creation, GetObject, DeleteObject.
#include <array>
#include <cstdint>
#include <map>

#include "platform/sim/gdi/gdi_internal.h"
#include "platform/sim/sim.h"

namespace sim::gdi {

namespace {

// Stock objects have fixed handles below every created one and live for the whole run.
constexpr std::uintptr_t STOCK_BASE = 0x10;
constexpr std::uintptr_t DEFAULT_BITMAP_HANDLE = 0x1F;
constexpr std::uintptr_t FIRST_CREATED = 0x100;

std::array<Object, 9> make_stock_objects()
{
    // Indexed by the GetStockObject number.
    return { {
        { Brush { false, 0x00FFFFFF }, true }, // WHITE_BRUSH
        { Brush { false, 0x00C0C0C0 }, true }, // LTGRAY_BRUSH
        { Brush { false, 0x00808080 }, true }, // GRAY_BRUSH
        { Brush { false, 0x00404040 }, true }, // DKGRAY_BRUSH
        { Brush { false, 0x00000000 }, true }, // BLACK_BRUSH
        { Brush { true, 0 }, true }, // NULL_BRUSH
        { Pen { win16::PS_SOLID, 1, 0x00FFFFFF }, true }, // WHITE_PEN
        { Pen { win16::PS_SOLID, 1, 0x00000000 }, true }, // BLACK_PEN
        { Pen { PS_NULL, 1, 0 }, true }, // NULL_PEN
    } };
}

struct ObjectState {
    std::map<std::uintptr_t, Object> objects; // created objects by handle value
    std::uintptr_t next = FIRST_CREATED; // handles are never reused, so a stale one finds nothing
    int refused_deletions = 0; // DeleteObject calls answered FALSE since the last reset
};

ObjectState& state()
{
    static ObjectState s;
    return s;
}

std::array<Object, 9>& stock_objects()
{
    static std::array<Object, 9> stock = make_stock_objects();
    return stock;
}

Object& default_bitmap_object()
{
    static Object bitmap { Bitmap { Surface(1, 1, 0), 1 }, true };
    return bitmap;
}

struct Registration {
    Registration()
    {
        add_reset_hook([] {
            auto next = state().next;
            state() = ObjectState {};
            state().next = next;
        });
        add_accounting_hook([](Accounting& a) { a.gdi_objects += live_objects(); });
    }
};
const Registration s_registration;

std::uintptr_t value_of(win16::HGDIOBJ handle) { return reinterpret_cast<std::uintptr_t>(handle); }
win16::HGDIOBJ handle_of(std::uintptr_t value) { return reinterpret_cast<win16::HGDIOBJ>(value); }

// Word-aligned row length, the one reported for a device bitmap.
win16::LONG row_bytes(int width, int bits_per_pixel) { return ((width * bits_per_pixel + 15) / 16) * 2; }

} // namespace

Object* find_object(win16::HGDIOBJ handle)
{
    auto value = value_of(handle);
    if (value >= STOCK_BASE && value < STOCK_BASE + stock_objects().size())
        return &stock_objects()[value - STOCK_BASE];
    if (value == DEFAULT_BITMAP_HANDLE)
        return &default_bitmap_object();
    auto& objects = state().objects;
    auto it = objects.find(value);
    return it == objects.end() ? nullptr : &it->second;
}

win16::HGDIOBJ create_object(ObjectData data)
{
    if (should_fail(Resource::gdi))
        return nullptr;
    auto& s = state();
    auto value = s.next++;
    s.objects.emplace(value, Object { std::move(data), false });
    return handle_of(value);
}

int live_objects() { return static_cast<int>(state().objects.size()); }

int refused_deletions() { return state().refused_deletions; }

win16::HGDIOBJ default_bitmap() { return handle_of(DEFAULT_BITMAP_HANDLE); }

Pen* find_pen(win16::HGDIOBJ handle)
{
    auto* object = find_object(handle);
    return object ? std::get_if<Pen>(&object->data) : nullptr;
}

Brush* find_brush(win16::HGDIOBJ handle)
{
    auto* object = find_object(handle);
    return object ? std::get_if<Brush>(&object->data) : nullptr;
}

Bitmap* find_bitmap(win16::HGDIOBJ handle)
{
    auto* object = find_object(handle);
    return object ? std::get_if<Bitmap>(&object->data) : nullptr;
}

} // namespace sim::gdi

namespace win16 {

using namespace sim::gdi;

HPEN CreatePen(int style, int width, COLORREF color)
{
    // Only solid pens are drawn; a null pen is the stock one.
    if (style != PS_SOLID || width < 0)
        return nullptr;
    return create_object(Pen { style, width, color & 0x00FFFFFF });
}

HBRUSH CreateSolidBrush(COLORREF color) { return create_object(Brush { false, color & 0x00FFFFFF }); }

HGDIOBJ GetStockObject(int index)
{
    if (index < WHITE_BRUSH || index > NULL_PEN)
        return nullptr;
    return sim::gdi::handle_of(sim::gdi::STOCK_BASE + static_cast<std::uintptr_t>(index));
}

BOOL DeleteObject(HGDIOBJ object)
{
    auto* found = find_object(object);
    // Stock objects are never deleted, and an object still selected into a DC is not
    // deleted either. The platform answers TRUE to both (it ignores the first and defers
    // the second until the object is deselected); answering FALSE, and counting the
    // refusal for tests, shows the mistake while keeping the DC's selection valid.
    if (!found || found->stock || is_selected(object)) {
        ++sim::gdi::state().refused_deletions;
        return FALSE;
    }
    sim::gdi::state().objects.erase(sim::gdi::value_of(object));
    return TRUE;
}

int GetObject(HGDIOBJ object, int size, void* buffer)
{
    // Only bitmaps are described: the BITMAP record of a device bitmap.
    auto* bitmap = find_bitmap(object);
    if (!bitmap)
        return 0;
    constexpr int needed = static_cast<int>(sizeof(BITMAP));
    if (!buffer)
        return needed;
    if (size < needed)
        return 0;
    BITMAP record {};
    record.bmType = 0;
    record.bmWidth = bitmap->surface.width();
    record.bmHeight = bitmap->surface.height();
    record.bmWidthBytes = sim::gdi::row_bytes(bitmap->surface.width(), bitmap->bits_per_pixel);
    record.bmPlanes = 1;
    record.bmBitsPixel = static_cast<WORD>(bitmap->bits_per_pixel);
    record.bmBits = nullptr;
    *static_cast<BITMAP*>(buffer) = record;
    return needed;
}

} // namespace win16
