// Shows the control's menu where its properties ask and tracks it until it closes.
#include "control/tarvik.h"
#include "control/popup/popup.h"

namespace tarvik {

using namespace win16;

namespace {

// MenuAlignment 0, 1, 2 map to the flags left, right, centred; any other value is centred.
UINT alignment_flags(std::uint8_t alignment)
{
    switch (alignment) {
    case 0:
        return TPM_LEFTALIGN;
    case 1:
        return TPM_RIGHTALIGN;
    default:
        return TPM_CENTERALIGN;
    }
}

// A 16-bit twips property, sign-extended.
LONG x_pixels(std::int16_t twips) { return VBXTwipsToPixels(static_cast<std::int32_t>(twips)); }
LONG y_pixels(std::int16_t twips) { return VBYTwipsToPixels(static_cast<std::int32_t>(twips)); }

} // namespace

void TARVIK::SHOWMENU()
{
    // Everything comes out of the working copy now: TrackPopupMenu runs a message loop in
    // which the control procedure may reload it for another instance.
    const ControlData request = data;
    const HCTL control = hctl;

    std::int16_t position = 0;
    HMENU menu = BUILDMENU(menu_list(request.menuList), position);
    if (!menu)
        return;

    HWND owner = CreateWindow(CLASS_TEMP_TARVIK, nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, m_instance, nullptr);
    if (!owner) {
        DestroyMenu(menu);
        return;
    }

    POINT point { x_pixels(request.menuX), y_pixels(request.menuY) };
    if (request.menuHWnd != 0)
        ClientToScreen(window_handle_from_word(request.menuHWnd), &point);

    const UINT flags = alignment_flags(request.menuAlignment) | (request.mouseButton ? TPM_RIGHTBUTTON : TPM_LEFTBUTTON);

    // The click region is taken in screen pixels: it is never moved by MenuHWnd.
    RECT region {};
    const RECT* region_pointer = nullptr;
    if (request.useClickRegion) {
        region = RECT { x_pixels(request.clickLeft), y_pixels(request.clickTop), x_pixels(request.clickRight), y_pixels(request.clickBottom) };
        region_pointer = &region;
    }

    SetWindowLong(owner, 0, static_cast<LONG>(control));
    const BOOL tracked = TrackPopupMenu(menu, flags, static_cast<int>(point.x), static_cast<int>(point.y), 0, owner, region_pointer);
    DestroyMenu(menu);

    // A chosen command is already queued for the owner; the release message goes behind it,
    // so the window lives until the command has reached it, and no longer than that.
    if (!tracked)
        DestroyWindow(owner);
    else
        PostMessage(owner, WM_RELEASEOWNER, 0, 0);
}

} // namespace tarvik
