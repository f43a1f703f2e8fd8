// The window store: 16-bit handles, creation and destruction with the platform's message
// order (WindowMessagesTest.CreationSendsCreateSizeMoveThenShowsAndActivates and
// WindowMessagesTest.DestroyGoesToOwnedWindowsThenParentBeforeChildrenAndNcDestroyChildrenFirst),
// window text, window longs and extra bytes, and the lookups of window_internal.h.
#include <algorithm>
#include <cstring>
#include <memory>
#include <unordered_map>
#include <utility>

#include "platform/api/window.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"
#include "platform/sim/window_store.h"

namespace sim::store {

namespace {

using namespace win16;

// 0 is no window and 0xFFFF means "every top-level window" to the platform.
constexpr WORD s_first_handle = 1;
constexpr WORD s_last_handle = 0xFFFE;

// The map owns the windows, and the lists hold only handles. Each Window has its own allocation,
// so a Window pointer survives other windows being added or removed and ends only with its own
// record.
struct WindowTable {
    std::unordered_map<WORD, std::unique_ptr<Window>> windows;
    WindowList top_level; // creation order; the last one is on top
    WORD next_handle = s_first_handle; // round-robin, so stale handles rarely alias
};

WindowTable& table()
{
    static WindowTable t;
    return t;
}

// A static inside a function exists from its first use, so hooks can be added from static
// initialisers in other files, whatever order those run in.
std::vector<WindowDestroyHook>& destroy_hooks()
{
    static std::vector<WindowDestroyHook> hooks;
    return hooks;
}

WORD allocate_handle()
{
    auto& t = table();
    // As many tries as there are handles, 1 to 0xFFFE, so each value is tested once before 0
    // reports that none is free.
    for (int tries = 0; tries < s_last_handle; ++tries) {
        WORD value = t.next_handle;
        // After 0xFFFE the count wraps to 1, which skips both reserved values.
        t.next_handle = value == s_last_handle ? s_first_handle : static_cast<WORD>(value + 1);
        if (!t.windows.contains(value))
            return value;
    }
    return 0;
}

WORD handle_value(HWND hwnd) { return static_cast<WORD>(reinterpret_cast<std::uintptr_t>(hwnd)); }

// The list that holds the window's handle. A child's parent must still be in the table for this to
// find the right one, which is why destroy_records removes children before their parent.
WindowList& siblings_of(const Window& w)
{
    if (auto* parent = find_window(w.parent))
        return parent->children;
    return table().top_level;
}

// Removes the record of a window whose children are already gone.
void remove_record(Window& w, bool run_hooks)
{
    // Copied because the record, and the reference w with it, is gone after the erase at the end.
    HWND hwnd = w.handle;
    // Hooks run while the record is still in the table, so they can still look the window up.
    if (run_hooks) {
        for (auto hook : destroy_hooks())
            hook(hwnd);
    }
    forget_focus(hwnd);
    // The oldest sibling goes first when its parent closes, the newest when a form closes its
    // controls one by one; any other is searched for from the end.
    auto& siblings = siblings_of(w);
    // A reverse iterator's base is one place past its element, so the erase steps on by one before
    // taking the base, which then points at the element itself.
    if (!siblings.empty() && siblings.front() == hwnd)
        siblings.pop_front();
    else if (auto found = std::find(siblings.rbegin(), siblings.rend(), hwnd); found != siblings.rend())
        siblings.erase(std::next(found).base());
    // Has to come before the erase, which frees the record this pointer is read from.
    --w.window_class->live_windows;
    table().windows.erase(handle_value(hwnd));
}

// Children first, then WM_NCDESTROY to the window itself; the handle is dead afterwards.
void destroy_records(HWND hwnd, bool send_messages)
{
    auto* w = find_window(hwnd);
    if (!w)
        return;
    // A copy, because each child removed takes itself out of the parent's own list.
    auto children = w->children;
    for (HWND child : children)
        destroy_records(child, send_messages);
    if (send_messages) {
        SendMessage(hwnd, WM_NCDESTROY, 0, 0);
        // The window procedure can destroy windows while it handles the message, so the pointer is
        // looked up again before it is used. The same pattern follows the other messages sent
        // here.
        w = find_window(hwnd);
        if (!w)
            return;
    }
    remove_record(*w, true);
}

// WM_DESTROY to the window, then to each child in order, depth first.
void send_destroy_messages(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return;
    // Set before the message goes out, so that a DestroyWindow call from the WM_DESTROY handler
    // returns at once instead of starting over.
    w->destroying = true;
    SendMessage(hwnd, WM_DESTROY, 0, 0);
    w = find_window(hwnd);
    if (!w)
        return;
    // Handlers can destroy siblings during the walk. The copy keeps the iteration valid, and the
    // check below skips children that are gone or already being destroyed by a nested call.
    auto children = w->children;
    for (HWND child : children) {
        if (auto* c = find_window(child); c && !c->destroying)
            send_destroy_messages(child);
    }
}

// The reset between runs: no window procedure is called, but the destroy hooks still run for each
// record removed.
void destroy_all_silently()
{
    auto top = table().top_level;
    // Works on a copy from the topmost window down, since each removal changes the real list.
    for (auto it = top.rbegin(); it != top.rend(); ++it)
        destroy_records(*it, false);
    // A fresh table also sets the next handle back to 1, so handles are dealt out in the same
    // order after each reset.
    table() = WindowTable {};
    // Comes after the windows, whose removal still counts down live_windows in their class.
    forget_application_classes();
}

void count_windows(Accounting& accounting) { accounting.windows += static_cast<int>(table().windows.size()); }

struct Registration {
    Registration()
    {
        add_reset_hook(destroy_all_silently);
        add_accounting_hook(count_windows);
    }
};
// Exists only for its constructor, which adds both hooks during static initialisation, before main
// runs.
const Registration s_registration;

int resolve_default(int value, int fallback) { return value == CW_USEDEFAULT ? fallback : value; }

} // namespace

HWND to_handle(WORD value) { return reinterpret_cast<HWND>(static_cast<std::uintptr_t>(value)); }

// The pointer is good only until the window is destroyed, so callers look it up again after
// anything that may run a window procedure.
Window* find_window(HWND hwnd)
{
    auto value = reinterpret_cast<std::uintptr_t>(hwnd);
    // Checked at full width before the cast: 0x10001 would otherwise be cut to 1 and find an
    // unrelated window.
    if (value == 0 || value > s_last_handle)
        return nullptr;
    auto& windows = table().windows;
    auto it = windows.find(static_cast<WORD>(value));
    return it == windows.end() ? nullptr : it->second.get();
}

const WindowList& top_level_windows() { return table().top_level; }

// The order is that of the hash map, so it says nothing about age or stacking. The handles are
// copied, so a caller may destroy windows while going through them.
std::vector<HWND> all_windows()
{
    std::vector<HWND> result;
    for (auto& [value, w] : table().windows)
        result.push_back(w->handle);
    return result;
}

HWND create_window(const char* class_name, const char* window_name, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    // The refusals come first, before a record or handle exists, so they have nothing to undo.
    auto* window_class = find_class(class_name);
    if (!window_class)
        return nullptr;
    bool child = (style & WS_CHILD) != 0;
    if (parent && !find_window(parent))
        return nullptr;
    if (child && !parent)
        return nullptr;
    if (sim::should_fail(sim::Resource::window))
        return nullptr;
    WORD value = allocate_handle();
    if (value == 0)
        return nullptr;

    // An overlapped top-level window always has a caption
    // (WindowRulesTest.AnOverlappedWindowAlwaysHasACaption).
    if (!child && !(style & WS_POPUP))
        style |= WS_CAPTION;
    // The defaults of CW_USEDEFAULT: the top-left corner, three quarters of the screen.
    x = resolve_default(x, 0);
    y = resolve_default(y, 0);
    // On a screen 640 wide the default width is 480. Negative sizes become 0, so the rectangle is
    // never inverted here.
    width = std::max(0, resolve_default(width, sim::screen_width() * 3 / 4));
    height = std::max(0, resolve_default(height, sim::screen_height() * 3 / 4));

    auto record = std::make_unique<Window>();
    Window& w = *record;
    w.handle = to_handle(value);
    w.window_class = window_class;
    w.procedure = window_class->description.lpfnWndProc;
    // Shown below, after WM_CREATE (WindowMessagesTest.CreationSendsCreateSizeMoveThenShowsAndActivates).
    w.style = style & ~WS_VISIBLE;
    // For a child window the menu argument carries the control's id instead of a menu, and only
    // its low 16 bits are kept.
    w.id = child ? static_cast<int>(static_cast<WORD>(reinterpret_cast<std::uintptr_t>(menu))) : 0;
    w.parent = child ? parent : nullptr;
    // The owner is the top-level window above the given parent, so a pop-up created from a control
    // belongs to the form and not to the control.
    w.owner = child ? nullptr : (parent ? root_window(parent) : nullptr);
    w.menu = child ? nullptr : menu;
    w.instance = instance;
    w.rect = RECT { x, y, x + width, y + height };
    // A name that is really a small integer is no pointer to text and must not be read as a
    // string.
    w.text = window_name && !IS_INTRESOURCE(window_name) ? window_name : "";
    w.extra.assign(static_cast<std::size_t>(window_class->description.cbWndExtra), 0);
    HWND hwnd = w.handle;
    // Stored before WM_CREATE so that the procedure can already use its handle. Moving the pointer
    // into the map leaves the Window where it is, so w still refers to it.
    table().windows.emplace(value, std::move(record));
    siblings_of(w).push_back(hwnd);
    ++window_class->live_windows;

    // Shows the procedure the requested style, WS_VISIBLE and the added caption included, and the
    // sizes after defaults, although the stored style is not visible yet.
    CREATESTRUCT create { param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), window_name,
        class_name, 0 };
    if (SendMessage(hwnd, WM_CREATE, 0, reinterpret_cast<LPARAM>(&create)) == -1) {
        // A refused creation sends WM_NCDESTROY but no WM_DESTROY
        // (WindowMessagesTest.RefusedCreationSendsNcDestroyButNoDestroy).
        destroy_records(hwnd, true);
        return nullptr;
    }
    // The WM_CREATE handler may have destroyed the window, so w is not used from here on.
    auto* created = find_window(hwnd);
    if (!created || created->destroying)
        return nullptr;
    RECT client = client_area_in_window(*created);
    SendMessage(hwnd, WM_SIZE, SIZE_RESTORED, MAKELPARAM(static_cast<WORD>(client.right - client.left), static_cast<WORD>(client.bottom - client.top)));
    if (auto* moved = find_window(hwnd)) {
        RECT c = client_area_in_window(*moved);
        // The position sent is that of the client area: the window's corner plus the client area's
        // offset inside the window.
        SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(static_cast<WORD>(moved->rect.left + c.left), static_cast<WORD>(moved->rect.top + c.top)));
    }
    if (!find_window(hwnd))
        return nullptr;
    // Tests the requested style, since the record's own copy had the bit removed.
    if (style & WS_VISIBLE)
        ShowWindow(hwnd, SW_SHOW);
    return find_window(hwnd) ? hwnd : nullptr;
}

// Works in a fixed order: hide, destroy the owned windows, give up focus, send WM_DESTROY down the
// tree, then remove the records from the leaves up. Handlers can run in between, so the handle is
// checked again along the way.
BOOL destroy_window(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return FALSE;
    if (w->destroying) // already on its way out (a call from its own WM_DESTROY)
        return TRUE;
    bool child = (w->style & WS_CHILD) != 0;
    if (w->style & WS_VISIBLE) {
        // Only child windows receive WM_SHOWWINDOW when destroyed
        // (WindowMessagesTest.FocusAndActivationFollowThePlatformsMessageOrder).
        if (child) {
            ShowWindow(hwnd, SW_HIDE);
        } else {
            release_focus_before_hide(hwnd);
            if (auto* still = find_window(hwnd))
                still->style &= ~WS_VISIBLE;
        }
    }
    // A handler destroyed the window while it was being hidden; the work is done, so this counts
    // as success.
    if (!find_window(hwnd))
        return TRUE;
    if (!child) {
        // Owned windows go first, the topmost first.
        auto top = table().top_level;
        // Each owned window goes through the whole sequence itself, so the walk uses a copy of the
        // list and skips handles that an earlier round already removed.
        for (auto it = top.rbegin(); it != top.rend(); ++it) {
            if (auto* owned = find_window(*it); owned && owned->owner == hwnd)
                destroy_window(*it);
        }
    }
    // Covers a window that is active at this point although the hiding step was skipped or did not
    // settle it, for example one that was not visible.
    if (!child && focus_state().active == hwnd)
        release_focus_before_hide(hwnd);
    send_destroy_messages(hwnd);
    destroy_records(hwnd, true);
    return TRUE;
}

// Hooks run in the order they were added, once per removed window, and stay registered across
// resets.
void add_destroy_hook(WindowDestroyHook hook) { destroy_hooks().push_back(hook); }

} // namespace sim::store

namespace sim {

using namespace win16;
using store::find_window;

void add_window_destroy_hook(WindowDestroyHook hook) { store::add_destroy_hook(hook); }

// A null parent asks for the top-level windows, while a handle that names no window gives an empty
// list. The result is a copy, so it does not follow later changes.
std::vector<HWND> child_windows(HWND parent)
{
    const store::WindowList* list = &store::top_level_windows();
    if (parent) {
        auto* w = find_window(parent);
        if (!w)
            return {};
        list = &w->children;
    }
    return { list->begin(), list->end() };
}

HWND find_child(HWND parent, int id)
{
    auto* w = find_window(parent);
    if (!w)
        return nullptr;
    // Looks at direct children only; when several share an id, the first in list order wins.
    for (HWND child : w->children) {
        if (auto* c = find_window(child); c && c->id == id)
            return child;
    }
    return nullptr;
}

std::string window_class_name(HWND hwnd)
{
    auto* w = find_window(hwnd);
    return w ? w->window_class->name : std::string {};
}

bool is_window_of_class(HWND hwnd, const char* class_name)
{
    auto* w = find_window(hwnd);
    return w && store::class_name_is(w->window_class->name, class_name);
}

WNDPROC set_window_procedure(HWND hwnd, WNDPROC procedure)
{
    auto* w = find_window(hwnd);
    // A null procedure is refused and the old one stays, so the window can always be called.
    if (!w || !procedure)
        return nullptr;
    // Answers the previous procedure, which a subclassing caller needs to pass messages on.
    return std::exchange(w->procedure, procedure);
}

HWND window_owner(HWND hwnd)
{
    auto* w = find_window(hwnd);
    return w ? w->owner : nullptr;
}

// Climbs parent links, not owner links, so an owned pop-up is its own root. A handle that names no
// window gives null.
HWND root_window(HWND hwnd)
{
    auto* w = find_window(hwnd);
    while (w && w->parent) {
        hwnd = w->parent;
        w = find_window(hwnd);
    }
    return w ? hwnd : nullptr;
}

bool is_same_or_ancestor(HWND ancestor, HWND hwnd)
{
    if (!ancestor)
        return false;
    // Starts at the window itself, so a window counts as its own ancestor. The climb ends at a
    // top-level window, whose null parent finds nothing; owners are not followed.
    for (auto* w = find_window(hwnd); w; w = find_window(w->parent)) {
        if (w->handle == ancestor)
            return true;
    }
    return false;
}

} // namespace sim

namespace win16 {

using sim::store::find_window;

HWND CreateWindow(const char* class_name, const char* window_name, DWORD style, int x, int y, int width, int height,
    HWND parent, HMENU menu, HINSTANCE instance, void* param)
{
    return sim::store::create_window(class_name, window_name, style, x, y, width, height, parent, menu, instance, param);
}

BOOL DestroyWindow(HWND hwnd) { return sim::store::destroy_window(hwnd); }

BOOL IsWindow(HWND hwnd) { return find_window(hwnd) ? TRUE : FALSE; }

// Answers the previous value. A result of 0 can mean a stored zero as well as a refused call.
LONG SetWindowLong(HWND hwnd, int index, LONG value)
{
    auto* w = find_window(hwnd);
    if (!w)
        return 0;
    LONG previous = 0;
    // With 8 extra bytes, index 4 is the last that fits (4 + 4 = 8), and index 5 is refused.
    if (index >= 0) {
        // Four bytes inside the extra bytes, or nothing changes.
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size())
            return 0;
        // Copied bytewise because the index need not be a multiple of four.
        std::memcpy(&previous, w->extra.data() + index, sizeof previous);
        std::memcpy(w->extra.data() + index, &value, sizeof value);
        return previous;
    }
    switch (index) {
    case GWL_STYLE:
        previous = static_cast<LONG>(w->style);
        // Only the stored bits change: nothing is shown, hidden or sent from here.
        w->style = static_cast<DWORD>(value);
        return previous;
    case GWL_ID:
        previous = w->id;
        w->id = value;
        return previous;
    default:
        return 0;
    }
}

LONG GetWindowLong(HWND hwnd, int index)
{
    auto* w = find_window(hwnd);
    if (!w)
        return 0;
    // The same bounds as in SetWindowLong, so a value that could not be stored reads as 0.
    if (index >= 0) {
        if (static_cast<std::size_t>(index) + sizeof(LONG) > w->extra.size())
            return 0;
        LONG value = 0;
        std::memcpy(&value, w->extra.data() + index, sizeof value);
        return value;
    }
    switch (index) {
    case GWL_STYLE:
        return static_cast<LONG>(w->style);
    case GWL_ID:
        return w->id;
    default:
        return 0;
    }
}

// A child's parent, a pop-up's owner, nothing for an overlapped window
// (WindowRulesTest.GetParentAnswersTheParentThePopupsOwnerOrNothing).
HWND GetParent(HWND hwnd)
{
    auto* w = find_window(hwnd);
    if (!w)
        return nullptr;
    if (w->style & WS_CHILD)
        return w->parent;
    return (w->style & WS_POPUP) ? w->owner : nullptr;
}

int GetDlgCtrlID(HWND hwnd)
{
    auto* w = find_window(hwnd);
    // Answers 0 for a window without WS_CHILD, even if GWL_ID has stored a number in it.
    return w && (w->style & WS_CHILD) ? w->id : 0;
}

BOOL SetWindowText(HWND hwnd, const char* text)
{
    if (!find_window(hwnd))
        return FALSE;
    // The text goes through the window procedure, so a class or subclass can handle it its own
    // way; the record's text is not written here.
    return SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text)) ? TRUE : FALSE;
}

int GetWindowText(HWND hwnd, char* buffer, int max_count)
{
    // A missing buffer or a count of zero or less returns before the message, leaving the buffer
    // untouched.
    if (!find_window(hwnd) || !buffer || max_count <= 0)
        return 0;
    // Capped at the largest 16-bit value, so a count of 70000 is passed on as 65535 instead of
    // risking a wrap to a small number.
    auto limit = static_cast<WPARAM>(std::min(max_count, 0xFFFF));
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXT, limit, reinterpret_cast<LPARAM>(buffer)));
}

int GetWindowTextLength(HWND hwnd)
{
    if (!find_window(hwnd))
        return 0;
    // The length is whatever the procedure answers, as with the text itself, so the two agree only
    // if it handles both messages alike.
    return static_cast<int>(SendMessage(hwnd, WM_GETTEXTLENGTH, 0, 0));
}

} // namespace win16
