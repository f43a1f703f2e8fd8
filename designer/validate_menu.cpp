// Validation of the menu that OK builds: every entry's level follows from the one before,
// every entry has a name and no two share one. The first failure is reported and its line
// selected and loaded.
//
// Names are equal when the platform's lstrcmp says so, and its collation treats some
// different byte strings as equal ("ae" and "\xe6", a soft hyphen weighs nothing), so names
// cannot be hashed by their bytes. Instead the names are put in lstrcmp order once, where
// equal names stand next to each other: n log n comparisons instead of one for every pair.
#include "designer/designer.h"
#include "platform/api/heap.h"
#include "platform/api/text.h"

namespace tarvik {

using namespace win16;

namespace {

constexpr const char* MSG_BAD_LEVEL = "Invalid indention level for menu";
constexpr const char* MSG_NO_NAME = "All menu items must have names";
constexpr const char* MSG_DUPLICATE_NAME = "All menu items must have unique names";
constexpr const char* ERROR_CAPTION = "Tarvik Error";

int entry_count(const MenuItem* list)
{
    int n = 0;
    while (list[n].caption[0] != '\0')
        ++n;
    return n;
}

// Working arrays for n entries: the entry indices in name order, a second array for the
// merges, and per entry whether another entry has the same name.
struct NameIndex {
    int* order;
    int* spare;
    bool* shared;
};

// A bottom-up merge sort of the indices by name. It needs only a consistent comparison and,
// whatever the comparison answers, never leaves its arrays. Answers the sorted array.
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

// Marks every entry whose name another entry of the n shares.
void mark_shared_names(const MenuItem* list, int n, const NameIndex& index)
{
    const int* sorted = sort_by_name(list, n, index.order, index.spare);
    for (int i = 0; i < n; ++i)
        index.shared[i] = false;
    for (int k = 1; k < n; ++k) {
        if (lstrcmp(list[sorted[k - 1]].name, list[sorted[k]].name) == 0) {
            index.shared[sorted[k - 1]] = true;
            index.shared[sorted[k]] = true;
        }
    }
}

// The working arrays: on the stack for any list a block can hold, from the heap for a
// longer one (which OK never builds).
class NameIndexStorage {
public:
    explicit NameIndexStorage(int n)
    {
        if (n <= MAX_MENU_ITEMS) {
            m_index = { m_order, m_spare, m_shared };
            return;
        }
        const auto bytes = static_cast<DWORD>(n) * (2 * sizeof(int) + sizeof(bool));
        m_block = GlobalAlloc(GMEM_FIXED, bytes);
        auto* memory = m_block ? static_cast<unsigned char*>(GlobalLock(m_block)) : nullptr;
        if (memory == nullptr)
            return;
        auto* ints = reinterpret_cast<int*>(memory);
        m_index = { ints, ints + n, reinterpret_cast<bool*>(ints + 2 * n) };
    }
    ~NameIndexStorage()
    {
        if (m_block)
            GlobalFree(m_block);
    }
    NameIndexStorage(const NameIndexStorage&) = delete;
    NameIndexStorage& operator=(const NameIndexStorage&) = delete;

    // Null when the heap could not give the arrays.
    const NameIndex* index() const { return m_index.order ? &m_index : nullptr; }

private:
    int m_order[MAX_MENU_ITEMS];
    int m_spare[MAX_MENU_ITEMS];
    bool m_shared[MAX_MENU_ITEMS];
    HGLOBAL m_block = 0;
    NameIndex m_index { nullptr, nullptr, nullptr };
};

} // namespace

std::int16_t TARVIK::VALIDATEMENU(HWND dialog, const MenuItem* list)
{
    if (list == nullptr)
        return 1;
    const int n = entry_count(list);
    NameIndexStorage storage(n);
    const NameIndex* index = storage.index();
    // A list too long for the stack whose arrays the heap refused cannot be checked, so it
    // is not accepted; nothing is shown, as for any allocation failure.
    if (index == nullptr)
        return 0;
    bool names_indexed = false;
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        const MenuItem& item = list[i];
        const char* message = nullptr;
        const int level = item.indention;
        if (level < 0 || level > previous + 1) {
            message = MSG_BAD_LEVEL;
        } else {
            previous = level;
            if (item.name[0] == '\0') {
                message = MSG_NO_NAME;
            } else {
                // The index is made when the first entry gets this far: a menu that fails
                // earlier costs no sorting.
                if (!names_indexed) {
                    mark_shared_names(list, n, *index);
                    names_indexed = true;
                }
                if (index->shared[i])
                    message = MSG_DUPLICATE_NAME;
            }
        }
        if (message == nullptr)
            continue;
        if (dialog != nullptr) {
            MessageBox(dialog, message, ERROR_CAPTION, MB_OK | MB_ICONHAND);
            select_line(dialog, i);
            LOADFIELDS(dialog);
        }
        return 0;
    }
    return 1;
}

} // namespace tarvik
