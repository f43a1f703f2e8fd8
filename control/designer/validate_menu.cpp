// Validation of the menu that OK builds: every entry's level follows from the one before,
// every entry has a name and no two share one. The first failure is reported and its line
// selected and loaded.
//
// Names are equal when the platform's lstrcmp says so, and its collation treats some
// different byte strings as equal ("ae" and "\xe6", a soft hyphen weighs nothing), so names
// cannot be hashed by their bytes. Instead the names are put in lstrcmp order once, where
// equal names stand next to each other: n log n comparisons instead of one for every pair.
#include "control/designer/designer.h"
#include "platform/api/text.h"

namespace tarvik {

using namespace win16;

namespace {

constexpr const char* MSG_BAD_LEVEL = "Invalid indention level for menu";
constexpr const char* MSG_NO_NAME = "All menu items must have names";
constexpr const char* MSG_DUPLICATE_NAME = "All menu items must have unique names";
constexpr const char* MSG_TOO_MANY = "A menu can have at most 667 items";
static_assert(MAX_MENU_ITEMS == 667, "MSG_TOO_MANY names the limit");
constexpr const char* MSG_GAP = "Line %d has no caption, but menu items follow it"; // counted from 1
constexpr const char* ERROR_CAPTION = "Tarvik Error";

// The failing line reported as every check reports it.
void report(HWND dialog, const char* message, int line)
{
    MessageBox(dialog, message, ERROR_CAPTION, MB_OK | MB_ICONHAND);
    select_line(dialog, line);
    TARVIK::LOADFIELDS(dialog);
}

int entry_count(const MenuItem* list)
{
    int n = 0;
    while (list[n].caption[0] != '\0')
        ++n;
    return n;
}

// A bottom-up merge sort of the indices 0..n-1 by name, using `spare` for the merges. It
// needs only a consistent comparison and, whatever the comparison answers, never leaves its
// arrays. Answers the array that holds the sorted indices.
int* sort_by_name(const MenuItem* list, int n, int* order, int* spare)
{
    for (int i = 0; i < n; ++i)
        order[i] = i;
    int* from = order;
    int* to = spare;
    for (int width = 1; width < n; width *= 2) {
        for (int left = 0; left < n; left += 2 * width) {
            const int middle = left + width < n ? left + width : n;
            const int right = left + 2 * width < n ? left + 2 * width : n;
            int a = left;
            int b = middle;
            int k = left;
            while (a < middle && b < right)
                to[k++] = lstrcmp(list[from[b]].name, list[from[a]].name) < 0 ? from[b++] : from[a++];
            while (a < middle)
                to[k++] = from[a++];
            while (b < right)
                to[k++] = from[b++];
        }
        int* swap = from;
        from = to;
        to = swap;
    }
    return from;
}

// Whether another of the list's n entries has the same name as entry i. The names are
// sorted the first time it is asked, so a menu that fails before any name is compared costs
// no sorting. A list longer than a block can hold (OK never builds one) does not fit the
// arrays and is checked name against name.
class SharedNames {
public:
    SharedNames(const MenuItem* list, int n)
        : m_list(list)
        , m_n(n)
    {
    }

    bool shared(int i)
    {
        if (m_n > MAX_MENU_ITEMS)
            return compared_with_every_other(i);
        if (!m_indexed) {
            mark();
            m_indexed = true;
        }
        return m_shared[i];
    }

private:
    void mark()
    {
        const int* sorted = sort_by_name(m_list, m_n, m_order, m_spare);
        for (int i = 0; i < m_n; ++i)
            m_shared[i] = false;
        for (int k = 1; k < m_n; ++k) {
            if (lstrcmp(m_list[sorted[k - 1]].name, m_list[sorted[k]].name) == 0) {
                m_shared[sorted[k - 1]] = true;
                m_shared[sorted[k]] = true;
            }
        }
    }

    bool compared_with_every_other(int i) const
    {
        for (int j = 0; j < m_n; ++j) {
            if (j != i && lstrcmp(m_list[j].name, m_list[i].name) == 0)
                return true;
        }
        return false;
    }

    const MenuItem* m_list;
    int m_n;
    bool m_indexed = false;
    int m_order[MAX_MENU_ITEMS]; // entry indices, then sorted by name
    int m_spare[MAX_MENU_ITEMS]; // the merge sort's second array
    bool m_shared[MAX_MENU_ITEMS]; // per entry: another entry has its name
};

} // namespace

bool menu_has_no_gap(HWND dialog, const LineScan& scan)
{
    for (int i = scan.entries + 1; i < scan.lines; ++i) {
        if (line_makes_entry(dialog, i)) {
            char message[64];
            wsprintf(message, MSG_GAP, scan.entries + 1);
            report(dialog, message, scan.entries);
            return false;
        }
    }
    return true;
}

bool menu_fits(HWND dialog, const LineScan& scan)
{
    if (scan.entries <= MAX_MENU_ITEMS)
        return true;
    report(dialog, MSG_TOO_MANY, MAX_MENU_ITEMS);
    return false;
}

std::int16_t TARVIK::VALIDATEMENU(HWND dialog, const MenuItem* list)
{
    if (list == nullptr)
        return 1;
    const int n = entry_count(list);
    SharedNames names(list, n);
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        const MenuItem& item = list[i];
        const char* message = nullptr;
        const int level = item.indention;
        if (level < 0 || level > previous + 1) {
            message = MSG_BAD_LEVEL;
        } else {
            previous = level;
            if (item.name[0] == '\0')
                message = MSG_NO_NAME;
            else if (names.shared(i))
                message = MSG_DUPLICATE_NAME;
        }
        if (message == nullptr)
            continue;
        if (dialog != nullptr)
            report(dialog, message, i);
        return 0;
    }
    return 1;
}

} // namespace tarvik
