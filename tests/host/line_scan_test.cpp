// The wide search for a form's structure lines answers as a search a byte at a time does:
// at the edges of its 64-byte windows, across blank runs and lines longer than a window,
// with words inside lines, tabs, CRLF line ends and a last line without one; going on from
// each line found, as the parser does.
#include <gtest/gtest.h>

#include <optional>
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
        { "words as parts of longer words", "   BeginPropertyX\n   Ending = 1\n   Beg\n   Endx\n" },
        { "a CR alone ends no line", "x = 1\rEnd\n  a\r  Begin x\nEnd" },
        { "quotes and comments before a word", "   \"End\n   'Begin\n   ' End\n   End\n" },
        { "two letters of a word at the text's end", std::string(70, ' ') + "\nEnd\nEn" },
    };
    for (const auto& [label, text] : cases) {
        SCOPED_TRACE(label);
        expect_same(text);
        EXPECT_FALSE(scanned(text).empty());
        // Longer than a window: the same lines read in wide steps.
        expect_same(text + "\n" + std::string(140, 'z'));
    }
}

// A word at every place in a 64-byte window and across its edges (the steps of 16 and 32
// bytes too), after blanks or a line end at every place.
TEST(LineScanTest, FindsWordsAcrossTheStepsEdges)
{
    for (std::size_t before = 0; before < 140; ++before) {
        for (const char* word : { "End", "bEGIN x", "EndProperty" }) {
            SCOPED_TRACE(std::to_string(before) + " bytes before " + word);
            const std::string text = "x\n" + std::string(before, before % 3 ? ' ' : '\t') + word + "\n" + std::string(before, 'q') + "\nEnd\n" + std::string(70, 'z');
            expect_same(text);
            EXPECT_EQ(scanned(text).size(), 2u);
            const std::string after_line = std::string(before, 'q') + "\n" + word + "\n" + std::string(80, 'z');
            expect_same(after_line);
            EXPECT_EQ(scanned(after_line).size(), 1u);
        }
    }
}

TEST(LineScanTest, AgreesOnGeneratedForms)
{
    std::mt19937 random(7);
    const char* const pieces[] = { "Begin VB.Label l", "End", "BeginProperty Font", "EndProperty", "BackColor = 1", "Caption = \"e\"", "x = b", "", "'comment", "Ending = 1",
        "BeginPropertyX", "a\rEnd", "\"Begin\"", "bEg", "eN" };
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

// What shape_line must answer for the line at `at`, found a byte at a time; nullopt where it
// must leave the line to its caller.
std::optional<host::LineShape> shape_bytewise(const std::string& text, std::size_t at)
{
    const std::size_t end = text.find('\n', at);
    if (text.size() - at < 32 || end == std::string::npos || end - at >= 64 || (end - at >= 32 && text.size() - at < 64))
        return std::nullopt;
    const auto blank = [](char c) { return c == ' ' || c == '\t'; };
    const std::string line = text.substr(at, end - at);
    host::LineShape shape;
    shape.length = static_cast<std::uint32_t>(line.size());
    shape.content_end = !line.empty() && line.back() == '\r' ? shape.length - 1 : shape.length;
    const std::string content = line.substr(0, shape.content_end);
    std::uint32_t first = 0, last = shape.content_end;
    while (first < last && blank(content[first]))
        ++first;
    while (last > first && blank(content[last - 1]))
        --last;
    shape.indent = first;
    shape.last = first == shape.content_end ? shape.content_end : last;
    shape.special = content.find_first_of("\"':") != std::string::npos;
    const std::size_t equals = content.find('=');
    if (equals != std::string::npos) {
        shape.equals = static_cast<std::uint32_t>(equals);
        std::size_t name_end = equals;
        while (name_end > 0 && blank(content[name_end - 1]))
            --name_end;
        if (name_end > 0)
            shape.name_end = static_cast<std::uint32_t>(name_end);
        const std::size_t value = content.find_first_not_of(" \t", equals + 1);
        if (value != std::string::npos) {
            shape.value_start = static_cast<std::uint32_t>(value);
            shape.value_end = last;
        }
    }
    return shape;
}

std::string shown(const std::optional<host::LineShape>& shape)
{
    if (!shape)
        return "none";
    const host::LineShape& s = *shape;
    return std::to_string(s.length) + " " + std::to_string(s.content_end) + " " + std::to_string(s.indent) + " " + std::to_string(s.last) + " " + std::to_string(s.equals) + " "
        + std::to_string(s.name_end) + " " + std::to_string(s.value_start) + " " + std::to_string(s.value_end) + " " + std::to_string(s.special);
}

TEST(LineScanTest, ShapesLinesLikeAByteAtATime)
{
    const std::vector<std::pair<const char*, std::string>> lines = {
        { "the designer's layout", "      Left            =   120" },
        { "CRLF, tabs and blanks after the value", "\t Top\t=\t12 0 \t\r" },
        { "only a CR kept in the value", "   Top = 1\r\r" },
        { "no blanks", "a=b" },
        { "no name", "   = 5" },
        { "no value", "   Caption =  \t" },
        { "a second '='", "   Tag = a=b" },
        { "no '='", "   Begin Tarvik Tarvik1" },
        { "blank", "    \t " },
        { "empty", "" },
        { "a comment", "   ' Left = 1" },
        { "quotes and a reference", "   Menu = \"F.frx\":0000" },
        { "a bare reference", "   Menu = F.FRX:0000" },
        { "31 bytes", std::string(20, ' ') + "X = 1234567" },
        { "32 bytes", std::string(20, ' ') + "X = 12345678" },
        { "63 bytes", std::string(40, ' ') + "Name = " + std::string(16, 'v') },
        { "64 bytes", std::string(40, ' ') + "Name = " + std::string(17, 'v') },
        { "bytes above ASCII", "   \xC3\xA9t\xC3\xA9 = \xFF" },
    };
    // One shaper walking a text's lines shapes each as a fresh one does, and, from bytes it
    // read for the lines before, may shape lines near the text's end too.
    for (host::Steps steps : { host::Steps::narrow, host::Steps::widest }) {
        std::string text;
        for (const auto& [label, line] : lines)
            text += line + "\n";
        text += "   End";
        host::LineShaper shaper(text, steps);
        for (std::size_t at = 0; at < text.size();) {
            SCOPED_TRACE("the line at " + std::to_string(at));
            host::LineShape walked, fresh;
            const bool read = shaper.shape(at, walked);
            if (host::shape_line(text, at, fresh, steps)) {
                ASSERT_TRUE(read);
                EXPECT_EQ(shown(walked), shown(fresh));
            } else if (read) {
                std::string alone = text.substr(at, text.find('\n', at) + 1 - at) + std::string(64, 'z');
                EXPECT_EQ(shown(walked), shown(shape_bytewise(alone, 0)));
            }
            const std::size_t end = text.find('\n', at);
            at = end == std::string::npos ? text.size() : end + 1;
        }
    }
    const std::string after = "\n" + std::string(80, 'z') + "\n";
    for (const auto& [label, line] : lines) {
        for (const std::string& before : { std::string(), std::string(5, 'q') + "\n" }) {
            for (const std::string& text : { before + line + after, before + line + "\n" + std::string(40, 'z') + "\n", before + line + "\n" }) {
                SCOPED_TRACE(std::string(label) + ", " + std::to_string(text.size()) + " bytes");
                const auto expected = shape_bytewise(text, before.size());
                for (host::Steps steps : { host::Steps::narrow, host::Steps::widest }) {
                    host::LineShape shape;
                    const bool read = host::shape_line(text, before.size(), shape, steps);
                    EXPECT_EQ(shown(read ? std::optional(shape) : std::nullopt), shown(expected));
                }
            }
        }
    }
}

// A pattern counts the blocks that repeat the one before them as a byte-by-byte comparison
// does, with either kind of step: sizes at and around the steps' edges, a changed byte at the
// pattern's edges and past them, a digit or another byte where bytes vary and where they do
// not, and blocks close to the text's end (compared a byte at a time there).
TEST(LineScanTest, CountsRepeatedBlocksLikeAByteAtATime)
{
    std::mt19937 random(11);
    for (std::size_t size : { 1, 2, 15, 16, 17, 31, 32, 33, 63, 64, 65, 97, 127, 128 }) {
        for (int round = 0; round < 60; ++round) {
            std::string block(size, 'a');
            std::vector<bool> varying(size);
            for (std::size_t i = 0; i < size; ++i) {
                block[i] = "ab \n=0"[random() % 6];
                varying[i] = random() % 3 == 0;
            }
            const std::size_t copies = 1 + random() % 6;
            std::string text;
            for (std::size_t i = 0; i < copies; ++i)
                text += block;
            // A change: a digit or another byte, anywhere in a copy after the first or past them.
            const std::size_t at = size + random() % (text.size() + 40 - size);
            text.append(40 + random() % 40, 'z');
            text[at] = random() % 2 ? static_cast<char>('0' + random() % 10) : "a/:\n"[random() % 4];
            const std::size_t room = random() % 2 ? 18 : random() % 70;
            std::size_t expected = 0;
            for (std::size_t from = size; text.size() - from >= size + room; from += size, ++expected) {
                bool same = true;
                for (std::size_t i = 0; i < size; ++i) {
                    const char now = text[from + i], before = text[from - size + i];
                    same = same && (now == before || (varying[i] && now >= '0' && now <= '9'));
                }
                if (!same)
                    break;
            }
            SCOPED_TRACE(std::to_string(size) + " bytes, " + std::to_string(copies) + " copies, a change at " + std::to_string(at) + ", room " + std::to_string(room));
            // In a buffer of its size, so that a read past its end shows.
            const std::vector<char> bytes(text.begin(), text.end());
            for (host::Steps steps : { host::Steps::narrow, host::Steps::widest }) {
                host::RepeatPattern pattern;
                pattern.reset(size, steps);
                for (std::size_t i = 0; i < size; ++i) {
                    if (varying[i])
                        pattern.vary(i, 1);
                }
                EXPECT_EQ(pattern.repeats({ bytes.data(), bytes.size() }, 0, room), expected);
            }
        }
    }
    host::RepeatPattern none;
    none.reset(host::RepeatPattern::max_bytes + 1);
    EXPECT_EQ(none.size(), 0u);
}

} // namespace
} // namespace host_test
