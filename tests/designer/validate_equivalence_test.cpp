// The validation that OK runs, against the pairwise form it replaced: over many random menus
// the same verdict, the same message and the same failing line. The random menus draw their
// names from a pool in which some different byte strings are equal names for the platform's
// collation, so an index of bytes instead of names would be caught. Long menus, too slow for
// the pairwise form under the sanitizers, have verdicts known by construction.
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "platform/sim/dialog_inspect.h"
#include "tests/benchmarks/pairwise_validation.h"
#include "tests/designer/design_fixture.h"

namespace designer_test {
namespace {

// Names that the collation relates: "ab" and "a\xad" "b", "ae" and "\xe6", "^" and "\x88",
// "\xad" and the empty name are equal pairs; "A", "co-op" and "AE" are near misses.
const std::vector<std::string>& name_pool()
{
    static const std::vector<std::string> pool = {
        "a",
        "A",
        "b",
        "ab",
        "a\xad"
        "b",
        "ae",
        "\xe6",
        "AE",
        "\xc6",
        "^",
        "\x88",
        "\xad",
        "",
        " ",
        "  ",
        "co-op",
        "coop",
        "ss",
        "\xdf",
        "x",
    };
    return pool;
}

void set_text(char* field, std::size_t size, const std::string& text)
{
    std::memset(field, 0, size);
    std::memcpy(field, text.data(), std::min(text.size(), size - 1));
}

// A menu of n entries and the closing record; entries behind an empty caption are filled too,
// so that a validation reading past the end would show.
std::vector<MenuItem> random_menu(std::mt19937& random, int n, int pool_share_percent)
{
    std::vector<MenuItem> items(static_cast<std::size_t>(n) + 1);
    std::uniform_int_distribution<int> percent(0, 99);
    const auto& pool = name_pool();
    int previous = -1;
    for (int i = 0; i < n; ++i) {
        MenuItem& item = items[static_cast<std::size_t>(i)];
        const int roll = percent(random);
        int level;
        if (roll < 88)
            level = std::uniform_int_distribution<int>(0, previous + 1)(random);
        else if (roll < 94)
            level = previous + 2;
        else
            level = -1 - percent(random) % 2;
        item.indention = static_cast<std::int16_t>(level);
        previous = level < 0 ? previous : std::max(level, 0);
        set_text(item.caption, sizeof item.caption, percent(random) < 2 ? "" : "c" + std::to_string(i));
        std::string name = "n" + std::to_string(i);
        if (percent(random) < pool_share_percent)
            name = pool[static_cast<std::size_t>(random() % pool.size())];
        set_text(item.name, sizeof item.name, name);
        item.visible = item.enabled = 1;
    }
    return items;
}

enum class Outcome { valid,
    bad_level,
    no_name,
    duplicate_bytes,
    duplicate_collation_only };

Outcome outcome_of(const std::vector<MenuItem>& items, const bench::Verdict& verdict)
{
    if (verdict.message == nullptr)
        return Outcome::valid;
    if (std::strcmp(verdict.message, bench::BAD_LEVEL_MESSAGE) == 0)
        return Outcome::bad_level;
    if (std::strcmp(verdict.message, bench::NO_NAME_MESSAGE) == 0)
        return Outcome::no_name;
    const char* name = items[static_cast<std::size_t>(verdict.failing_entry)].name;
    for (int j = 0; items[static_cast<std::size_t>(j)].caption[0] != '\0'; ++j) {
        if (j != verdict.failing_entry && std::strcmp(items[static_cast<std::size_t>(j)].name, name) == 0)
            return Outcome::duplicate_bytes;
    }
    return Outcome::duplicate_collation_only;
}

std::string describe_menu(const std::vector<MenuItem>& items)
{
    std::string text;
    for (std::size_t i = 0; i + 1 < items.size() && i < 40; ++i) {
        text += std::to_string(items[i].indention) + (items[i].caption[0] ? " \"" : " (end) \"");
        for (const char* c = items[i].name; *c; ++c) {
            const auto byte = static_cast<unsigned char>(*c);
            text += byte >= 0x20 && byte < 0x7F ? std::string(1, *c) : "\\x" + std::to_string(byte);
        }
        text += "\"\n";
    }
    return text;
}

// Short random menus, where collisions are likely; each is checked against the pairwise form.
std::vector<std::vector<MenuItem>> short_menus()
{
    std::vector<std::vector<MenuItem>> result;
    std::mt19937 random(20240611);
    result.push_back(random_menu(random, 0, 0));
    for (int k = 0; k < 2000; ++k)
        result.push_back(random_menu(random, 1 + k % 24, 10 + k % 50));
    return result;
}

// A long menu whose verdict is known by construction: one level, names n0, n1, ... that the
// collation keeps apart, and optionally two equal names planted at `first` and `second`.
struct LongMenu {
    const char* label;
    int entries;
    int first; // -1: none planted
    int second;
    const char* first_name;
    const char* second_name;
};

std::vector<MenuItem> long_menu(const LongMenu& shape)
{
    std::vector<MenuItem> items(static_cast<std::size_t>(shape.entries) + 1);
    for (int i = 0; i < shape.entries; ++i) {
        MenuItem& item = items[static_cast<std::size_t>(i)];
        item.caption[0] = 'c';
        set_text(item.name, sizeof item.name, "n" + std::to_string(i));
    }
    if (shape.first >= 0) {
        set_text(items[static_cast<std::size_t>(shape.first)].name, sizeof items[0].name, shape.first_name);
        set_text(items[static_cast<std::size_t>(shape.second)].name, sizeof items[0].name, shape.second_name);
    }
    return items;
}

using ValidationEquivalence = DesignFixture;

TEST_F(ValidationEquivalence, SameVerdictMessageAndLineAsThePairwiseForm)
{
    const auto all = short_menus();
    int outcomes[5] = {};
    with_dialog([&](HWND dialog) {
        for (std::size_t m = 0; m < all.size(); ++m) {
            const std::vector<MenuItem>& items = all[m];
            const bench::Verdict expected = bench::pairwise_validation(items.data());
            ++outcomes[static_cast<int>(outcome_of(items, expected))];
            SCOPED_TRACE("menu " + std::to_string(m) + ", expected " + (expected.message ? expected.message : "valid") + " at entry " + std::to_string(expected.failing_entry) + ":\n" + describe_menu(items));

            const int heap_before = sim::accounting().heap_blocks;
            EXPECT_EQ(TARVIK::VALIDATEMENU(nullptr, items.data()), expected.message ? 0 : 1);

            // With the dialog: one line per entry, no selection, then the shown message and
            // the selected line.
            SendDlgItemMessage(dialog, IDC_LIST, LB_RESETCONTENT, 0, 0);
            const std::string line = line_of(entry(0, "c", "n"));
            for (std::size_t i = 0; i + 1 < items.size(); ++i)
                SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            select(dialog, -1);
            sim::clear_message_boxes();
            if (expected.message)
                sim::queue_action(sim::AnswerMessageBox { IDOK });
            EXPECT_EQ(TARVIK::VALIDATEMENU(dialog, items.data()), expected.message ? 0 : 1);
            EXPECT_EQ(selection(dialog), expected.failing_entry);
            const auto& shown = sim::message_boxes();
            if (expected.message) {
                ASSERT_EQ(shown.size(), 1u);
                EXPECT_EQ(shown[0].text, expected.message);
            } else {
                EXPECT_TRUE(shown.empty()) << "expected no message, got \"" << shown[0].text << "\"";
            }
            EXPECT_EQ(sim::accounting().heap_blocks, heap_before) << "expected the validation to keep no heap block";
        }
    });
    // Every kind of outcome came up often enough for the comparison to mean something.
    const char* kinds[] = { "valid", "bad level", "no name", "duplicate bytes", "duplicate for the collation only" };
    for (int k = 0; k < 5; ++k)
        EXPECT_GE(outcomes[k], 30) << "expected at least 30 menus with outcome " << kinds[k] << ", got " << outcomes[k];
}

// Long menus: 667 entries, sorted by name, and more than a block holds, checked name
// against name (those fail early: the pairwise check of a valid one is slow under the
// sanitizers).
TEST_F(ValidationEquivalence, LongMenusReportTheEarlierOfTwoEqualNames)
{
    const LongMenu shapes[] = {
        { "667 unique names", 667, -1, -1, nullptr, nullptr },
        { "667, equal bytes at 600 and 660", 667, 600, 660, "dup", "dup" },
        { "667, equal for the collation at 5 and 666", 667, 5, 666, "ae", "\xe6" },
        { "700, equal for the collation at 650 and 3", 700, 650, 3, "a\xad"
                                                                    "b",
            "ab" },
        { "668, equal bytes at 2 and 667", 668, 2, 667, "dup", "dup" },
    };
    for (const LongMenu& shape : shapes) {
        SCOPED_TRACE(shape.label);
        const std::vector<MenuItem> items = long_menu(shape);
        const int expected = shape.first < 0 ? -1 : std::min(shape.first, shape.second);
        EXPECT_EQ(TARVIK::VALIDATEMENU(nullptr, items.data()), expected < 0 ? 1 : 0);
        if (expected < 0)
            continue;
        sim::clear_message_boxes();
        sim::queue_action(sim::AnswerMessageBox { IDOK });
        with_dialog([&](HWND dialog) {
            const std::string line = line_of(entry(0, "c", "n"));
            for (int i = 0; i < shape.entries; ++i)
                SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
            EXPECT_EQ(TARVIK::VALIDATEMENU(dialog, items.data()), 0);
            EXPECT_EQ(selection(dialog), expected);
            ASSERT_EQ(sim::message_boxes().size(), 1u);
            EXPECT_EQ(sim::message_boxes()[0].text, bench::DUPLICATE_NAME_MESSAGE);
        });
    }
}

} // namespace
} // namespace designer_test
