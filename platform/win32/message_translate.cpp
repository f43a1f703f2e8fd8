// Translation of message parameters between the API's 16-bit packing and Win32's.
#include "platform/win32/messages.h"

#include <vector>

namespace win32 {
namespace {

// How a message's parameters differ between the two forms.
enum class Packing {
    same, // both forms carry the same values (wParam cut to 16 bits on the way in)
    command, // 16: id, MAKELONG(hwnd, code)          32: MAKEWPARAM(id, code), hwnd
    scroll, // 16: code, MAKELONG(position, hwnd)    32: MAKEWPARAM(code, position), hwnd
    menu, // 16: item, MAKELONG(flags, hmenu)        32: MAKEWPARAM(item, flags), hmenu
    activate, // 16: state, MAKELONG(hwnd, minimized) 32: MAKEWPARAM(state, minimized), hwnd
    parent_notify, // create/destroy as command; mouse events keep the point in lParam
    signed_wparam, // a list-box index or an edit position in wParam: signed 16 bits, so
                   // that -1 (0xFFFF) widens to -1 ("append", "no selection")
    list_index_lparam, // the index in lParam's low word (LB_SETSEL)
    edit_get_selection, // 16: 0, 0                     32: null result pointers
    draw_item, // lParam points to the platform's DRAWITEMSTRUCT layout
};

struct PackingRow {
    UINT message;
    Packing packing;
};

// Messages the API does not declare keep the system's names (<windows.h>); the values
// are the same in both forms.
constexpr PackingRow kPackings[] = {
    { win16::WM_ACTIVATE, Packing::activate },
    { win16::WM_DRAWITEM, Packing::draw_item },
    { win16::WM_COMMAND, Packing::command },
    { WM_HSCROLL, Packing::scroll },
    { WM_VSCROLL, Packing::scroll },
    { win16::WM_MENUSELECT, Packing::menu },
    { WM_MENUCHAR, Packing::menu },
    { WM_PARENTNOTIFY, Packing::parent_notify },
    { win16::EM_GETSEL, Packing::edit_get_selection },
    { win16::EM_SETSEL, Packing::signed_wparam }, // start in wParam, end in lParam
    { win16::LB_INSERTSTRING, Packing::signed_wparam },
    { win16::LB_DELETESTRING, Packing::signed_wparam },
    { LB_SETSEL, Packing::list_index_lparam },
    { win16::LB_SETCURSEL, Packing::signed_wparam },
    { LB_GETSEL, Packing::signed_wparam },
    { win16::LB_GETTEXT, Packing::signed_wparam },
    { win16::LB_GETTEXTLEN, Packing::signed_wparam },
    { LB_SELECTSTRING, Packing::signed_wparam }, // start after the index in wParam
    { LB_FINDSTRING, Packing::signed_wparam },
    { LB_SETTOPINDEX, Packing::signed_wparam },
    { LB_GETITEMRECT, Packing::signed_wparam },
    { LB_GETITEMDATA, Packing::signed_wparam },
    { LB_SETITEMDATA, Packing::signed_wparam },
    { LB_SETCARETINDEX, Packing::signed_wparam },
    { LB_GETITEMHEIGHT, Packing::signed_wparam },
    { LB_FINDSTRINGEXACT, Packing::signed_wparam },
};

Packing packing_of(UINT message)
{
    for (const PackingRow& row : kPackings) {
        if (row.message == message)
            return row.packing;
    }
    // A message without a row is taken to have the same parameters in both forms, so one that
    // packs them differently needs a row in the table.
    return Packing::same;
}

win16::WORD low(std::uintptr_t value) { return static_cast<win16::WORD>(value & 0xFFFF); }
win16::WORD high(std::uintptr_t value) { return static_cast<win16::WORD>((value >> 16) & 0xFFFF); }
// The API's MAKELONG packing of two words into lParam.
win16::LPARAM api_lparam(win16::WORD low_word, win16::WORD high_word)
{
    return static_cast<win16::LPARAM>(win16::MAKELONG(low_word, high_word));
}
LPARAM handle_lparam(win16::WORD handle_word)
{
    // The word is zero-extended: the API form carries just the low 16 bits of a handle, so the
    // upper bits come back as zero.
    return static_cast<LPARAM>(handle_word);
}
// A signed 16-bit value widened to the system's width.
WPARAM widen_index(win16::WORD value) { return static_cast<WPARAM>(static_cast<LPARAM>(static_cast<std::int16_t>(value))); }

bool is_create_or_destroy(win16::WORD event) { return event == win16::WM_CREATE || event == win16::WM_DESTROY; }

} // namespace

// Fills `result` from the system form, or answers false and leaves it untouched. For a WM_DRAWITEM
// the result points into `storage`, which must therefore outlive every use of the result.
bool to_api(const SysMessage& message, ApiMessage& result, TranslationStorage& storage)
{
    // The API's message number has 16 bits; cutting a larger one would turn it into some other
    // message.
    if (message.message > 0xFFFF)
        return false;
    result.message = static_cast<win16::UINT>(message.message);
    auto w = static_cast<std::uintptr_t>(message.wparam);
    auto l = static_cast<std::uintptr_t>(message.lparam);
    switch (packing_of(message.message)) {
    case Packing::same:
    case Packing::signed_wparam:
    case Packing::edit_get_selection:
        // A wParam of -1 becomes 0xFFFF here; for the signed_wparam messages to_sys widens it
        // back. lParam keeps its full width because it may be a pointer.
        result.wparam = low(w);
        result.lparam = message.lparam;
        break;
    case Packing::command:
        result.wparam = low(w);
        // wParam 0x00010005 (code 1, id 5) with window 0x000A0412 becomes wParam 5 and lParam
        // 0x00010412.
        result.lparam = api_lparam(low(l), high(w));
        break;
    case Packing::scroll:
        result.wparam = low(w);
        // The halves are the other way round than for a command, with the handle in the high word:
        // code 5 at position 40 from window 0x0412 gives lParam 0x04120028.
        result.lparam = api_lparam(high(w), low(l));
        break;
    case Packing::menu:
        result.wparam = low(w);
        result.lparam = api_lparam(high(w), low(l));
        break;
    case Packing::activate:
        result.wparam = low(w);
        result.lparam = api_lparam(low(l), high(w));
        break;
    case Packing::parent_notify:
        result.wparam = low(w);
        // For a mouse event lParam holds the point and no handle, so repacking it would destroy
        // the coordinates.
        result.lparam = is_create_or_destroy(low(w)) ? api_lparam(low(l), high(w)) : message.lparam;
        break;
    case Packing::list_index_lparam:
        result.wparam = low(w);
        result.lparam = api_lparam(low(l), 0);
        break;
    case Packing::draw_item: {
        result.wparam = low(w);
        const auto* item = reinterpret_cast<const ::DRAWITEMSTRUCT*>(message.lparam);
        if (item == nullptr) {
            result.lparam = 0;
            break;
        }
        // The two structures differ in field widths, so the fields are copied one by one. An
        // itemID of -1 (no item) is cut to 0xFFFF, which to_sys turns back.
        win16::DRAWITEMSTRUCT& out = storage.api_draw_item;
        out.CtlType = static_cast<win16::UINT>(item->CtlType);
        out.CtlID = static_cast<win16::UINT>(item->CtlID);
        out.itemID = static_cast<win16::UINT>(item->itemID);
        out.itemAction = static_cast<win16::UINT>(item->itemAction);
        out.itemState = static_cast<win16::UINT>(item->itemState);
        out.hwndItem = api(item->hwndItem);
        out.hDC = api(item->hDC);
        out.rcItem = { item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom };
        out.itemData = static_cast<win16::DWORD>(item->itemData);
        result.lparam = reinterpret_cast<win16::LPARAM>(&out);
        break;
    }
    }
    return true;
}

// The reverse of to_api, and it cannot fail. Bits that to_api cut off are not recovered here,
// which is why InFlightMessage and the last retrieved message keep the system's original
// parameters beside the API form.
SysMessage to_sys(const ApiMessage& message, TranslationStorage& storage)
{
    SysMessage result;
    result.message = message.message;
    auto w = message.wparam;
    auto l = static_cast<std::uintptr_t>(message.lparam);
    switch (packing_of(message.message)) {
    case Packing::same:
        result.wparam = w;
        result.lparam = message.lparam;
        break;
    case Packing::command:
        result.wparam = make_wparam(w, high(l));
        result.lparam = handle_lparam(low(l));
        break;
    case Packing::scroll:
    case Packing::menu:
        // Scroll and menu messages share this branch because both keep the second half of wParam
        // in lParam's low word and the handle in its high word.
        result.wparam = make_wparam(w, low(l));
        result.lparam = handle_lparam(high(l));
        break;
    case Packing::activate:
        result.wparam = make_wparam(w, high(l));
        result.lparam = handle_lparam(low(l));
        break;
    case Packing::parent_notify:
        // The event is in wParam's low word in both forms, so the same test picks the branch in
        // each direction.
        if (is_create_or_destroy(w)) {
            result.wparam = make_wparam(w, high(l));
            result.lparam = handle_lparam(low(l));
        } else {
            result.wparam = w;
            result.lparam = message.lparam;
        }
        break;
    case Packing::signed_wparam:
        // 0xFFFF becomes -1 at full width and 5 stays 5. Values from 0x8000 up turn negative, so
        // 32767 is the largest index that can be passed.
        result.wparam = widen_index(w);
        result.lparam = message.lparam;
        break;
    case Packing::list_index_lparam:
        result.wparam = w;
        // The high word is ignored; a low word of 0xFFFF becomes -1, which LB_SETSEL takes as all
        // items.
        result.lparam = static_cast<LPARAM>(widen_index(low(l)));
        break;
    case Packing::edit_get_selection:
        // Whatever the caller passed is dropped, since the system would take it for addresses to
        // write to. With null pointers the edit control still answers the selection in its return
        // value, start in the low word and end in the high word.
        result.wparam = 0;
        result.lparam = 0;
        break;
    case Packing::draw_item: {
        result.wparam = w;
        const auto* item = reinterpret_cast<const win16::DRAWITEMSTRUCT*>(message.lparam);
        if (item == nullptr) {
            result.lparam = 0;
            break;
        }
        ::DRAWITEMSTRUCT& out = storage.sys_draw_item;
        out.CtlType = item->CtlType;
        out.CtlID = item->CtlID;
        // Without this case "no item" would reach the system as item 65535.
        out.itemID = item->itemID == 0xFFFF ? static_cast<UINT>(-1) : item->itemID;
        out.itemAction = item->itemAction;
        out.itemState = item->itemState;
        out.hwndItem = sys(item->hwndItem);
        out.hDC = sys(item->hDC);
        out.rcItem = { item->rcItem.left, item->rcItem.top, item->rcItem.right, item->rcItem.bottom };
        out.itemData = item->itemData;
        result.lparam = reinterpret_cast<LPARAM>(&out);
        break;
    }
    }
    return result;
}

namespace {
// The messages whose API procedures are now running on this thread, innermost last. The pointers
// are not owning: each record is a local of call_api_procedure, declared before its scope so that
// the entry is removed before the record goes away.
thread_local std::vector<InFlightMessage*> s_in_flight;
}

InFlightScope::InFlightScope(InFlightMessage& message) { s_in_flight.push_back(&message); }
// Removes the last entry without checking which it is, so scopes must end in the reverse order of
// their creation, on the thread that created them.
InFlightScope::~InFlightScope() { s_in_flight.pop_back(); }

// Finds the original of a message that an API procedure passes on to DefWindowProc, so that the
// system gets its own parameters back instead of a second translation.
InFlightMessage* in_flight_match(HWND hwnd, const ApiMessage& message)
{
    if (s_in_flight.empty())
        return nullptr;
    InFlightMessage* top = s_in_flight.back();
    // Just the innermost message is compared, and all its parts must agree. A procedure that
    // changes wParam before passing the message on gets no match, and DefWindowProc translates the
    // changed values.
    if (!same_window(top->hwnd, hwnd) || top->api.message != message.message || top->api.wparam != message.wparam
        || top->api.lparam != message.lparam)
        return nullptr;
    return top;
}

LRESULT thunk_answer(const InFlightMessage& message, win16::LRESULT answer)
{
    // When the procedure answers what DefWindowProc gave it, the system gets the full-width
    // result, which narrowing may have cut. The values alone are compared, so an equal answer the
    // procedure computed itself takes this path too.
    if (message.default_called && narrow(message.default_result) == answer)
        return message.default_result;
    return widen(answer);
}

} // namespace win32
