// tarvik menu --lint on forms whose menus pass OK but are probably mistakes, and its verdict
// on menus OK refuses. The forms are written byte for byte: a .frm naming the Menu blob and a
// .frx holding it (a 4-byte length, then the control's count and records).
#include <cstring>
#include <gtest/gtest.h>
#include <vector>

#include "control/menu/menu_item.h"
#include "tests/support/menu_entries.h"
#include "tests/tools/tool_runner.h"

namespace {

using support::Entry;

// Turns short lists of entries into a form and its side file, runs the tool on the pair, and looks
// for the expected words in what it prints. The same two files are written over for each row of a
// test, so a row must write its form before it runs a command. One test counts lint warnings, one
// checks the verdict of the plain menu command, and one scans the output line by line for control
// bytes that came through from stored texts.
void write_form(const std::string& dir, const std::vector<Entry>& entries)
{
    // Two bytes of count and then the records: four entries of 98 bytes make 2 + 4 * 98 = 394
    // bytes.
    std::vector<unsigned char> blob(2 + entries.size() * sizeof(tarvik::MenuItem), 0);
    auto count = static_cast<std::uint16_t>(entries.size());
    std::memcpy(blob.data(), &count, 2);
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const tarvik::MenuItem item = support::item_of(entries[i]);
        // Record i starts at 2 + 98 * i, so entry 1 is at 100. Copying bytes avoids any demand on
        // the alignment of the records behind the 2-byte count.
        std::memcpy(blob.data() + 2 + i * sizeof item, &item, sizeof item);
    }
    // The length leaves out its own 4 bytes: a blob of 394 gives a side file of 398.
    auto length = static_cast<std::uint32_t>(blob.size());
    // The size is given because the length holds zero bytes, at which a string made from the
    // pointer alone would end.
    std::string frx(reinterpret_cast<const char*>(&length), 4);
    frx.append(reinterpret_cast<const char*>(blob.data()), blob.size());
    // The blob starts at the first byte of the file, which is the offset 0000 that the form names.
    tool_test::write_text(dir + "/m.frx", frx);
    tool_test::write_text(dir + "/m.frm",
        "VERSION 1.00\nBegin Form Form1\n   Begin Tarvik Tarvik1\n      Menu = \"m.frx\":0000\n   End\nEnd\n");
}

// One menu and what the lint says of it. A null warning also means exit code 0, and any other row
// expects 1.
struct LintCase {
    const char* label;
    std::vector<Entry> entries;
    const char* warning; // part of the one warning expected; null for none
};

// Entries are indention, caption and name. Whether a '-' is a separator depends on the next entry:
// in the third row the '-' at level 1 is followed by "&Deep" at level 2, so it opens a submenu and
// gives no warning. In the last row the entry with an empty caption ends the menu, which leaves
// "&B" behind it unseen.
const LintCase s_cases[] = {
    { "clean", { { 0, "&File", "f" }, { 1, "&Open", "o" }, { 1, "-", "s" }, { 1, "E&xit", "x" } }, nullptr },
    { "separator first", { { 0, "-", "s" }, { 0, "&File", "f" } }, "a separator opens the top menu" },
    { "a '-' that opens a submenu is no separator", { { 0, "-", "p" }, { 1, "&Sub", "s" }, { 1, "-", "q" }, { 2, "&Deep", "d" }, { 0, "&File", "f" } }, nullptr },
    { "separator last", { { 0, "&File", "f" }, { 1, "&Open", "o" }, { 1, "-", "s" } }, "a separator ends the submenu of entry 0" },
    { "two separators", { { 0, "&A", "a" }, { 0, "-", "s1" }, { 0, "-", "s2" }, { 0, "&B", "b" } }, "two separators in a row" },
    { "hidden submenu", { { 0, "&File", "f" }, { .indention = 1, .caption = "&Open", .name = "o", .visible = 0 }, { .indention = 1, .caption = "&Save", .name = "s", .visible = 0 } }, "every entry of its submenu is hidden" },
    { "shared mnemonic", { { 0, "&Open", "o" }, { 0, "&Options", "p" } }, "the mnemonic 'O' is also that of entry 0" },
    { "trailing ampersand", { { 0, "Save&", "s" } }, "ends with a lone '&'" },
    { "cut off", { { 0, "&A", "a" }, { 0, "", "" }, { 0, "&B", "b" } }, "the 1 entry behind it are never shown" },
};

TEST(TarvikMenuLint, WarnsOfLikelyMistakes)
{
    std::string dir = tool_test::scratch_directory("lint");
    for (auto& row : s_cases) {
        SCOPED_TRACE(row.label);
        write_form(dir, row.entries);
        auto run = tool_test::run_tool("menu m.frm --lint", dir);
        std::size_t warnings = 0;
        // Counts the warnings, so that a row fails when its mistake brings a second one along and
        // not only when the expected text is absent.
        for (std::size_t at = run.output.find("warning: "); at != std::string::npos; at = run.output.find("warning: ", at + 1))
            ++warnings;
        if (!row.warning) {
            EXPECT_EQ(run.exit_code, 0) << run.output;
            EXPECT_EQ(warnings, 0u) << run.output;
            continue;
        }
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_EQ(warnings, 1u) << run.output;
        EXPECT_NE(run.output.find(row.warning), std::string::npos) << "expected \"" << row.warning << "\", got:\n"
                                                                   << run.output;
    }
}

// Run without --lint, as the plain command gives the verdict too. In the first row the level goes
// from 0 to 2, which skips one. In the last, entries 0 and 2 share the name x and the earlier one
// is reported.
TEST(TarvikMenuLint, VerdictIsTheDesignDialogs)
{
    std::string dir = tool_test::scratch_directory("verdict");
    struct Row {
        std::vector<Entry> entries;
        const char* verdict;
    };
    const Row rows[] = {
        { { { 0, "&File", "f" }, { 2, "&Open", "o" } }, "\"Invalid indention level for menu\" at entry 1" },
        { { { 0, "&File", "f" }, { 1, "&Open", "" } }, "\"All menu items must have names\" at entry 1" },
        { { { 0, "&A", "x" }, { 0, "&B", "y" }, { 0, "&C", "x" } }, "\"All menu items must have unique names\" at entry 0" },
    };
    for (auto& row : rows) {
        write_form(dir, row.entries);
        auto run = tool_test::run_tool("menu m.frm", dir);
        EXPECT_EQ(run.exit_code, 1) << run.output;
        EXPECT_NE(run.output.find(std::string("verdict: OK refuses the menu: ") + row.verdict), std::string::npos) << run.output;
    }
}

// A stored caption or name holding a line break or another control byte cannot print a line
// of its own: every command that shows it (the tree, the lint, the drawn menu, the design
// window's rendering) escapes it.
TEST(TarvikMenuOutput, StoredTextsCannotForgeALine)
{
    std::string dir = tool_test::scratch_directory("forged");
    struct Row {
        const char* byte;
        const char* shown;
    };
    const Row rows[] = { { "\n", "\\x0A" }, { "\r", "\\x0D" }, { "\x0B", "\\x0B" }, { "\x7F", "\\x7F" }, { "\x1B", "\\x1B" } };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.shown);
        // The byte is joined at run time: within one literal, "\x0B" followed by FORGED would take
        // the F as another hex digit.
        const std::string forged = std::string("&A") + row.byte + "FORGED";
        // Caption and name both carry the byte, as some commands show one and some the other. The
        // second entry is an ordinary one after it.
        write_form(dir, { { 0, forged, std::string("n") + row.byte + "FORGED" }, { 0, "&A", "b" } });
        // Only the design command reads these keys: it draws the window once and then leaves it by
        // Cancel.
        tool_test::write_text(dir + "/render.keys", "render\npress \"&Cancel\"\n");
        for (const char* command : { "menu m.frm --lint", "show m.frm --dismiss", "design m.frm --keys render.keys" }) {
            auto run = tool_test::run_tool(command, dir);
            for (std::size_t start = 0; start < run.output.size();) {
                std::size_t end = run.output.find('\n', start);
                std::string line = run.output.substr(start, end == std::string::npos ? std::string::npos : end - start);
                // A line feed printed as it is would put FORGED at the start of a line. The other
                // bytes make no new line here, so for them the search for the escape after the
                // loop decides.
                EXPECT_FALSE(line.starts_with("FORGED")) << command << ":\n"
                                                         << run.output;
                // The output is split at LF only, so a bare CR would still be inside a line, where
                // a terminal would go back and write over its start.
                EXPECT_EQ(line.find('\r'), std::string::npos) << command << ":\n"
                                                              << run.output;
                start = end == std::string::npos ? run.output.size() : end + 1;
            }
            // The drawn menu is as wide as the caption's pixels: the escape leaves it cut.
            EXPECT_NE(run.output.find(std::string(row.shown) + "FOR"), std::string::npos) << command << ":\n"
                                                                                          << run.output;
        }
    }
}

} // namespace
