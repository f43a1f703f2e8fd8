// What keys, clicks and the pointer do in a menu, on both backends, compared with what the
// platform did (platform_record.h): an empty menu, Space, a mnemonic two entries share,
// clicks that pick nothing and where they leave the highlight, a menu taller than the
// screen, the pointer moved over entries and submenu parents, and clicks on parents. Each case
// prints what the user saw at each look (the open menus and their highlights), the Click
// events and whether the run had problems.
#include <cstdio>
#include <string>
#include <vector>

#include "tests/conformance/conformance_fixture.h"
#include "tests/conformance/platform_record.h"

namespace conformance {
namespace {

// MenuX and MenuY are set in twips while the tests reckon in pixels, so kLeft, 100 pixels, reaches
// the control as 1500.
constexpr int kTwipsPerPixel = 15;
constexpr int kLeft = 100;
constexpr int kTop = 100;
// Taken from the menu font at start-up instead of being a fixed number, so clicks aimed with
// entry_y follow the font's height.
const int kEntry = text_font(TextFont::menu).height + 4;
constexpr int kFrame = 3;

// The middle of entry `row` of a menu at (kLeft, kTop) whose rows above are entries, and
// `separators` separators (9 pixels) above it.
int entry_y(int row, int separators = 0) { return kTop + kFrame + row * kEntry + separators * 9 + kEntry / 2; }

// Apple and Avocado share the mnemonic a, Banana has b to itself, and Grape gives End a place
// below both sharers.
const std::vector<Entry> kShared = {
    { 0, "&Apple", "mnuApple" },
    { 0, "&Avocado", "mnuAvocado" },
    { 0, "&Banana", "mnuBanana" },
    { 0, "&Grape", "mnuGrape" },
};
// The separator counts as a row: grayed Banana is row 1, the separator row 2 and Cherry the last.
const std::vector<Entry> kWithGrayed = {
    { 0, "&Apple", "mnuApple" },
    { 0, "&Banana", "mnuBanana", true, false },
    { 0, "-", "mnuBar" },
    { 0, "&Cherry", "mnuCherry" },
};

// Two submenu parents, a grayed one, and a command on either side.
const std::vector<Entry> kCascades = {
    { 0, "&Apple", "mnuApple" },
    { 0, "&Fruit", "mnuFruit" },
    { 1, "&Pear", "mnuPear" },
    { 1, "P&lum", "mnuPlum" },
    { 0, "&Nuts", "mnuNuts" },
    { 1, "&Almond", "mnuAlmond" },
    { 1, "&Cashew", "mnuCashew" },
    { 0, "&Grayed", "mnuGrayed", true, false },
    { 1, "&Hidden", "mnuHidden" },
    { 0, "C&herry", "mnuCherry" },
};

// A cascade `levels` menus deep: each menu holds two commands and, last, the parent of the
// next one; the deepest holds the two commands only.
std::vector<Entry> deep_menu(int levels)
{
    std::vector<Entry> entries;
    for (std::int16_t level = 0; level < levels; ++level) {
        const std::string n = std::to_string(level);
        entries.push_back({ level, "Command " + n + "a", "mnu" + n + "a" });
        entries.push_back({ level, "Command " + n + "b\tCtrl+" + n, "mnu" + n + "b" });
        if (level + 1 < levels)
            entries.push_back({ level, "Level " + std::to_string(level + 1), "mnuLevel" + std::to_string(level + 1) });
    }
    return entries;
}

std::vector<Entry> tall_menu()
{
    std::vector<Entry> entries;
    for (int i = 1; i <= 40; ++i)
        entries.push_back({ 0, "Item " + std::to_string(i), "mnuItem" + std::to_string(i) });
    return entries;
}

class MenuBehaviourTest : public ConformanceTest {
protected:
    std::vector<std::string> m_lines;
    // Points at run_case's local line while a case runs and is null otherwise, so a look step may
    // only be carried out inside run_case.
    std::string* m_current = nullptr;

    // The steps are built before run_case is entered, when m_current is still null. The lambda
    // therefore captures this and follows m_current only when the step is carried out.
    Look look()
    {
        return Look { [this] {
            std::string seen = " | look:";
            const std::vector<win16::RECT> rects = open_menus();
            const std::vector<int> highlights = open_menu_highlights();
            if (rects.empty())
                seen += " nothing open";
            // Rectangles and highlights come from two separate calls, so a menu without a
            // highlight value prints ? instead of reading past the end.
            for (std::size_t i = 0; i < rects.size(); ++i) {
                const win16::RECT& r = rects[i];
                seen += " menu " + std::to_string(i) + " " + std::to_string(r.left) + "," + std::to_string(r.top) + ","
                    + std::to_string(r.right) + "," + std::to_string(r.bottom) + " highlight "
                    + (i < highlights.size() ? std::to_string(highlights[i]) : std::string("?"));
            }
            *m_current += seen;
        } };
    }

    void run_case(const char* label, const std::vector<Entry>& entries, int y, const std::vector<Step>& steps, int x = kLeft)
    {
        SCOPED_TRACE(std::string(backend_name()) + ": " + label);
        std::string line = label;
        m_current = &line;
        host::Control control = add_tarvik(entries);
        set(control, "MenuX", x * kTwipsPerPixel);
        set(control, "MenuY", y * kTwipsPerPixel);
        const std::size_t clicks_before = clicks().size();
        const std::vector<std::string> problems = run_with_user(steps, [&] { set(control, "Action", 1); });
        for (std::size_t i = clicks_before; i < clicks().size(); ++i)
            line += " | click " + std::to_string(clicks()[i].index) + " " + clicks()[i].command;
        line += problems.empty() ? " | no problems" : " | problems";
        for (const std::string& problem : problems)
            std::printf("%s: %s: %s\n", backend_name(), label, problem.c_str());
        m_lines.push_back(line);
        m_current = nullptr;
    }
};

TEST_F(MenuBehaviourTest, KeysAndClicksAsOnThePlatform)
{
    const ClickPoint grayed { kLeft + 30, entry_y(1) };
    // The top of row 2 plus 4, which is the middle of the separator's 9 pixels.
    const ClickPoint separator { kLeft + 30, entry_y(2) - kEntry / 2 + 4 };
    const ClickPoint frame { kLeft + 1, entry_y(0) };

    run_case("empty menu", {}, kTop, {});
    run_case("Space with nothing highlighted", kShared, kTop, { look(), Key { "Space" }, look(), Dismiss {} });
    run_case("Space on a highlighted entry", kShared, kTop, { Key { "Down" }, Key { "Space" }, look(), Dismiss {} });
    run_case("shared mnemonic, nothing highlighted", kShared, kTop, { Key { "a" }, look(), Dismiss {} });
    run_case("shared mnemonic from the first sharer", kShared, kTop, { Key { "Down" }, Key { "a" }, look(), Dismiss {} });
    run_case("shared mnemonic from the second sharer", kShared, kTop, { Key { "Down" }, Key { "Down" }, Key { "a" }, look(), Dismiss {} });
    run_case("shared mnemonic from below", kShared, kTop, { Key { "End" }, Key { "a" }, look(), Key { "a" }, look(), Dismiss {} });
    // There is no Dismiss step, because picking Banana is what closes the menu.
    run_case("unique mnemonic", kShared, kTop, { Key { "b" } });
    run_case("click on a grayed entry, nothing highlighted", kWithGrayed, kTop, { grayed, look(), Key { "Down" }, look(), Dismiss {} });
    run_case("click on a grayed entry from Apple", kWithGrayed, kTop, { Key { "Down" }, grayed, look(), Key { "Down" }, look(), Dismiss {} });
    run_case("click on the separator from Apple", kWithGrayed, kTop, { Key { "Down" }, separator, look(), Key { "Down" }, look(), Dismiss {} });
    run_case("click on the frame from Cherry", kWithGrayed, kTop, { Key { "End" }, frame, look(), Key { "Down" }, look(), Dismiss {} });
    run_case("taller than the screen", tall_menu(), 0, { look(), Key { "End" }, look(), Key { "Enter" } });
    run_case("taller than the screen, Up from the top", tall_menu(), 0, { Key { "Down" }, Key { "Up" }, look(), Key { "Enter" } });
    expect_platform_record("menu_behaviour", m_lines);
}

// The pointer over a menu, clicks on submenu parents, and the keys after them. The
// submenus of kCascades open beside their parents, level with them: a point 130 pixels right
// of the top menu's left edge is in them.
TEST_F(MenuBehaviourTest, PointerAndSubmenuParentsAsOnThePlatform)
{
    const int x = kLeft + 30;
    const int sub_x = kLeft + 130;
    const auto at_row = [&](int row) { return MovePointer { x, entry_y(row) }; };
    const auto click_row = [&](int row, MouseButton button = MouseButton::left) { return ClickPoint { x, entry_y(row), button }; };
    const Step enter = Key { "Enter" };
    const Step down = Key { "Down" };

    run_case("move onto an entry, Enter", kCascades, kTop, { at_row(0), look(), enter });
    run_case("move onto a grayed entry, Down", kWithGrayed, kTop, { at_row(1), look(), down, look(), Dismiss {} });
    run_case("move onto the separator, Down", kWithGrayed, kTop, { at_row(2), look(), down, look(), Dismiss {} });
    run_case("move onto an entry, then outside", kCascades, kTop, { at_row(0), MovePointer { 500, 400 }, look(), down, look(), Dismiss {} });
    run_case("move onto a parent, Down, Enter", kCascades, kTop, { at_row(1), look(), down, look(), enter });
    run_case("move onto a parent, Right, Enter", kCascades, kTop, { at_row(1), Key { "Right" }, look(), enter });
    run_case("move onto a parent, then into its submenu, Enter", kCascades, kTop,
        { at_row(1), MovePointer { sub_x, entry_y(2) }, look(), enter });
    run_case("move onto a parent, then onto another entry", kCascades, kTop, { at_row(1), at_row(0), look(), Dismiss {} });
    run_case("move onto a parent, then outside", kCascades, kTop, { at_row(1), MovePointer { 500, 400 }, look(), Dismiss {} });
    run_case("move onto a parent, into its submenu, then back onto the parent", kCascades, kTop,
        { at_row(1), MovePointer { sub_x, entry_y(2) }, at_row(1), look(), Dismiss {} });
    run_case("move onto a parent, then onto the other parent", kCascades, kTop, { at_row(1), at_row(2), look(), Dismiss {} });
    run_case("move onto a parent, then onto the frame", kCascades, kTop, { at_row(1), MovePointer { kLeft + 1, entry_y(1) }, look(), Dismiss {} });
    run_case("move onto the grayed parent", kCascades, kTop, { at_row(3), look(), Dismiss {} });
    run_case("Enter on the grayed parent", kCascades, kTop, { Key { "End" }, Key { "Up" }, enter, look(), Dismiss {} });
    run_case("the grayed parent's mnemonic", kCascades, kTop, { Key { "g" }, look(), Dismiss {} });
    run_case("Right on the grayed parent", kCascades, kTop, { Key { "End" }, Key { "Up" }, Key { "Right" }, look(), Dismiss {} });
    run_case("click on the grayed parent", kCascades, kTop, { click_row(3), look(), Dismiss {} });
    run_case("right click on an entry of a left-button menu, Down, Enter", kShared, kTop,
        { click_row(1, MouseButton::right), look(), down, enter });
    run_case("right click on a parent of a left-button menu", kCascades, kTop, { click_row(1, MouseButton::right), look(), Dismiss {} });
    run_case("click on a parent", kCascades, kTop, { click_row(1), look(), down, enter });
    run_case("click on a second parent, the first opened by Right", kCascades, kTop,
        { down, down, Key { "Right" }, click_row(2), look(), Wait { 500 }, look(), Dismiss {} });
    run_case("click on a second parent, the first opened by a click", kCascades, kTop,
        { click_row(1), click_row(2), look(), Wait { 500 }, look(), Dismiss {} });
    run_case("click on a second parent after a wait", kCascades, kTop,
        { click_row(1), Wait { 500 }, click_row(2), Wait { 500 }, look(), Dismiss {} });
    run_case("click on a second parent, moved there first", kCascades, kTop,
        { click_row(1), at_row(2), click_row(2), look(), Dismiss {} });
    run_case("click on the open parent again", kCascades, kTop, { click_row(1), click_row(1), look(), Dismiss {} });
    expect_platform_record("menu_pointer", m_lines);
}

// Cascades five and six menus deep opened by the keyboard at the middle, the edges and the
// corners of the screen, where submenus open to the left and move up; walks back and forth
// across the levels, with the rectangles, highlights and Click of each.
TEST_F(MenuBehaviourTest, DeepCascadesAndKeyboardWalksAsOnThePlatform)
{
    const auto open_to = [](int levels) {
        std::vector<Step> steps;
        for (int level = 1; level < levels; ++level)
            steps.insert(steps.end(), { Key { "End" }, Key { "Right" } });
        return steps;
    };
    const auto then = [](std::vector<Step> steps, std::initializer_list<Step> more) {
        steps.insert(steps.end(), more);
        return steps;
    };
    const Step enter = Key { "Enter" };
    struct Where {
        const char* label;
        int x;
        int y;
    };
    const Where places[] = {
        { "in the middle", 150, 150 },
        { "at the top-left", 0, 0 },
        { "at the right edge", 560, 100 },
        { "at the bottom", 200, 420 },
        { "at the bottom-right", 600, 440 },
    };
    for (const Where& where : places) {
        for (int levels : { 5, 6 }) {
            const std::string label = std::to_string(levels) + " deep " + where.label;
            run_case(label.c_str(), deep_menu(levels), where.y, then(open_to(levels), { look(), enter }), where.x);
        }
    }
    const std::vector<Entry> six = deep_menu(6);
    run_case("six deep, Left twice, Down", six, 100, then(open_to(6), { Key { "Left" }, Key { "Left" }, look(), Key { "Down" }, look(), enter }));
    run_case("six deep, Esc three times, Up, Right", six, 100,
        then(open_to(6), { Key { "Esc" }, Key { "Esc" }, Key { "Esc" }, look(), Key { "Up" }, Key { "Right" }, look(), Dismiss {} }));
    run_case("six deep, Left back to the top, Right again", six, 100,
        then(open_to(6), { Key { "Left" }, Key { "Left" }, Key { "Left" }, Key { "Left" }, Key { "Left" }, look(), Key { "Right" }, look(), enter }));
    run_case("six deep, a mnemonic-free letter, Home, Enter", six, 100, then(open_to(6), { Key { "q" }, Key { "Home" }, look(), enter }));
    expect_platform_record("menu_cascades", m_lines);
}

} // namespace
} // namespace conformance
