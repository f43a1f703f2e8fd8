// Fuzz target: TARVIK::BUILDLIST on arbitrary list-box lines, and the list it builds shown
// again (TARVIK::FILLLIST) and built once more.
//
// Input: the lines, separated by newlines. The lines before the first one that ends the menu
// (an empty caption, or a line too long to read) build a block of one record each and an
// all-zero terminator, every record with terminated texts, and nothing when they are more
// than a list can hold. Showing the list built and building it again gives the same entries.
#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "control/tarvik.h"
#include "control/designer/list_line.h"
#include "platform/api/platform.h"
#include "platform/sim/sim.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_block_check.h"

namespace {

using namespace win16;

// A window standing for the design dialog, with a list box of the dialog's style and id.
struct ListWindow {
    HWND dialog = nullptr;
    HWND list = nullptr;
};

HINSTANCE fuzz_instance() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7F00)); }

LRESULT parent_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) { return DefWindowProc(hwnd, message, wparam, lparam); }

ListWindow& window()
{
    static ListWindow s_window = [] {
        sim::reset();
        WNDCLASS wc {};
        wc.lpfnWndProc = parent_procedure;
        wc.hInstance = fuzz_instance();
        wc.lpszClassName = "FUZZDIALOG";
        FUZZ_CHECK(RegisterClass(&wc) != 0, "the stand-in dialog class registers");
        ListWindow made;
        made.dialog = CreateWindow("FUZZDIALOG", "", WS_POPUP, 0, 0, 400, 300, nullptr, nullptr, fuzz_instance(), nullptr);
        made.list = CreateWindow("LISTBOX", "", 0x50A11041, 4, 68, 250, 90, made.dialog,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(IDC_LIST)), fuzz_instance(), nullptr);
        FUZZ_CHECK(made.dialog != nullptr && made.list != nullptr, "the stand-in dialog and its list box are made");
        return made;
    }();
    return s_window;
}

std::vector<std::string> lines_of(std::string_view input)
{
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = input.find('\n', start);
        std::string line(input.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start));
        line.erase(std::find(line.begin(), line.end(), '\0'), line.end()); // a list-box line is zero-terminated
        lines.push_back(std::move(line));
        if (end == std::string_view::npos)
            return lines;
        start = end + 1;
    }
}

void fill_list(HWND dialog, const std::vector<std::string>& lines)
{
    SendDlgItemMessage(dialog, IDC_LIST, LB_RESETCONTENT, 0, 0);
    for (const std::string& line : lines) {
        const LRESULT added = SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        FUZZ_CHECK(added >= 0, "the list box takes a line of %zu characters", line.size());
    }
}

bool all_zero(const tarvik::MenuItem& item)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    return std::all_of(bytes, bytes + sizeof item, [](unsigned char b) { return b == 0; });
}

void check_records(const fuzz::ListImage& image, const std::vector<std::string>& lines)
{
    FUZZ_CHECK(image.records.size() == lines.size() + 1, "%zu lines build %zu records, found %zu", lines.size(), lines.size() + 1,
        image.records.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const tarvik::MenuItem& item = image.records[i];
        FUZZ_CHECK(std::memchr(item.caption, '\0', sizeof item.caption) && std::memchr(item.name, '\0', sizeof item.name),
            "record %zu: texts that end inside their fields", i);
        for (std::int16_t flag : { item.checked, item.enabled, item.visible })
            FUZZ_CHECK(flag == 0 || flag == 1, "record %zu: flags of 0 or 1, found %d", i, flag);
        FUZZ_CHECK(item.caption[0] != '\0', "record %zu: an entry, found an empty caption", i);
    }
    FUZZ_CHECK(all_zero(image.records.back()), "an all-zero terminator");
}

// The lines before the first one that ends the menu: a line too long to read (an all-zero
// record) or one whose caption reads as empty.
std::size_t entry_lines(const std::vector<std::string>& lines)
{
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i].size() >= tarvik::LINE_BUFFER_SIZE || tarvik::parse_line(lines[i].c_str()).caption[0] == '\0')
            return i;
    }
    return lines.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const ListWindow& target = window();
    const sim::Accounting before = sim::accounting();
    const std::vector<std::string> lines = lines_of(std::string_view(reinterpret_cast<const char*>(data), size));
    fill_list(target.dialog, lines);

    const HGLOBAL block = tarvik::TARVIK::BUILDLIST(target.dialog);
    // Only the lines before the one that ends the menu are built, and nothing when they are
    // too many.
    std::vector<std::string> built_lines = lines;
    const std::size_t used = entry_lines(lines);
    if (used > static_cast<std::size_t>(tarvik::MAX_MENU_ITEMS)) {
        FUZZ_CHECK(block == 0, "%zu lines, %zu of them entries, build no list", lines.size(), used);
        return 0;
    }
    built_lines.resize(used);
    FUZZ_CHECK(block != 0, "%zu lines build a list", lines.size());
    const fuzz::ListImage built = fuzz::check_list_block(block, "the built list");
    check_records(built, built_lines);

    // Shown again and built again: the entries before the first empty caption come back.
    SendDlgItemMessage(target.dialog, IDC_LIST, LB_RESETCONTENT, 0, 0);
    tarvik::TARVIK::FILLLIST(target.dialog, built.records.data());
    const HGLOBAL again = tarvik::TARVIK::BUILDLIST(target.dialog);
    FUZZ_CHECK(again != 0, "the shown list builds again");
    const fuzz::ListImage rebuilt = fuzz::check_list_block(again, "the list built again");
    FUZZ_CHECK(rebuilt.count == built.count && static_cast<int>(rebuilt.records.size()) == built.count + 1,
        "%d entries shown and built again, found %d in %zu records", built.count, rebuilt.count, rebuilt.records.size());
    for (int i = 0; i < built.count; ++i) {
        const tarvik::MenuItem& a = built.records[static_cast<std::size_t>(i)];
        const tarvik::MenuItem& b = rebuilt.records[static_cast<std::size_t>(i)];
        FUZZ_CHECK(a.indention == b.indention && std::strcmp(a.caption, b.caption) == 0 && std::strcmp(a.name, b.name) == 0
                && a.checked == b.checked && a.enabled == b.enabled && a.visible == b.visible,
            "entry %d: level %d '%s' '%s' %d%d%d, found level %d '%s' '%s' %d%d%d", i, a.indention, a.caption, a.name, a.checked,
            a.enabled, a.visible, b.indention, b.caption, b.name, b.checked, b.enabled, b.visible);
    }
    GlobalFree(block);
    GlobalFree(again);
    SendDlgItemMessage(target.dialog, IDC_LIST, LB_RESETCONTENT, 0, 0);
    const sim::Accounting after = sim::accounting();
    FUZZ_CHECK(after == before, "expected %s, found %s", sim::describe(before).c_str(), sim::describe(after).c_str());
    return 0;
}
