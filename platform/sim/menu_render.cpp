// Draws the open menus of a cascade as text boxes on a character grid of the screen.
#include <algorithm>

#include "base/text.h"
#include "platform/sim/menu_layout.h"
#include "platform/sim/menu_render.h"

namespace sim::menus {

using namespace win16;
using namespace menu_metrics;

namespace {

constexpr int row_height = 16; // pixels per grid row at the top menu's position

class Canvas {
public:
    void put(int row, int column, char c)
    {
        if (row < 0 || column < 0)
            return;
        if (static_cast<std::size_t>(row) >= m_rows.size())
            m_rows.resize(static_cast<std::size_t>(row) + 1);
        std::string& line = m_rows[static_cast<std::size_t>(row)];
        if (static_cast<std::size_t>(column) >= line.size())
            line.resize(static_cast<std::size_t>(column) + 1, ' ');
        line[static_cast<std::size_t>(column)] = c;
    }
    void put(int row, int column, const std::string& text)
    {
        for (std::size_t i = 0; i < text.size(); ++i)
            put(row, column + static_cast<int>(i), text[i]);
    }
    std::string text() const
    {
        std::vector<std::string> rows = m_rows;
        for (auto& row : rows)
            row.erase(row.find_last_not_of(' ') + 1);
        while (!rows.empty() && rows.back().empty())
            rows.pop_back();
        std::string result;
        for (const auto& row : rows)
            result += row + "\n";
        return result;
    }

private:
    std::vector<std::string> m_rows; // grid rows, each as long as its last drawn cell
};

// The caption with '_' before its mnemonic letter; tabs shown as blanks, other control bytes
// (a line break too) escaped, so that a caption never breaks the grid's rows.
std::string caption_cells(const std::string& caption)
{
    const base::Mnemonic mnemonic = base::read_mnemonic(caption);
    std::string text = mnemonic.shown;
    if (mnemonic.position >= 0)
        text.insert(static_cast<std::size_t>(mnemonic.position), 1, '_');
    std::replace(text.begin(), text.end(), '\t', ' ');
    return base::escaped(text);
}

// One entry's row inside the box edges: check mark, blank, grayed mark, caption, blank,
// submenu arrow.
std::string entry_cells(const MenuEntry& entry, int inner)
{
    std::string left;
    left += (entry.flags & MF_CHECKED) ? '*' : ' ';
    left += ' ';
    left += is_unavailable(entry) ? '~' : ' ';
    left += caption_cells(entry.text);
    const int room = std::max(0, inner - 2);
    left.resize(static_cast<std::size_t>(room), ' ');
    return left + ' ' + (is_popup(entry) ? '>' : ' ');
}

// A box is as wide as its widest caption needs, 8 columns more than the caption's shown
// characters (a tab is one), whatever the menu's width in pixels.
int box_columns(const MenuRecord& menu)
{
    int widest = 0;
    for (const MenuEntry& entry : menu.entries) {
        if (!is_separator(entry))
            widest = std::max(widest, static_cast<int>(base::without_mnemonics(entry.text).size()));
    }
    return 8 + widest;
}

// A row of the box: its cells between two border characters.
std::string bordered(char left, const std::string& cells, char right)
{
    std::string row(1, left);
    row.append(cells);
    row.push_back(right);
    return row;
}

// The entries a menu shows: all of them, or for a menu cut to the screen's height those that
// fit inside it, scrolled so that the highlighted entry is among them.
struct VisibleEntries {
    std::size_t first = 0;
    std::size_t end = 0;
};
VisibleEntries visible_entries(const MenuRecord& menu, const OpenMenu& open)
{
    VisibleEntries shown { 0, menu.entries.size() };
    if (!open.placement.clamped)
        return shown;
    const int room = open.placement.rect.bottom - open.placement.rect.top - 2 * frame;
    auto fits = [&](std::size_t first, std::size_t end) {
        int used = 0;
        for (std::size_t i = first; i < end; ++i)
            used += entry_height(menu.entries[i]);
        return used <= room;
    };
    shown.end = 0;
    while (shown.end < menu.entries.size() && fits(0, shown.end + 1))
        ++shown.end;
    const auto highlight = static_cast<std::size_t>(std::max(open.highlight, 0));
    while (highlight >= shown.end && shown.end < menu.entries.size()) {
        ++shown.end;
        while (!fits(shown.first, shown.end))
            ++shown.first;
    }
    return shown;
}

void draw_menu(Canvas& canvas, const MenuRecord& menu, const OpenMenu& open, int top_row, int column)
{
    const int columns = box_columns(menu);
    const int inner = columns - 2;
    const std::string rule(static_cast<std::size_t>(inner), '-');
    const std::string edge = bordered('+', rule, '+');

    canvas.put(top_row, column, edge);
    int row = top_row + 1;
    const VisibleEntries shown = visible_entries(menu, open);
    for (std::size_t i = shown.first; i < shown.end; ++i, ++row) {
        const MenuEntry& entry = menu.entries[i];
        if (is_separator(entry)) {
            canvas.put(row, column, bordered('|', rule, '|'));
            continue;
        }
        const bool highlighted = static_cast<int>(i) == open.highlight;
        canvas.put(row, column, bordered(highlighted ? '[' : '|', entry_cells(entry, inner), highlighted ? ']' : '|'));
    }
    canvas.put(row, column, edge);
}

// The grid row of a submenu's top edge: its first entry beside the parent entry, or, when it
// was moved up, its last entry beside it; a further shift in pixels moves it by whole rows.
int submenu_top_row(const OpenMenu& open, const MenuRecord& menu, const RECT& parent_entry, int parent_entry_row)
{
    const RECT& rect = open.placement.rect;
    const int entries = static_cast<int>(menu.entries.size());
    if (open.placement.moved_up) {
        const int bottom_row = parent_entry_row + 1 + (rect.bottom - (parent_entry.bottom + frame)) / row_height;
        return std::max(0, bottom_row - entries - 1);
    }
    return std::max(0, parent_entry_row - 1 + (rect.top - (parent_entry.top - frame)) / row_height);
}

} // namespace

std::string render_cascade(const std::vector<OpenMenu>& cascade)
{
    Canvas canvas;
    int parent_top_row = 0;
    int parent_column = 0;
    int parent_columns = 0;
    const MenuRecord* parent = nullptr;
    const OpenMenu* parent_open = nullptr;
    for (const OpenMenu& open : cascade) {
        const MenuRecord* menu = find_menu(open.placement.menu);
        if (!menu)
            break;
        int top_row = std::max(0, open.placement.rect.top) / row_height;
        int column = std::max(0, open.placement.rect.left) / character_width;
        if (parent && open.parent_entry >= 0) {
            const RECT entry = entry_rect(*parent, parent_open->placement.rect, open.parent_entry);
            top_row = submenu_top_row(open, *menu, entry, parent_top_row + 1 + open.parent_entry);
            // Beside the parent's box, on the side it opened to.
            column = open.placement.rect.left >= parent_open->placement.rect.left ? parent_column + parent_columns
                                                                                  : std::max(0, parent_column - box_columns(*menu));
        }
        draw_menu(canvas, *menu, open, top_row, column);
        parent = menu;
        parent_open = &open;
        parent_top_row = top_row;
        parent_column = column;
        parent_columns = box_columns(*menu);
    }
    return canvas.text();
}

} // namespace sim::menus
