// The text functions on both backends: wsprintf's conversions and limit, lstrcmp's order
// (the sim rebuilds the platform's collation from these), and the lstr* helpers.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/text.h"
#include "tests/conformance/backend.h"

namespace conformance {
namespace {

using namespace win16;

// Each test gives fixed input to one group of functions and compares the exact answer with a
// literal, so the same tables serve both backends, and backend_name() in a failure tells which one
// disagreed. The formatting and comparison cases are tables walked by one loop; the sorted order
// is text decoded at run time. start_test() runs before each test, and output buffers are local,
// filled with '#' first so that bytes the function left alone can be recognised.
class TextTest : public ::testing::Test {
protected:
    void SetUp() override { start_test(); }
};

// Arguments differ in number and type from row to row, so a row stores a captureless lambda, which
// converts to a plain function pointer. The return value leaves through `length`, because the
// string alone would not show a wrong count.
struct FormatCase {
    const char* label;
    std::string (*run)(int& length);
    const char* expected;
};

// The arguments go on through C varargs, where nothing converts them to what the conversion reads;
// hence the LONG and DWORD casts in the rows.
template <typename... Args>
std::string format(int& length, const char* f, Args... args)
{
    char buffer[2048];
    std::memset(buffer, '#', sizeof buffer);
    length = wsprintf(buffer, f, args...);
    return buffer;
}

// Widths are easiest to follow with numbers. The sign is part of the width: %06d of -42 gives
// -00042, six characters. The hex prefix is not: %-#6x of 255 pads the two digits with four
// spaces, so the field is eight characters long. In "%+d|% d|%d" the first two conversions print
// as text and take nothing, which leaves the single argument 5 for the third.
const FormatCase s_format_cases[] = {
    { "list line pads the caption to 90", [](int& n) { return format(n, "%-90.90s ,%s,%d,%d,%d", "Caption", "name", 0, 1, 1); },
        "Caption                                                                                    ,name,0,1,1" },
    { "precision cuts, width pads left", [](int& n) { return format(n, "%-10.3s|", "abcdef"); }, "abc       |" },
    { "width pads right-aligned", [](int& n) { return format(n, "%10s|", "abc"); }, "       abc|" },
    { "signed widths and zero padding", [](int& n) { return format(n, "%5d|%-5d|%05d|%-05d", 42, 42, -42, 7); }, "   42|42   |-0042|7    " },
    { "hex in both cases", [](int& n) { return format(n, "%x %X %lx %lX", 255, 255, LONG(0xDEADBEEF), LONG(0xDEADBEEF)); }, "ff FF deadbeef DEADBEEF" },
    { "unsigned and long are 32-bit", [](int& n) { return format(n, "%u %lu %d %ld %i", -1, DWORD(4000000000u), -5, LONG(-70000), 12); },
        "4294967295 4000000000 -5 -70000 12" },
    { "characters and percent", [](int& n) { return format(n, "%c%c %%", 'a', 'B'); }, "aB %" },
    { "precision 0 is no precision", [](int& n) { return format(n, "%.0s|%.2s|%5.2s|%5.0s|", "abc", "abc", "abc", "ab"); }, "abc|ab|   ab|   ab|" },
    { "null string", [](int& n) { return format(n, "%s", static_cast<const char*>(nullptr)); }, "(null)" },
    { "unknown type prints itself, lone percent nothing", [](int& n) { return format(n, "%q %"); }, "q " },
    { "plus and space are not flags: no argument taken", [](int& n) { return format(n, "%+d|% d|%d", 5); }, "+d| d|5" },
    { "the hex prefix does not count in the width", [](int& n) { return format(n, "%#x %#X|%-#6x|", 255, 255, 255); }, "0xff 0XFF|0xff    |" },
    { "the hex prefix goes before spaces and zeros of the width", [](int& n) { return format(n, "%#6x|%#06x|%#2x|", 255, 255, 0); },
        "    0xff|0x0000ff| 0x0|" },
    { "the sign counts in the width", [](int& n) { return format(n, "%-6d|%6d|%06d|", -42, -42, -42); }, "-42   |   -42|-00042|" },
    { "zero pads hex", [](int& n) { return format(n, "%08x|%5x", 0x1234, 255); }, "00001234|   ff" },
    { "precision of numbers is digits", [](int& n) { return format(n, "%.3d|%.0d|", 5, 0); }, "005|0|" },
    { "zero flag does not pad strings; chars pad", [](int& n) { return format(n, "%05s|%-5c|%5c|%.2c|", "abc", 'a', 'b', 'c'); },
        "  abc|a    |    b|c|" },
    { "extremes of int", [](int& n) { return format(n, "%d %d", static_cast<int>(0x80000000u), 2147483647); }, "-2147483648 2147483647" },
};

TEST_F(TextTest, WsprintfFormats)
{
    for (const auto& c : s_format_cases) {
        // No case expects -1, so a length that was not set fails the check below.
        int length = -1;
        std::string text = c.run(length);
        EXPECT_EQ(text, c.expected) << backend_name() << ": " << c.label;
        EXPECT_EQ(length, static_cast<int>(std::strlen(c.expected))) << backend_name() << ": " << c.label;
    }
}

TEST_F(TextTest, WsprintfStopsAt1024BytesWithTheTerminator)
{
    // Longer than the limit by itself: 1023 characters and the terminator fill the 1024 bytes,
    // indexes 0 to 1023.
    std::string long_text(1499, 'x');
    struct Case {
        const char* label;
        const char* format;
    } cases[] = { { "one long string", "%s" }, { "long string then more", "%s%s" } };
    for (const auto& c : cases) {
        std::vector<char> buffer(2048, '#');
        // "%s" leaves "abc" unread, which varargs allow. With "%s%s" the first string has used up
        // the room, so the second adds nothing and both rows expect the same length.
        int length = wsprintf(buffer.data(), c.format, long_text.c_str(), "abc");
        EXPECT_EQ(length, 1023) << backend_name() << ": " << c.label;
        EXPECT_EQ(std::strlen(buffer.data()), 1023u) << backend_name() << ": " << c.label;
        EXPECT_EQ(buffer[1024], '#') << backend_name() << ": " << c.label << ": wrote past 1024 bytes";
    }
    // Padding counts towards the limit too.
    std::vector<char> buffer(2048, '#');
    // The width 2000 is cut to 1023: 1022 spaces, then the 'a' at index 1022. The '|' no longer
    // fits.
    EXPECT_EQ(wsprintf(buffer.data(), "%2000s|", "a"), 1023);
    EXPECT_EQ(buffer[1021], ' ');
    EXPECT_EQ(buffer[1022], 'a') << backend_name() << ": the padding gives way to the text";
    // Near the limit a field's width is cut to the room left: the text still comes out.
    struct Tail {
        // In "%1020s%5s|" the first field leaves 3 of the 1023 characters, so the width 5 becomes
        // 3 and "xyz" just fits. In "%1020d%5d|" the same 3 places take only 678 of 67890. The
        // tails start with a space to show that padding still stands before the text.
        const char* label;
        int (*run)(char* buffer);
        const char* tail; // what ends the 1023 characters
    } tails[] = {
        { "a padded string", [](char* b) { return wsprintf(b, "%1030s|", "abcdef"); }, " abcdef" },
        { "a second field in the last room", [](char* b) { return wsprintf(b, "%1020s%5s|", "abcdef", "xyz"); }, " abcdefxyz" },
        { "a padded number", [](char* b) { return wsprintf(b, "%1030d|", 12345); }, " 12345" },
        { "a number cut by the limit", [](char* b) { return wsprintf(b, "%1020d%5d|", 12345, 67890); }, " 12345678" },
    };
    for (const Tail& t : tails) {
        std::vector<char> b(2048, '#');
        EXPECT_EQ(t.run(b.data()), 1023) << backend_name() << ": " << t.label;
        const std::string text(b.data());
        const std::string tail(t.tail);
        // The min keeps the subtraction from wrapping when the text is shorter than the tail; the
        // whole text is then compared and the check fails normally.
        EXPECT_EQ(text.substr(text.size() - std::min(text.size(), tail.size())), tail) << backend_name() << ": " << t.label;
    }
}

struct CompareCase {
    const char* a;
    const char* b;
    int expected;
};

// Differences have ranks. Letters decide first ("Ab" is after "aa"), then accents ("\xe9" "a" is
// after "Ea"), then case ("a" before "A"), and a hyphen last: "co-op" is after "coop" but before
// "Coop". Some literals are split because a following a or b would be read as another hex digit of
// the escape.
const CompareCase s_compare_cases[] = {
    { "a", "A", -1 },
    { "a", "B", -1 },
    { "A", "b", -1 },
    { "B", "a", 1 },
    { "Z", "a", 1 },
    { "-", "a", -1 },
    { "_", "a", -1 },
    { "1", "a", -1 },
    { "'", "a", -1 },
    { "[", "a", -1 },
    { "~", "0", -1 },
    { "", "a", -1 },
    { "a", "a", 0 },
    { "ab", "abc", -1 },
    { "a b", "ab", -1 },
    { "Ab", "aB", 1 },
    { "item", "Item", -1 },
    { "a-b", "ab", 1 },
    { "co-op", "coop", 1 },
    { "coop", "co-op", -1 },
    { "co-op", "Coop", -1 },
    { "b-a", "ba", 1 },
    { "a--b", "a-b", 1 },
    { "a-", "a", 1 },
    { "-a", "a", 1 },
    { "-", "", 1 },
    { "--", "-", 1 },
    { "a-b", "a'b", 1 },
    { "ab-", "a-b", -1 },
    { "a b", "a-b", -1 },
    { "A-b", "a-b", 1 },
    { "a-B", "a-b", 1 },
    { "ab", "Aa", 1 },
    { "Ab", "aa", 1 },
    { "1a", "a1", -1 },
    { "a1", "ab", -1 },
    { "\xe9", "f", -1 },
    { "\xe9"
      "b",
        "ea", 1 },
    { "\xc9"
      "a",
        "\xe9"
        "a",
        1 },
    { "\xe9"
      "a",
        "Ea", 1 },
    { "\xe9", "e", 1 },
    { "e", "E", -1 },
    { "\xe9", "E", 1 },
    { "\xc9", "e", 1 },
    { "a\xe9", "ae", 1 },
    { "ae", "a\xe9", -1 },
    { "Ae", "a\xe9", -1 },
    { "a\x01", "a", 1 },
    { "\x7f", "", 1 },
    { "a\x7f", "a", 1 },
    { "\xa0", " ", 1 },
    // Equal without being the same bytes.
    { "\xe6", "ae", 0 },
    { "\xdf", "ss", 0 },
    { "\xad", "", 0 },
    { "a\xad"
      "b",
        "ab", 0 },
    { "^", "\x88", 0 },
};

TEST_F(TextTest, LstrcmpOrders)
{
    for (const auto& c : s_compare_cases) {
        EXPECT_EQ(lstrcmp(c.a, c.b), c.expected) << backend_name() << ": \"" << c.a << "\" vs \"" << c.b << '"';
        // The swapped call must give the opposite sign, and 0 stays 0. This works because the
        // answers are exactly -1, 0 or 1.
        EXPECT_EQ(lstrcmp(c.b, c.a), -c.expected) << backend_name() << ": \"" << c.b << "\" vs \"" << c.a << '"';
    }
}

// Every character 0x01..0xFF as a one-character string, in the platform's sorted order;
// '=' joins characters that compare equal.
constexpr const char* s_sorted_order = "ad 01 02 03 04 05 06 07 08 0e 0f 10 11 12 13 14 15 16 17 18 19 1a 1b 1c 1d 1e 1f 7f 27 2d 96 97 20 a0 09 0a 0b 0c 0d 21 22 23 24 25 26 28 29 2a 2c 2e 2f 3a 3b 3f 40 5b 5c 5d 5e=88 5f 60 7b 7c 7d 7e a1 a6 a8 af b4 b8 bf 98 91 92 82 93 94 84 8b 9b a2 a3 a4 a5 80 2b 3c 3d 3e b1 ab bb d7 f7 a7 a9 ac ae b0 b5 b6 b7 85 86 87 95 89 81 8d 8f 90 9d 30 bc bd be 31 b9 32 b2 33 b3 34 35 36 37 38 39 61 41 aa e1 c1 e0 c0 e2 c2 e4 c4 e3 c3 e5 c5 e6 c6 62 42 63 43 e7 c7 64 44 f0 d0 65 45 e9 c9 e8 c8 ea ca eb cb 66 46 83 67 47 68 48 69 49 ed cd ec cc ee ce ef cf 6a 4a 6b 4b 6c 4c 6d 4d 6e 4e f1 d1 6f 4f ba f3 d3 f2 d2 f4 d4 f6 d6 f5 d5 f8 d8 9c 8c 70 50 71 51 72 52 73 53 9a 8a df 74 54 fe de 99 75 55 fa da f9 d9 fb db fc dc 76 56 77 57 78 58 79 59 fd dd ff 9f 7a 5a 9e 8e";

TEST_F(TextTest, LstrcmpSortsSingleCharactersInThePlatformsOrder)
{
    std::istringstream in(s_sorted_order);
    // The flag belongs to the later character of a pair: "5e=88" becomes 5e with false and 88 with
    // true.
    std::vector<std::pair<std::string, bool>> order; // character, equal to the one before
    std::string token;
    while (in >> token) {
        bool first = true;
        std::size_t start = 0;
        while (start < token.size()) {
            auto end = token.find('=', start);
            std::string hex = token.substr(start, end == std::string::npos ? std::string::npos : end - start);
            order.emplace_back(std::string(1, static_cast<char>(std::stoi(hex, nullptr, 16))), !first);
            first = false;
            start = end == std::string::npos ? token.size() : end + 1;
        }
    }
    // 0x00 is left out because it would end the string and compare as "". The count catches a
    // dropped or doubled entry before the neighbours are compared.
    ASSERT_EQ(order.size(), 255u);
    for (std::size_t i = 1; i < order.size(); ++i) {
        int expected = order[i].second ? 0 : -1;
        // Comparing neighbours is enough for a consistent order, and a failure names the exact
        // place. Adding 0 turns the unsigned char into an int, so the stream prints a hex number
        // and not a character.
        EXPECT_EQ(lstrcmp(order[i - 1].first.c_str(), order[i].first.c_str()), expected)
            << backend_name() << ": between 0x" << std::hex << (static_cast<unsigned char>(order[i - 1].first[0]) + 0) << " and 0x"
            << (static_cast<unsigned char>(order[i].first[0]) + 0);
    }
}

TEST_F(TextTest, NullStringsSortFirstAndCountZero)
{
    EXPECT_EQ(lstrcmp(nullptr, nullptr), 0);
    // Null is not treated as an empty string here: it sorts before one.
    EXPECT_EQ(lstrcmp(nullptr, ""), -1);
    EXPECT_EQ(lstrcmp("", nullptr), 1);
    EXPECT_EQ(lstrlen(nullptr), 0);
    EXPECT_EQ(lstrlen("abc"), 3);
}

TEST_F(TextTest, CopyAndConcatenateAnswerTheDestination)
{
    char buffer[16];
    std::memset(buffer, '#', sizeof buffer);
    EXPECT_EQ(lstrcpy(buffer, "ab"), buffer) << backend_name();
    EXPECT_EQ(lstrcat(buffer, "cd"), buffer) << backend_name();
    EXPECT_STREQ(buffer, "abcd") << backend_name();
    // "abcd" and its terminator take indexes 0 to 4, so index 5 shows whether the calls wrote
    // further.
    EXPECT_EQ(buffer[5], '#') << backend_name();
    EXPECT_EQ(lstrcat(buffer, nullptr), nullptr) << backend_name() << ": a null source answers null";
    EXPECT_EQ(lstrcpy(buffer, nullptr), nullptr) << backend_name();
    EXPECT_STREQ(buffer, "abcd") << backend_name() << ": and changes nothing";
}

} // namespace
} // namespace conformance
