// TrackPopupMenu: places the menu, then lets the scripted user pick from it or dismiss it.
// As on the platform, the owner is the active window while the menu is tracked, and the
// window that was active before is active again afterwards.
#include <cctype>
#include <optional>

#include "base/text.h"
#include "platform/api/window.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_layout.h"
#include "platform/sim/menu_render.h"
#include "platform/sim/sim.h"
#include "platform/sim/window_internal.h"

namespace sim::menus {

using namespace win16;

namespace {

class Tracker;

struct TrackingState {
    std::vector<TrackRecord> history; // every call, oldest first
    bool active = false; // a menu is being tracked
    const Tracker* tracker = nullptr; // the loop that runs while active
};

TrackingState& tracking()
{
    static TrackingState s;
    return s;
}

struct Registration {
    Registration()
    {
        add_reset_hook([] { tracking() = TrackingState {}; });
    }
};
const Registration s_registration;

// One run of the menu loop: the open cascade and how the run ended.
class Tracker {
public:
    Tracker(UINT flags, HWND owner, const std::optional<RECT>& region)
        : m_flags(flags)
        , m_owner(owner)
        , m_region(region)
    {
    }

    void open_top(HMENU menu, int x, int y)
    {
        const MenuRecord& record = *find_menu(menu);
        m_cascade.push_back(OpenMenu { place_top_menu(menu, size_of(record), x, y, m_flags) });
    }

    bool done() const { return m_done; }
    TrackOutcome outcome() const { return m_outcome; }
    UINT command() const { return m_command; }
    const std::vector<CascadePlacement>& placement() const { return m_placement; }
    const std::string& rendering() const { return m_rendering; }
    std::string current_rendering() const { return cascade_alive() ? render_cascade(m_cascade) : std::string {}; }
    std::vector<CascadePlacement> current_placement() const
    {
        std::vector<CascadePlacement> open;
        if (cascade_alive()) {
            for (const OpenMenu& menu : m_cascade)
                open.push_back(menu.placement);
        }
        return open;
    }
    std::vector<int> current_highlights() const
    {
        std::vector<int> highlights;
        if (cascade_alive()) {
            for (const OpenMenu& menu : m_cascade)
                highlights.push_back(shown_highlight(menu));
        }
        return highlights;
    }
    const std::vector<int>& highlights() const { return m_highlights; }
    const std::vector<std::vector<MenuTreeItem>>& items() const { return m_items; }

    void handle(const Action& action)
    {
        // The program may have destroyed a menu or the owner while messages ran.
        if (!cascade_alive() || !IsWindow(m_owner)) {
            close(TrackOutcome::dismissed);
            return;
        }
        if (auto* request = std::get_if<PickPath>(&action))
            pick_path(*request, describe(action));
        else if (std::holds_alternative<Dismiss>(action))
            close(TrackOutcome::dismissed);
        else if (auto* click = std::get_if<ClickPoint>(&action))
            click_point(*click);
        else if (auto* move = std::get_if<MovePointer>(&action))
            move_to(move->x, move->y);
        else if (auto* key = std::get_if<Key>(&action))
            press(key->stroke);
        else if (auto* typed = std::get_if<TypeText>(&action))
            type(typed->text);
        else
            report_failure("TrackPopupMenu: \"" + describe(action) + "\" does not apply to a menu");
    }

    void close(TrackOutcome outcome)
    {
        m_placement.clear();
        m_highlights.clear();
        m_items.clear();
        for (const OpenMenu& open : m_cascade) {
            m_placement.push_back(open.placement);
            m_highlights.push_back(shown_highlight(open));
            // A copy: the program may destroy the menu as soon as the call returns.
            std::vector<MenuTreeItem>& items = m_items.emplace_back();
            if (const MenuRecord* record = find_menu(open.placement.menu)) {
                for (const MenuEntry& entry : record->entries)
                    items.push_back(MenuTreeItem { entry.flags, entry.id, entry.text, {} });
            }
        }
        m_rendering = render_cascade(m_cascade);
        m_outcome = outcome;
        m_done = true;
    }

private:
    // A separator can hold the menu's position (after a click on it) but shows and reports
    // no highlight.
    static int shown_highlight(const OpenMenu& open)
    {
        const MenuRecord* record = find_menu(open.placement.menu);
        if (!record || open.highlight < 0 || open.highlight >= static_cast<int>(record->entries.size()))
            return -1;
        return is_separator(record->entries[static_cast<std::size_t>(open.highlight)]) ? -1 : open.highlight;
    }

    bool cascade_alive() const
    {
        for (const OpenMenu& open : m_cascade) {
            if (!find_menu(open.placement.menu))
                return false;
        }
        return true;
    }

    const MenuRecord& menu_of(std::size_t level) const { return *find_menu(m_cascade[level].placement.menu); }
    const MenuEntry& entry_of(std::size_t level, int index) const { return menu_of(level).entries[static_cast<std::size_t>(index)]; }
    std::size_t deepest() const { return m_cascade.size() - 1; }

    void close_below(std::size_t level) { m_cascade.resize(level + 1); }

    void open_submenu(std::size_t level, int index)
    {
        close_below(level);
        m_cascade[level].highlight = index;
        const MenuEntry& entry = entry_of(level, index);
        const MenuRecord* submenu = find_menu(entry.submenu);
        if (!submenu)
            return;
        const RECT from = entry_rect(menu_of(level), m_cascade[level].placement.rect, index);
        m_cascade.push_back(OpenMenu { place_submenu(entry.submenu, size_of(*submenu), m_cascade[level].placement.rect, from), -1, index });
    }

    // The command goes to the owner posted, not sent: it arrives after TrackPopupMenu has
    // returned (PopupTest.ClickComesAfterTheMenuHasClosed).
    void pick(std::size_t level, int index)
    {
        close_below(level);
        m_cascade[level].highlight = index;
        m_command = entry_of(level, index).id;
        close(TrackOutcome::picked);
        PostMessage(m_owner, WM_COMMAND, m_command, 0);
    }

    // Why an entry cannot be picked, or null when it can.
    const char* refusal(const MenuEntry& entry) const
    {
        if (is_separator(entry))
            return "is a separator";
        if (is_unavailable(entry))
            return "is grayed";
        return nullptr;
    }

    // Enter, a mnemonic: a submenu item opens, a command is picked. On a grayed command the
    // menu closes without a command (PopupTest.KeysAndClicksThatMakeNoChoice); on a grayed
    // submenu parent nothing happens and the menu stays open (MenuBehaviourTest).
    void activate(std::size_t level, int index)
    {
        m_cascade[level].highlight = index;
        const MenuEntry& entry = entry_of(level, index);
        if (refusal(entry)) {
            if (!is_popup(entry))
                close(TrackOutcome::dismissed);
            return;
        }
        if (is_popup(entry)) {
            open_submenu(level, index);
            highlight_first(deepest());
        } else {
            pick(level, index);
        }
    }

    // A step of a path: a caption with or without its '&' markers, or "#n" for the n-th
    // item the menu holds (separators count).
    int find_step(const MenuRecord& menu, const std::string& step) const
    {
        if (step.size() > 1 && step[0] == '#') {
            const std::string digits = step.substr(1);
            if (digits.find_first_not_of("0123456789") != std::string::npos || digits.size() > 6)
                return -1;
            const int n = std::stoi(digits);
            return n < static_cast<int>(menu.entries.size()) ? n : -1;
        }
        for (std::size_t i = 0; i < menu.entries.size(); ++i) {
            const MenuEntry& entry = menu.entries[i];
            if (!is_separator(entry) && (entry.text == step || base::without_mnemonics(entry.text) == step))
                return static_cast<int>(i);
        }
        return -1;
    }

    void pick_path(const PickPath& request, const std::string& what)
    {
        close_below(0);
        const auto& path = request.path;
        if (path.empty()) {
            report_failure("TrackPopupMenu: " + what + ": the path is empty");
            return;
        }
        for (std::size_t step = 0; step < path.size(); ++step) {
            const std::size_t level = deepest();
            const int index = find_step(menu_of(level), path[step]);
            if (index < 0) {
                report_failure("TrackPopupMenu: " + what + ": no entry \"" + path[step] + "\" in the menu at level " + std::to_string(level));
                return;
            }
            const MenuEntry& entry = entry_of(level, index);
            if (const char* why = refusal(entry)) {
                m_cascade[level].highlight = index;
                report_failure("TrackPopupMenu: " + what + ": \"" + path[step] + "\" " + why);
                return;
            }
            const bool last = step + 1 == path.size();
            if (last && is_popup(entry)) {
                open_submenu(level, index);
                report_failure("TrackPopupMenu: " + what + ": \"" + path[step] + "\" opens a submenu, it is not a command");
                return;
            }
            if (!last && !is_popup(entry)) {
                m_cascade[level].highlight = index;
                report_failure("TrackPopupMenu: " + what + ": \"" + path[step] + "\" opens no submenu");
                return;
            }
            if (last)
                pick(level, index);
            else
                open_submenu(level, index);
        }
    }

    struct Spot {
        std::size_t level = 0;
        int index = -1; // the entry under the pointer, -1 on the frame
    };

    // The pointer moved to a point: over an entry of the deepest open menu under it, that
    // menu takes the position and the menus below it close. An entry is highlighted, a
    // grayed one too; a submenu parent opens its submenu at once with nothing highlighted in
    // it, and the keys then act in that submenu; a grayed parent opens nothing. On a
    // separator the menu holds the position there without showing a highlight, so the next
    // arrow key goes on from there. On a frame and outside every open menu nothing changes,
    // the highlight stays (MenuBehaviourTest). Answers where the pointer is, or nothing
    // outside the menus.
    std::optional<Spot> move_to(int x, int y)
    {
        for (std::size_t level = m_cascade.size(); level-- > 0;) {
            const RECT& rect = m_cascade[level].placement.rect;
            if (!contains(rect, x, y))
                continue;
            const int index = entry_at_point(menu_of(level), rect, x, y);
            if (index < 0)
                return Spot { level, index };
            const bool opens = is_popup(entry_of(level, index)) && !refusal(entry_of(level, index));
            if (opens && level < deepest() && m_cascade[level + 1].parent_entry == index) {
                close_below(level + 1);
            } else if (opens) {
                open_submenu(level, index);
            } else {
                close_below(level);
                m_cascade[level].highlight = index;
            }
            return Spot { level, index };
        }
        return std::nullopt;
    }

    // A click moves the pointer there first. Then the left button (or the right one with
    // TPM_RIGHTBUTTON) picks the command under it; on a separator, a grayed entry or a
    // submenu parent it picks nothing, on a frame it takes that menu's highlight away and
    // closes the menus below it. Without TPM_RIGHTBUTTON the right button does no more than
    // the move, on the entries and outside alike (PopupTest.RightClickOnAnEntry,
    // MenuBehaviourTest). A click outside every open menu closes the menu without a
    // command, unless it is inside the click rectangle.
    void click_point(const ClickPoint& click)
    {
        const std::optional<Spot> spot = move_to(click.x, click.y);
        if (click.button == MouseButton::right && !(m_flags & TPM_RIGHTBUTTON))
            return;
        if (!spot) {
            if (!(m_region && contains(*m_region, click.x, click.y)))
                close(TrackOutcome::dismissed);
            return;
        }
        if (spot->index < 0) {
            close_below(spot->level);
            m_cascade[spot->level].highlight = -1;
            return;
        }
        const MenuEntry& entry = entry_of(spot->level, spot->index);
        if (!refusal(entry) && !is_popup(entry))
            pick(spot->level, spot->index);
    }

    void highlight_first(std::size_t level)
    {
        m_cascade[level].highlight = -1;
        move_highlight(level, +1);
    }

    // Moves the highlight over the items, skipping separators and wrapping around.
    void move_highlight(std::size_t level, int delta)
    {
        const auto& entries = menu_of(level).entries;
        const int count = static_cast<int>(entries.size());
        int at = m_cascade[level].highlight;
        if (at < 0)
            at = delta > 0 ? -1 : count;
        for (int step = 0; step < count; ++step) {
            at = ((at + delta) % count + count) % count;
            if (!is_separator(entries[static_cast<std::size_t>(at)])) {
                m_cascade[level].highlight = at;
                return;
            }
        }
    }

    // The first entry of the menu with that mnemonic, wherever the highlight is: a shared
    // mnemonic always picks the same entry (PopupTest.KeysThatPick).
    void press_mnemonic(char letter)
    {
        const std::size_t level = deepest();
        const auto& entries = menu_of(level).entries;
        for (std::size_t at = 0; at < entries.size(); ++at) {
            const MenuEntry& entry = entries[at];
            if (!is_separator(entry) && base::has_mnemonic(entry.text, letter)) {
                activate(level, static_cast<int>(at));
                return;
            }
        }
        // No entry has that mnemonic: the platform only beeps.
    }

    // Typed characters reach the menu one by one as its mnemonics; a line end is Enter and a
    // blank Space.
    void type(const std::string& text)
    {
        for (char c : text) {
            if (m_done || !cascade_alive())
                return;
            if (c == '\n')
                press(base::KeyStroke("Enter"));
            else if (c == ' ')
                press(base::KeyStroke("Space"));
            else if (static_cast<unsigned char>(c) > ' ')
                press_mnemonic(c);
        }
    }

    void press(const base::KeyStroke& stroke)
    {
        using base::KeyCode;
        const std::size_t level = deepest();
        if (stroke.is(KeyCode::down))
            move_highlight(level, +1);
        else if (stroke.is(KeyCode::up))
            move_highlight(level, -1);
        else if (stroke.is(KeyCode::home))
            highlight_first(level);
        else if (stroke.is(KeyCode::end)) {
            m_cascade[level].highlight = -1;
            move_highlight(level, -1);
        } else if (stroke.is(KeyCode::right)) {
            const int at = m_cascade[level].highlight;
            if (at >= 0 && is_popup(entry_of(level, at)) && !refusal(entry_of(level, at))) {
                open_submenu(level, at);
                highlight_first(deepest());
            }
        } else if (stroke.is(KeyCode::left)) {
            if (level > 0)
                close_below(level - 1);
        } else if (stroke.is(KeyCode::escape)) {
            if (level > 0)
                close_below(level - 1);
            else
                close(TrackOutcome::dismissed);
        } else if (stroke.is(KeyCode::enter) || stroke.is(KeyCode::space)) {
            // Space acts as Enter; with nothing highlighted either closes the menu
            // (PopupTest.KeysAndClicksThatMakeNoChoice, MenuBehaviourTest).
            if (m_cascade[level].highlight >= 0)
                activate(level, m_cascade[level].highlight);
            else
                close(TrackOutcome::dismissed);
        } else if (stroke.key == KeyCode::none && !stroke.shift
            && (stroke.alt || std::isalnum(static_cast<unsigned char>(stroke.character)))) {
            // A letter or digit, or Alt+any character: a mnemonic.
            press_mnemonic(stroke.character);
        } else {
            report_failure("TrackPopupMenu: key " + base::key_name(stroke) + " does not apply to a menu");
        }
    }

    UINT m_flags; // TrackPopupMenu's flags
    HWND m_owner; // receives the command
    std::optional<RECT> m_region; // clicks inside it do not close the menu
    std::vector<OpenMenu> m_cascade; // the open menus, top menu first
    bool m_done = false; // the menu has closed
    TrackOutcome m_outcome = TrackOutcome::dismissed; // how it closed
    UINT m_command = 0; // the picked command
    std::vector<CascadePlacement> m_placement; // the open menus when it closed
    std::vector<int> m_highlights; // their highlights then
    std::vector<std::vector<MenuTreeItem>> m_items; // and their items
    std::string m_rendering; // and their picture
};

} // namespace

} // namespace sim::menus

namespace sim {

const std::vector<TrackRecord>& track_history() { return menus::tracking().history; }
const TrackRecord* last_track()
{
    const auto& history = menus::tracking().history;
    return history.empty() ? nullptr : &history.back();
}
void clear_track_history() { menus::tracking().history.clear(); }
bool menu_tracking() { return menus::tracking().active; }
std::string open_menu_rendering()
{
    const auto* tracker = menus::tracking().tracker;
    return tracker ? tracker->current_rendering() : std::string {};
}

std::vector<CascadePlacement> open_menu_placement()
{
    const auto* tracker = menus::tracking().tracker;
    return tracker ? tracker->current_placement() : std::vector<CascadePlacement> {};
}

std::vector<int> open_menu_highlights()
{
    const auto* tracker = menus::tracking().tracker;
    return tracker ? tracker->current_highlights() : std::vector<int> {};
}

const char* describe(TrackOutcome outcome)
{
    switch (outcome) {
    case TrackOutcome::refused:
        return "refused";
    case TrackOutcome::picked:
        return "picked";
    case TrackOutcome::dismissed:
        return "dismissed";
    case TrackOutcome::script_empty:
        return "script empty";
    }
    return "?";
}

} // namespace sim

namespace sim::menus {

namespace {

// Makes the owner the active window for the scope of one tracking.
class ActiveOwnerScope {
public:
    explicit ActiveOwnerScope(HWND owner)
        : m_owner(owner)
        , m_previous(active_window())
    {
        SetForegroundWindow(owner);
    }
    ~ActiveOwnerScope()
    {
        if (m_previous != nullptr && m_previous != m_owner && IsWindow(m_previous) && active_window() == m_owner)
            SetForegroundWindow(m_previous);
    }
    ActiveOwnerScope(const ActiveOwnerScope&) = delete;
    ActiveOwnerScope& operator=(const ActiveOwnerScope&) = delete;

private:
    HWND m_owner;
    HWND m_previous;
};

} // namespace

} // namespace sim::menus

namespace win16 {

BOOL TrackPopupMenu(HMENU menu, UINT flags, int x, int y, int reserved, HWND owner, const RECT* rect)
{
    using namespace sim::menus;
    auto& state = tracking();
    sim::TrackRecord record;
    record.menu = menu;
    record.flags = flags;
    record.x = x;
    record.y = y;
    record.reserved = reserved;
    record.owner = owner;
    if (rect)
        record.rect = *rect;
    const std::size_t slot = state.history.size();
    state.history.push_back(record);

    // One menu at a time, a live menu, a window to report to. A menu without entries
    // shows nothing and takes no action, as on the platform.
    const MenuRecord* top = find_menu(menu);
    if (state.active || !top || top->entries.empty() || !IsWindow(owner))
        return FALSE;

    state.active = true;
    ActiveOwnerScope foreground(owner);
    Tracker tracker(flags, owner, record.rect);
    tracker.open_top(menu, x, y);
    state.tracker = &tracker;
    const bool finished = sim::run_modal_loop(
        "TrackPopupMenu", [&] { return tracker.done(); }, [&](const sim::Action& action) { tracker.handle(action); });
    if (!finished)
        tracker.close(sim::TrackOutcome::script_empty);
    state.active = false;
    state.tracker = nullptr;

    // A reset while the loop ran (a test's observation step) has forgotten the record.
    if (slot >= state.history.size())
        return TRUE;
    sim::TrackRecord& done = state.history[slot];
    done.outcome = tracker.outcome();
    done.command = tracker.command();
    done.placement = tracker.placement();
    done.highlights = tracker.highlights();
    done.items = tracker.items();
    done.rendering = tracker.rendering();
    // Without TPM_RETURNCMD the answer is the same after a pick and after a dismissal.
    return TRUE;
}

} // namespace win16
