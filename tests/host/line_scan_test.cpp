// The wide search for a form's structure lines answers as a search a byte at a time does:
// at the edges of its 64-byte windows, across blank runs and lines longer than a window,
// with words inside lines, tabs, CRLF line ends and a last line without one; going on from
// each line found, as the parser does.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include "host/line_scan.h"

namespace host_test {
namespace {

// Every word line of a text, each as (start, line number from 1), found by `next`.
template <typename Next>
std::vector<std::pair<std::size_t, int>> word_lines(const std::string& text, Next&& next)
{
    std::vector<std::pair<std::size_t, int>> found;
    std::size_t from = 0;
    int line = 1;
    while (from < text.size()) {
        host::LineFound at = next(text, from);
        line += at.lines_passed;
        if (at.start >= text.size())
            break;
        found.emplace_back(at.start, line);
        std::size_t end = text.find('\n', at.start);
        if (end == std::string::npos)
            break;
        from = end + 1;
        ++line;
    }
    return found;
}

std::vector<std::pair<std::size_t, int>> scanned(const std::string& text, host::WordLineScanner::Steps steps = host::WordLineScanner::Steps::widest)
{
    host::WordLineScanner scanner(text, steps);
    return word_lines(text, [&](const std::string&, std::size_t from) {
        host::LineFound found = scanner.next(from);
        if (found.start < text.size()) {
            EXPECT_EQ(text.find_first_not_of(" \t", found.start), found.start + found.indent) << "the indent of the line at " << found.start;
            if (found.line_end != host::LineFound::unknown) {
                EXPECT_EQ(found.line_end, text.find('\n', found.start)) << "the line end of the line at " << found.start;
            }
        }
        return found;
    });
}

void expect_same(const std::string& text)
{
    const auto bytewise = word_lines(text, host::next_word_line_bytewise);
    EXPECT_EQ(scanned(text, host::WordLineScanner::Steps::narrow), bytewise);
    EXPECT_EQ(scanned(text, host::WordLineScanner::Steps::widest), bytewise);
}

TEST(LineScanTest, FindsTheLinesAWordStartsLikeAByteAtATime)
{
    const std::string window_of_blanks(64, ' ');
    const std::vector<std::pair<const char*, std::string>> cases = {
        { "a word at the start", "Begin Form F\nEnd\n" },
        { "indented with tabs and spaces", "\t  \tbegin x\n  x = 1\n\t\tEND\n" },
        { "only Beg and End count, in any case", "   a = 1\n   Be = 2\n   Bx\n   eNDx\n   bEgin\n" },
        { "words inside lines do not count", "x = \"Begin\"\n   a End\n" + std::string(60, ' ') + "q End\n   End\n" },
        { "blank lines and CRLF", "\r\n   \r\n\n   End\r\n" },
        { "no line end at the end", std::string(70, 'x') + "\n" + std::string(5, ' ') + "End" },
        { "blanks a window long", "x = 1\n" + window_of_blanks + window_of_blanks + "End\n" + window_of_blanks + "\n" },
        { "a line longer than a window", std::string(200, 'q') + "\nEnd\n" + std::string(130, 'b') },
        { "a line end at a window's last byte", std::string(63, 'x') + "\n   Begin\n" + std::string(63, 'x') + "\n" + std::string(63, 'x') + "\nE" },
        { "bytes above ASCII", "   \xC2\xA0\n   \xE2 = 1\n   \xC5nd\nEnd\n" },
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        expect_same(text);
        EXPECT_FALSE(scanned(text).empty());
    }
}

TEST(LineScanTest, AgreesOnGeneratedForms)
{
    std::mt19937 random(7);
    const char* const pieces[] = { "Begin VB.Label l", "End", "BeginProperty Font", "EndProperty", "BackColor = 1", "Caption = \"e\"", "x = b", "", "'comment" };
    for (int round = 0; round < 200; ++round) {
        std::string text;
        const int lines = static_cast<int>(random() % 60);
        for (int i = 0; i < lines; ++i) {
            text.append(random() % 5 == 0 ? random() % 90 : random() % 12, random() % 7 == 0 ? '\t' : ' ');
            text += pieces[random() % std::size(pieces)];
            if (random() % 9 == 0)
                text.append(random() % 100, 'z');
            text += random() % 3 == 0 ? "\r\n" : "\n";
        }
        if (random() % 2)
            text += "   End";
        SCOPED_TRACE(text);
        expect_same(text);
    }
}

} // namespace
} // namespace host_test
