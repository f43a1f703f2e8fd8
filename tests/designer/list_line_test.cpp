// The list line: its visible layout, reading it back, its level and field extraction.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "control/tarvik.h"
#include "control/designer/list_line.h"

namespace {

using tarvik::LineEntry;
using tarvik::TARVIK;

// Checks the text form of a menu entry as one list line, without a dialog. make_entry builds an
// entry, line_of has format_line write it, and parse_line and LINELEVEL read the result back;
// describe turns entries into text for the comparison. Behind the visible columns the line carries
// a tail of level, caption and caption length, and several tests turn on when the reader uses that
// tail and when it falls back to the layout. For the writer, printed_line builds the expected line
// separately through snprintf. The last tests try LINELEVEL, LINEFIELD and trim_caption on plain
// texts.
LineEntry make_entry(int level, const std::string& caption, const std::string& name, int checked, int enabled, int visible)
{
    LineEntry entry;
    entry.level = static_cast<std::int16_t>(level);
    // strncpy fills the rest of the copied range with zeros and never touches the last byte, which
    // keeps the value LineEntry starts with. A text that is too long is cut without notice.
    std::strncpy(entry.caption, caption.c_str(), sizeof entry.caption - 1);
    std::strncpy(entry.name, name.c_str(), sizeof entry.name - 1);
    entry.checked = static_cast<std::int16_t>(checked);
    entry.enabled = static_cast<std::int16_t>(enabled);
    entry.visible = static_cast<std::int16_t>(visible);
    return entry;
}

std::string line_of(const LineEntry& entry)
{
    char line[tarvik::LINE_BUFFER_SIZE];
    // With '#' in the whole buffer, a line written without its terminator would run on into
    // visible characters and not end by luck at a zero byte.
    std::memset(line, '#', sizeof line);
    tarvik::format_line(entry, line);
    return line;
}

// Takes at most 90 characters: for more, the unsigned 90 - size wraps round and the string
// constructor throws. "------Save As" has 13, so 77 spaces follow.
std::string padded(const std::string& display) { return display + std::string(90 - display.size(), ' '); }

// Reads both texts up to their terminators, so an entry with a full, unterminated field must not
// be passed in. The flags stand side by side: 1, 0, 1 gives 101.
std::string describe(const LineEntry& e)
{
    return "level " + std::to_string(e.level) + " caption \"" + e.caption + "\" name \"" + e.name + "\" flags " + std::to_string(e.checked) + std::to_string(e.enabled) + std::to_string(e.visible);
}

// What the user sees and what lies behind it: the display text, " ,", the name and the flags
// exactly as "%-90.90s ,%s,%d,%d,%d" writes them, then the entry's tail.
TEST(ListLine, VisibleTextFollowsTheLineFormat)
{
    struct Case {
        const char* label;
        LineEntry entry;
        std::string visible;
        std::string tail;
    };
    // The dashes stop at 90 while the tail keeps the stored level: 40 shows like 30 but ends in
    // ",40,Deeper,6". At level 29, 87 dashes leave three columns, so Hel is shown and the tail
    // holds Hello with its length 5.
    const Case cases[] = {
        { "level 2", make_entry(2, "Save As", "mnuSaveAs", 0, 1, 1), padded("------Save As") + " ,mnuSaveAs,0,1,1", ",2,Save As,7" },
        { "level 0", make_entry(0, "File", "mnuFile", 1, 0, 1), padded("File") + " ,mnuFile,1,0,1", ",0,File,4" },
        { "negative level shows no prefix", make_entry(-3, "X", "x", 0, 0, 0), padded("X") + " ,x,0,0,0", ",-3,X,1" },
        { "level 30 shows 90 dashes", make_entry(30, "Deep", "d", 0, 1, 1), std::string(90, '-') + " ,d,0,1,1", ",30,Deep,4" },
        { "level 40 shows 90 dashes", make_entry(40, "Deeper", "d", 0, 1, 1), std::string(90, '-') + " ,d,0,1,1", ",40,Deeper,6" },
        { "level 29 shows three characters", make_entry(29, "Hello", "h", 0, 1, 1), std::string(87, '-') + "Hel ,h,0,1,1", ",29,Hello,5" },
        { "stored flags written as stored", make_entry(0, "A", "a", 2, -1, 1), padded("A") + " ,a,2,-1,1", ",0,A,1" },
        { "comma in the caption", make_entry(1, "Cut, Paste", "mnu,Edit", 0, 1, 0), padded("---Cut, Paste") + " ,mnu,Edit,0,1,0", ",1,Cut, Paste,10" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string line = line_of(c.entry);
        EXPECT_EQ(line, c.visible + c.tail);
        EXPECT_LT(line.size(), static_cast<std::size_t>(tarvik::LINE_BUFFER_SIZE));
    }
}

// The line as the printf formats of the line write it, from the texts up to their terminators.
std::string printed_line(const LineEntry& e)
{
    const std::string caption = e.caption;
    const std::string display = std::string(3 * std::clamp<int>(e.level, 0, tarvik::MAX_LINE_LEVEL), '-') + caption;
    // Ample for the longest line: 90 + 2 + 39 for display, separator and name, 21 for three flags
    // of six characters with their commas, 7 for the level, 50 for the caption and 3 for its
    // length make 212.
    char line[512];
    std::snprintf(line, sizeof line, "%-90.90s ,%s,%d,%d,%d,%d,%s,%zu", display.c_str(), e.name, e.checked, e.enabled, e.visible, e.level, e.caption, caption.size());
    return line;
}

// Every level the display shows and the ones around it, every caption and name length (each
// a different word of the length scans and a different cut by the display width) and flags
// of 0 and 1 and others, with junk behind both terminators: the line is what the formats
// print. The texts hold what the line takes as it is: commas, dashes, spaces, bytes with the
// high bit set and 0x01.
TEST(ListLine, LineIsWhatTheFormatsPrint)
{
    const std::string caption_text = "&Entry, -\xE9\x80\xFF\x01 number 123 of  the list, - and more text!";
    const std::string name_text = "mnu,Entry\xE9\x80\x01_123 name - of the whole list";
    // substr gives a shorter text without complaint when the source runs out, so a source below
    // these sizes would leave the longest lengths untested.
    ASSERT_GE(caption_text.size(), 49u);
    ASSERT_GE(name_text.size(), 39u);
    // The ends of the 16-bit range, the first negative level and the step from two to three
    // digits; the loop adds 0 up to one past the deepest shown level.
    std::vector<int> levels = { -32768, -1, 99, 100, 32767 };
    for (int level = 0; level <= tarvik::MAX_LINE_LEVEL + 1; ++level)
        levels.push_back(level);
    struct Flags {
        int checked, enabled, visible;
    };
    const Flags flags[] = { { 0, 1, 1 }, { 1, 0, 1 }, { 1, 1, 0 }, { 0, 0, 0 }, { 1, 1, 1 }, { 2, 1, 1 }, { 0, -1, 1 }, { 1, 0, 100 } };
    // Takes its entry by value, so the junk goes into a copy. The expected line is printed before
    // the junk is written, and the junk starts one byte behind each terminator; for a text that
    // fills its field nothing is left to overwrite.
    auto check = [](LineEntry e) {
        const std::string expected = printed_line(e);
        const std::size_t caption_end = std::strlen(e.caption) + 1;
        const std::size_t name_end = std::strlen(e.name) + 1;
        std::memset(e.caption + caption_end, 'J', sizeof e.caption - caption_end);
        std::memset(e.name + name_end, ',', sizeof e.name - name_end);
        EXPECT_EQ(line_of(e), expected) << describe(e);
    };
    // Runs on from level to level instead of restarting, so a caption length meets different flags
    // at different levels: 50 lengths leave 2 over after six rounds of the 8 triples.
    int turn = 0;
    for (const int level : levels) {
        for (std::size_t length = 0; length < tarvik::CAPTION_FIELD_SIZE; ++length) {
            const Flags& f = flags[static_cast<std::size_t>(turn++) % std::size(flags)];
            // Shifts the name length against the caption length by the level's low three bits: at
            // level 5 a caption of 38 goes with a name of (38 + 5) % 40 = 3. The mask also brings
            // negative levels into 0 to 7, so the cast gets no negative number.
            const std::string name = name_text.substr(0, (length + static_cast<std::size_t>(level & 7)) % tarvik::NAME_FIELD_SIZE);
            check(make_entry(level, caption_text.substr(0, length), name, f.checked, f.enabled, f.visible));
        }
    }
    // Pairs every name length with every flag triple. The length doubles as the level, so the
    // longer names also stand behind levels past the deepest shown.
    for (std::size_t length = 0; length < tarvik::NAME_FIELD_SIZE; ++length) {
        for (const Flags& f : flags)
            check(make_entry(static_cast<int>(length), "Open", name_text.substr(0, length), f.checked, f.enabled, f.visible));
    }
}

// The caption and the name are read up to their terminator, whatever their fields hold behind
// it, and a field with no terminator gives its first 49 or 39 characters.
TEST(ListLine, BytesBehindAFieldsTerminatorStayOutOfTheLine)
{
    struct Case {
        const char* label;
        LineEntry entry; // zero-filled behind its texts
    };
    const Case cases[] = {
        { "short caption and name", make_entry(0, "Open", "mnuOpen", 0, 1, 1) },
        { "empty caption and name", make_entry(3, "", "", 1, 0, 1) },
        { "caption cut by the display width", make_entry(29, "Hello", "h", 0, 1, 1) },
        { "49 characters behind 42 dashes", make_entry(14, std::string(49, 'W'), std::string(39, 'n'), 0, 1, 1) },
        { "negative level", make_entry(-5, "A", "a", 0, 1, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        LineEntry junk = c.entry;
        const std::size_t caption_end = std::strlen(junk.caption) + 1;
        const std::size_t name_end = std::strlen(junk.name) + 1;
        std::memset(junk.caption + caption_end, ',', sizeof junk.caption - caption_end);
        std::memset(junk.name + name_end, 'J', sizeof junk.name - name_end);
        EXPECT_EQ(line_of(junk), line_of(c.entry));
    }
    // Both arrays are filled to the last byte. The writer has to stop one short of the field size
    // even though it meets no terminator there; the expected entry holds 49 and 39 characters.
    LineEntry unterminated = make_entry(1, "", "", 0, 1, 1);
    std::memset(unterminated.caption, 'C', sizeof unterminated.caption);
    std::memset(unterminated.name, 'N', sizeof unterminated.name);
    EXPECT_EQ(line_of(unterminated), line_of(make_entry(1, std::string(49, 'C'), std::string(39, 'N'), 0, 1, 1)));
}

TEST(ListLine, BlankLineIsTheBlankFormatAtItsLevel)
{
    char line[tarvik::LINE_BUFFER_SIZE];
    tarvik::format_blank_line(2, line);
    EXPECT_EQ(std::string(line), padded("------") + " , ,0,1,1" + ",2,,0");
    const LineEntry entry = tarvik::parse_line(line);
    // The blank format writes one space as the name, and it reads back as that space, not as an
    // empty name. The caption is empty, with length 0 in the tail.
    EXPECT_EQ(describe(entry), describe(make_entry(2, "", " ", 0, 1, 1)));
    EXPECT_EQ(TARVIK::LINELEVEL(line), 2);
}

// Every entry a line is made from reads back as itself, whatever its level, caption and name
// hold (the flags as 0 or 1).
TEST(ListLine, EntryReadsBackAsWritten)
{
    const std::string long49(49, 'W');
    // Holds two entries because a flag other than 0 and 1 does not survive the trip: 2 and -1 both
    // read back as 0.
    struct Case {
        const char* label;
        LineEntry written;
        LineEntry read;
    };
    // The display alone could not give several of these back. "---Hello" at level 0 looks like
    // Hello at level 1, spaces at a caption's end look like the padding, and level 30 shows no
    // caption; the tail's level and length settle it.
    const Case cases[] = {
        { "plain", make_entry(0, "Open", "mnuOpen", 0, 1, 1), make_entry(0, "Open", "mnuOpen", 0, 1, 1) },
        { "comma in the caption", make_entry(0, "Cut, Paste", "cut", 1, 1, 1), make_entry(0, "Cut, Paste", "cut", 1, 1, 1) },
        { "commas in the name", make_entry(1, "A", "a,1,0", 0, 0, 1), make_entry(1, "A", "a,1,0", 0, 0, 1) },
        { "caption begins with three dashes", make_entry(0, "---Hello", "h", 0, 1, 1), make_entry(0, "---Hello", "h", 0, 1, 1) },
        { "caption of three dashes", make_entry(1, "---", "sep", 0, 1, 1), make_entry(1, "---", "sep", 0, 1, 1) },
        { "one dash at level 2", make_entry(2, "-", "sep", 0, 1, 1), make_entry(2, "-", "sep", 0, 1, 1) },
        { "49 characters at level 0", make_entry(0, long49, "w", 0, 1, 1), make_entry(0, long49, "w", 0, 1, 1) },
        { "49 characters at level 14", make_entry(14, long49, "w", 0, 1, 1), make_entry(14, long49, "w", 0, 1, 1) },
        { "caption at level 29", make_entry(29, "Hello", "h", 1, 0, 0), make_entry(29, "Hello", "h", 1, 0, 0) },
        { "caption at level 30", make_entry(30, "Deep", "d", 0, 1, 1), make_entry(30, "Deep", "d", 0, 1, 1) },
        { "name of 39 characters", make_entry(0, "A", std::string(39, 'n'), 0, 1, 1), make_entry(0, "A", std::string(39, 'n'), 0, 1, 1) },
        { "name with spaces", make_entry(0, "A", " a b ", 0, 1, 1), make_entry(0, "A", " a b ", 0, 1, 1) },
        { "empty name", make_entry(0, "A", "", 0, 1, 1), make_entry(0, "A", "", 0, 1, 1) },
        { "caption with a percent sign", make_entry(0, "100%s", "p", 0, 1, 1), make_entry(0, "100%s", "p", 0, 1, 1) },
        { "trailing spaces of a caption stay", make_entry(0, "File  ", "f", 0, 1, 1), make_entry(0, "File  ", "f", 0, 1, 1) },
        { "caption of spaces stays", make_entry(0, "   ", "f", 0, 1, 1), make_entry(0, "   ", "f", 0, 1, 1) },
        { "negative level", make_entry(-2, "A", "a", 0, 1, 1), make_entry(-2, "A", "a", 0, 1, 1) },
        { "lowest level", make_entry(-32768, "A", "a", 0, 1, 1), make_entry(-32768, "A", "a", 0, 1, 1) },
        { "flag 2 reads as 0", make_entry(0, "A", "a", 2, 1, -1), make_entry(0, "A", "a", 0, 1, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        const std::string line = line_of(c.written);
        EXPECT_EQ(describe(tarvik::parse_line(line.c_str())), describe(c.read)) << "line: " << line;
        EXPECT_EQ(TARVIK::LINELEVEL(line.c_str()), c.read.level);
    }
}

// Lines in the visible layout without the tail, and other texts: the level from the leading
// dashes, the caption from columns 1-90, the flags from the last three fields.
TEST(ListLine, LineWithoutTailReadsByItsLayout)
{
    struct Case {
        const char* label;
        std::string line;
        LineEntry read;
    };
    // A tail counts when it agrees with the display; otherwise its parts are read as ordinary
    // fields. With "a,0,1,1,0,B,1" behind a display of A, the last three fields 0, B, 1 become the
    // flags 0, 0, 1 and the name is what stands before them, "a,0,1,1". Dashes left over after
    // division by three stay in the caption: seven give level 2 and "-".
    const Case cases[] = {
        { "visible layout", padded("------Save As") + " ,mnuSaveAs,0,1,1", make_entry(2, "Save As", "mnuSaveAs", 0, 1, 1) },
        { "comma in the caption", padded("Cut, Paste") + " ,cut,1,0,1", make_entry(0, "Cut, Paste", "cut", 1, 0, 1) },
        { "comma in the name", padded("A") + " ,a,b,1,1,0", make_entry(0, "A", "a,b", 1, 1, 0) },
        { "seven dashes", padded("-------") + " ,sep,0,1,1", make_entry(2, "-", "sep", 0, 1, 1) },
        { "90 dashes", std::string(90, '-') + " ,d,0,1,1", make_entry(30, "", "d", 0, 1, 1) },
        { "flag texts", padded("A") + " ,a,10,2,-1", make_entry(0, "A", "a", 1, 0, 0) },
        { "missing flags", padded("A") + " ,a", make_entry(0, "A", "a", 0, 0, 0) },
        { "tail that does not match its display", padded("A") + " ,a,0,1,1,0,B,1", make_entry(0, "A", "a,0,1,1", 0, 0, 1) },
        { "tail with the wrong length", padded("A") + " ,a,0,1,1,0,A,2", make_entry(0, "A", "a,0,1,1", 0, 0, 0) },
        { "tail with text behind its caption", padded("A   x") + " ,a,0,1,1,0,A,1", make_entry(0, "A   x", "a,0,1,1", 0, 0, 1) },
        { "tail without its level's dashes", padded("xxxA") + " ,a,0,1,1,1,A,1", make_entry(0, "xxxA", "a,0,1,1", 1, 0, 1) },
        { "tail with no name field", padded("A") + " ,0,1,1,0,A,1", make_entry(0, "A", "0,1,1", 0, 0, 1) },
        { "tail with a minus and no level", padded("A") + " ,a,0,1,1,-,A,1", make_entry(0, "A", "a,0,1,1", 0, 0, 1) },
        { "negative tail level behind a prefix", padded("---A") + " ,a,0,1,1,-1,A,1", make_entry(1, "A", "a,0,1,1", 0, 0, 1) },
        { "short text", "---Open,mnuOpen,1,1,1", make_entry(1, "Open", "mnuOpen", 1, 1, 1) },
        { "empty text", "", make_entry(0, "", "", 0, 0, 0) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(describe(tarvik::parse_line(c.line.c_str())), describe(c.read));
        EXPECT_EQ(TARVIK::LINELEVEL(c.line.c_str()), c.read.level);
    }
}

TEST(ListLine, LevelOfAnyTextIsItsLeadingDashesByThree)
{
    struct Case {
        const char* text;
        int level;
    };
    const Case cases[] = {
        { "", 0 },
        { "-", 0 },
        { "--", 0 },
        { "---", 1 },
        { "-----x", 1 },
        { "------", 2 },
        { "x---", 0 },
        { " ---", 0 },
    };
    for (const Case& c : cases)
        EXPECT_EQ(TARVIK::LINELEVEL(c.text), c.level) << "text \"" << c.text << "\"";
    // The count is not held to the deepest shown level: 200 / 3 is 66, with two dashes left over.
    EXPECT_EQ(TARVIK::LINELEVEL(std::string(200, '-').c_str()), 66);
}

TEST(ListLine, FieldIsTheTextBetweenSeparators)
{
    struct Case {
        const char* text;
        int n;
        const char* field;
    };
    // An index past the last field gives an empty text, the same as an empty field, so a caller
    // cannot tell the two apart. Neighbouring separators are not merged: ",,x" has x as field 2.
    const Case cases[] = {
        { "a,b,c", 0, "a" },
        { "a,b,c", 1, "b" },
        { "a,b,c", 2, "c" },
        { "a,b,c", 3, "" },
        { "a,b,c", 9, "" },
        { "", 0, "" },
        { ",", 0, "" },
        { ",", 1, "" },
        { ",,x", 2, "x" },
        { "no separator", 0, "no separator" },
    };
    for (const Case& c : cases)
        EXPECT_STREQ(TARVIK::LINEFIELD(c.text, ',', static_cast<std::int16_t>(c.n)), c.field) << "field " << c.n << " of \"" << c.text << "\"";
}

TEST(ListLine, FieldIsCutAt2047Characters)
{
    const std::string long_field(3000, 'f');
    EXPECT_EQ(std::strlen(TARVIK::LINEFIELD(long_field.c_str(), ',', 0)), 2047u);
    const std::string second = "a," + long_field + ",b";
    EXPECT_EQ(std::strlen(TARVIK::LINEFIELD(second.c_str(), ',', 1)), 2047u);
    // The border case: 2047 characters fit uncut, and the separator right behind them still ends
    // the field.
    const std::string exact = std::string(2047, 'g') + ",b";
    EXPECT_EQ(std::string(TARVIK::LINEFIELD(exact.c_str(), ',', 0)), std::string(2047, 'g'));
}

TEST(ListLine, TrimmingRemovesOnlyTrailingSpaces)
{
    struct Case {
        const char* text;
        const char* trimmed;
    };
    // A tab does not count as a space and stops the trimming: "a \t " loses its last space but
    // keeps the one before the tab.
    const Case cases[] = { { "a  ", "a" }, { "   ", "" }, { "", "" }, { " a b ", " a b" }, { "a\t", "a\t" }, { "a \t ", "a \t" } };
    for (const Case& c : cases) {
        char text[16];
        std::strcpy(text, c.text);
        tarvik::trim_caption(text);
        EXPECT_STREQ(text, c.trimmed) << "from \"" << c.text << "\"";
    }
}

} // namespace
