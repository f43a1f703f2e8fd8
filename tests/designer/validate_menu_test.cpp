// Validation of a built menu: the verdict, and with the dialog the one message shown and the
// failing line selected and loaded.
#include "tests/designer/design_fixture.h"
#include "platform/sim/dialog_inspect.h"

namespace designer_test {
namespace {

// The tests compare these texts in full with what the message box shows, so they must match the
// control's wording exactly.
constexpr const char* BAD_LEVEL = "Invalid indention level for menu";
constexpr const char* NO_NAME = "All menu items must have names";
constexpr const char* DUPLICATE = "All menu items must have unique names";

struct LevelName {
    int level;
    const char* name;
};

// Captions are numbered Item0, Item1 and so on, so none is empty; an empty one would end the menu
// and hide the rows behind it from the validation.
std::vector<LineEntry> menu_of(const std::vector<LevelName>& rows)
{
    std::vector<LineEntry> result;
    int k = 0;
    for (const LevelName& row : rows)
        result.push_back(entry(row.level, "Item" + std::to_string(k++), row.name));
    return result;
}

struct ValidationCase {
    const char* label;
    std::vector<LevelName> menu;
    const char* message; // null: valid
    // Zero-based index of the entry, which is also its line in the list box; -1 goes with a null
    // message.
    int failing_line;
};

const std::vector<ValidationCase>& validation_cases()
{
    // A level may be at most one deeper than the entry before, and the first must be 0: levels 0
    // then 2 fail at entry 1 because 2 exceeds 0 + 1. Going back may skip levels, as 3 to 0 does.
    static const std::vector<ValidationCase> cases = {
        { "levels 0 1 2 0 1", { { 0, "a" }, { 1, "b" }, { 2, "c" }, { 0, "d" }, { 1, "e" } }, nullptr, -1 },
        { "back several levels at once", { { 0, "a" }, { 1, "b" }, { 2, "c" }, { 3, "d" }, { 0, "e" } }, nullptr, -1 },
        { "0 then 2", { { 0, "a" }, { 2, "b" } }, BAD_LEVEL, 1 },
        { "first entry at level 1", { { 1, "a" }, { 1, "b" } }, BAD_LEVEL, 0 },
        { "negative level later", { { 0, "a" }, { 1, "b" }, { -1, "c" } }, BAD_LEVEL, 2 },
        { "bad level and no name reports the level", { { 0, "a" }, { 2, "" } }, BAD_LEVEL, 1 },
        { "empty name", { { 0, "a" }, { 0, "" }, { 0, "c" } }, NO_NAME, 1 },
        { "Open and open differ", { { 0, "Open" }, { 0, "open" } }, nullptr, -1 },
        { "a blank name is a name", { { 0, " " }, { 0, "b" } }, nullptr, -1 },
        { "two blank names", { { 0, " " }, { 0, " " } }, DUPLICATE, 0 },
        { "duplicates at 2 and 5 report 2", { { 0, "a" }, { 0, "b" }, { 0, "x" }, { 0, "c" }, { 0, "d" }, { 0, "x" } }, DUPLICATE, 2 },
        { "a level fault comes before the duplicate check", { { 0, "a" }, { 2, "x" }, { 0, "x" } }, BAD_LEVEL, 1 },
        { "the earlier of two equal names fails first", { { 0, "x" }, { 1, "y" }, { 0, "x" } }, DUPLICATE, 0 },
    };
    return cases;
}

using Validation = DesignFixture;

TEST_F(Validation, VerdictWithoutAWindow)
{
    // A null menu counts as valid.
    EXPECT_EQ(TARVIK::VALIDATEMENU(nullptr, nullptr), 1);
    for (const ValidationCase& c : validation_cases()) {
        SCOPED_TRACE(c.label);
        const HGLOBAL block = make_list(menu_of(c.menu));
        EXPECT_EQ(TARVIK::VALIDATEMENU(nullptr, tarvik::menu_list(block)), c.message == nullptr ? 1 : 0);
        GlobalFree(block);
    }
    // Several cases above fail, yet without a dialog none of them may show a message.
    EXPECT_TRUE(sim::message_boxes().empty());
}

// An entry with an empty caption ends the menu: neither it nor what follows is examined.
TEST_F(Validation, StopsAtTheFirstEmptyCaption)
{
    // Entry 2 has a bad level and no name, and entry 3 repeats "a", so reading past the end at
    // entry 1 would turn the verdict to 0.
    std::vector<LineEntry> menu = menu_of({ { 0, "a" }, { 0, "b" }, { 5, "" }, { 0, "a" } });
    menu[1].caption[0] = '\0';
    const HGLOBAL block = make_list(menu);
    EXPECT_EQ(TARVIK::VALIDATEMENU(nullptr, tarvik::menu_list(block)), 1);
    GlobalFree(block);
}

TEST_F(Validation, FailureIsShownOnceAndItsLineSelected)
{
    for (const ValidationCase& c : validation_cases()) {
        // Valid cases have no failing line, and their -1 would make the menu.at() below throw.
        if (c.message == nullptr)
            continue;
        SCOPED_TRACE(c.label);
        sim::clear_message_boxes();
        // Queued before the call because the message box opens while VALIDATEMENU is still
        // running.
        sim::queue_action(sim::AnswerMessageBox { IDOK });
        with_dialog([&](HWND dialog) {
            const std::vector<LineEntry> menu = menu_of(c.menu);
            fill(dialog, menu);
            // With the selection cleared first, a selected line afterwards must come from the
            // validation.
            select(dialog, -1);
            const HGLOBAL block = make_list(menu);
            EXPECT_EQ(TARVIK::VALIDATEMENU(dialog, tarvik::menu_list(block)), 0);
            GlobalFree(block);
            EXPECT_EQ(selection(dialog), c.failing_line);
            // Selecting must also load the entry into the edit fields: for duplicates at 2 and 5
            // they hold Item2 and "x".
            EXPECT_EQ(describe(fields(dialog)), describe(fields_of(menu.at(static_cast<std::size_t>(c.failing_line)))));
            const auto& shown = sim::message_boxes();
            // Stops this case before shown[0] is read from an empty list; it leaves only the
            // lambda, so the loop goes on.
            ASSERT_EQ(shown.size(), 1u);
            EXPECT_EQ(shown[0].text, c.message);
            EXPECT_EQ(shown[0].caption, "Tarvik Error");
            EXPECT_EQ(shown[0].type, MB_OK | MB_ICONHAND);
            EXPECT_EQ(shown[0].owner, dialog);
        });
    }
}

} // namespace
} // namespace designer_test
