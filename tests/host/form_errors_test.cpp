// Bad form files: a malformed text file is refused with its name and line and creates
// nothing; a broken blob of the side file is a load warning naming the side file, the
// control, the property and the offset, and that control loads without the property.
// Neither kind of load changes a file.
#include <set>
#include <vector>

#include "tests/host/form_fixture.h"

#include "host/form_io.h"

namespace host_test {
namespace {

using FormErrorsTest = FormFileFixture;

const char* const header = "VERSION 1.00\nBegin Form Form1\n";

// Each malformed text goes through the same load. The message must start with the file and line
// and contain the expected words, and the load must leave behind no form, control instance, window
// or file. The cases differ only in their text, so a new kind of error needs just a new row.
TEST_F(FormErrorsTest, MalformedTextIsRefusedWithFileAndLine)
{
    struct Case {
        const char* label;
        std::string text;
        // Counted from 1. For a block that is never closed it is the line that opens the block,
        // not the end of the file; for a wrong value it is the value's own line.
        int line;
        // A part of the message, searched for after the file and line prefix has been checked
        // separately, so a row may give just the telling words.
        const char* expected;
    };
    // Leaves both the form and Fake1 open, so a row can add property lines and then close the
    // blocks with `end`, or leave `end` out to test a missing End.
    const std::string control = std::string(header) + "   Begin Fake Fake1\n";
    // Closes the control and then the form. Where a row has left a group open, the first End here
    // is the line that gets refused.
    const std::string end = "   End\nEnd\n";
    std::string many; // lines of properties the class lacks before the one given twice
    for (int i = 1; i <= 40; ++i)
        many += "      P" + std::to_string(i) + " = 1\n";
    std::string deep = header;
    for (int i = 0; i < 100; ++i)
        deep += "Begin Frame F" + std::to_string(i) + "\n";
    // Most rows hold one fault. Where a text has two, the expected message fixes which is
    // reported: a bad name wins over a bad value after it, and the innermost open block is the one
    // said to have no End. Ranges are tried one step past each edge, such as 32768 and -32769 for
    // Short.
    const Case cases[] = {
        { "property given twice among many", control + many + "      short = 1\n      SHORT = 2\n" + end, 45, "Short is given twice in Fake1 (first on line 44)" },
        { "empty file", "", 1, "not a form file: it does not start with a line 'VERSION <number>'" },
        { "no version", "Begin Form Form1\nEnd\n", 1, "not a form file" },
        { "a class file's version", "VERSION 1.0 CLASS\nBEGIN\nEND\n", 1, "not a form file" },
        { "no form block", "VERSION 1.00\nShort = 1\n", 2, "expected 'Begin Form <name>' or an 'Object = ...' line, found \"Short = 1\"" },
        { "no Begin at all", "VERSION 5.00\nObject = \"{0}#1.0#0\"; \"X.OCX\"\n", 2, "expected 'Begin Form <name>' or 'Begin VB.Form <name>', found the end of the file" },
        { "form of another class", "VERSION 1.00\nBegin Fake Form1\nEnd\n", 2, "found a block of class \"Fake\"" },
        { "unterminated control", control + "      Short = 1\n", 3, "'Begin Fake Fake1' has no End" },
        { "unterminated form", control + "   End\n", 2, "'Begin Form Form1' has no End" },
        { "unterminated group", control + "      BeginProperty Font\n         Name = \"Arial\"\n", 4, "'BeginProperty \"Font\"' has no EndProperty" },
        { "End inside a group", control + "      BeginProperty Font\n" + end, 5, "End inside 'BeginProperty \"Font\"' (line 4), which has no EndProperty" },
        { "EndProperty alone", control + "      EndProperty\n" + end, 4, "EndProperty without its BeginProperty" },
        { "Begin inside a group", control + "      BeginProperty Font\n      Begin Fake Inner\n", 5, "a Begin line inside 'BeginProperty \"Font\"' (line 4)" },
        { "nested too deep", deep, 102, "blocks nested deeper than 100 levels" },
        // Another control's lines are not read, but its structure is.
        { "another control unterminated", std::string(header) + "   Begin Frame F\n      Caption = \"x\"\n", 3, "'Begin Frame F' has no End" },
        { "End inside another control's group", std::string(header) + "   Begin Frame F\n      BeginProperty Font\n      End\nEnd\n", 5, "End inside 'BeginProperty \"Font\"' (line 4)" },
        { "EndProperty alone in another control", std::string(header) + "   Begin Frame F\n      Junk\n      EndProperty\n", 5, "EndProperty without its BeginProperty" },
        { "bad Begin line in another control", std::string(header) + "   Begin Frame F\n      Begin Label\n", 4, "expected 'Begin <class> <name>'" },
        { "group unterminated in another control", std::string(header) + "   Begin Frame F\n      BeginProperty Font\n   End\nEnd\n", 5, "End inside 'BeginProperty \"Font\"'" },
        { "bad number", control + "      Short = 12x\n" + end, 4, "Short: expected a number, found \"12x\"" },
        { "number beyond 32 bits", control + "      Long = 99999999999\n" + end, 4, "found \"99999999999\"" },
        { "decimal for a number", control + "      Long = 22.5\n" + end, 4, "Long: expected a number, found a decimal number" },
        { "enum out of range", control + "      Choice = 5  'Purple\n" + end, 4, "Fake1.Choice: invalid property value 5 (expected 0 to 2)" },
        { "hex out of range", control + "      Short = &H10000&\n" + end, 4, "Fake1.Short: invalid property value 65536" },
        { "short out of range", control + "      Short = 40000\n" + end, 4, "Fake1.Short: invalid property value 40000" },
        { "short one past its range", control + "      Short = 32768\n" + end, 4, "Fake1.Short: invalid property value 32768 (expected -32768 to 32767)" },
        { "short one below its range", control + "      Short = -32769\n" + end, 4, "Fake1.Short: invalid property value -32769 (expected -32768 to 32767)" },
        { "enum one past its last", control + "      Choice = 3\n" + end, 4, "Fake1.Choice: invalid property value 3 (expected 0 to 2)" },
        { "bool out of range", control + "      Flag = 70000\n" + end, 4, "Fake1.Flag: invalid property value 70000 (expected -32768 to 32767)" },
        { "negative height", control + "      Height = -1\n" + end, 4, "Fake1.Height: invalid property value -1 (expected 0 or more)" },
        { "number too long for 32 bits", control + "      Long = 2147483648\n" + end, 4, "Long: expected a number, found \"2147483648\"" },
        { "negative width", control + "      Width = -5\n" + end, 4, "Fake1.Width: invalid property value -5" },
        { "text for a number", control + "      Short = \"abc\"\n" + end, 4, "Short: expected a number, found a quoted text" },
        { "number for a text", control + "      Tag = 5\n" + end, 4, "Tag: expected a quoted text, found a number" },
        { "value for a blob", control + "      Blob = 5\n" + end, 4, "Fake1.Blob: expected a \"<file>.frx\":<offset> reference" },
        { "property not kept in files", control + "      Counter = 1\n" + end, 4, "Fake1.Counter: the property is not kept in form files" },
        { "name as a property", control + "      CtlName = \"X\"\n" + end, 4, "Fake1.CtlName: the property is not kept in form files" },
        { "no equals sign", control + "      Short 5\n" + end, 4, "expected 'Name = value', 'Begin <class> <name>', 'BeginProperty <name>' or 'End', found \"Short 5\"" },
        { "no value", control + "      Short =   'nothing\n" + end, 4, "\"Short\": a property line without a value" },
        { "unclosed quote", control + "      Title = \"abc\n" + end, 4, "Title: expected a quoted text" },
        { "text after the value", control + "      Short = 5 6\n" + end, 4, "Short: expected a number, found \"5 6\"" },
        { "bad offset", control + "      Blob = \"Form1.frx\":zz\n" + end, 4, "expected a \"<file>.frx\":<offset> reference" },
        { "side file elsewhere", control + "      Blob = \"../other.frx\":0000\n" + end, 4, "must be a file name beside the form file" },
        { "property given twice", control + "      Short = 1\n      short = 2\n" + end, 5, "Short is given twice in Fake1 (first on line 4)" },
        { "two controls of one name", control + "   End\n   Begin Fake Fake1\n   End\nEnd\n", 5, "a second control named Fake1" },
        { "two of one name in containers", std::string(header) + "   Begin Frame F\n      Begin Fake A\n      End\n   End\n   Begin VB.Fake a\n   End\nEnd\n", 7, "a second control named a" },
        { "two of one name, one two deep", std::string(header) + "   Begin Frame F\n      Begin Frame G\n         Begin Fake A\n         End\n      End\n   End\n   Begin Fake a\n   End\nEnd\n", 9, "a second control named a" },
        { "one name in two cases", control + "   End\n   Begin Fake Fake2\n   End\n   Begin Fake FAKE1\n   End\nEnd\n", 7, "a second control named FAKE1" },
        { "array index past 32767", control + "      Index = 32768\n" + end, 4, "Fake1.Index: invalid property value 32768 (expected 0 to 32767)" },
        { "negative array index", control + "      Index = -1\n" + end, 4, "Fake1.Index: invalid property value -1 (expected 0 to 32767)" },
        { "one array index twice", control + "      Index = 0\n   End\n   Begin Fake Fake1\n      Index = 0\n   End\nEnd\n", 6, "a second control named Fake1(0)" },
        { "bad Begin line", std::string(header) + "   Begin Fake\n   End\nEnd\n", 3, "expected 'Begin <class> <name>', found \"Begin Fake\"" },
        { "a live control's name", std::string(header) + "   Begin Fake F\xE9\n   End\nEnd\n", 3, "the control name \"F\\xE9\" is not a name" },
        { "a name of 41 characters", std::string(header) + "   Begin Fake " + std::string(41, 'n') + "\n   End\nEnd\n", 3, " is not a name" },
        { "a name that starts with an underscore", std::string(header) + "   Begin Fake _n\n   End\nEnd\n", 3, "the control name \"_n\" is not a name" },
        // The name is the first thing wrong in a block.
        { "a bad name before a bad value", std::string(header) + "   Begin Fake _n\n      Short = 40000\n   End\nEnd\n", 3, "the control name \"_n\" is not a name" },
        { "a bad name before a property given twice", std::string(header) + "   Begin Fake F\xE9\n      Short = 1\n      Short = 1\n   End\nEnd\n", 3, "the control name \"F\\xE9\" is not a name" },
        { "form width not a number", std::string(header) + "   ClientWidth = \"wide\"\nEnd\n", 3, "ClientWidth: expected a number, found a quoted text" },
    };
    // The rows share one file name, so each write replaces the text of the row before and the
    // folder should hold this file alone.
    std::string file = path("Bad.frm");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(file, c.text);
        // Taken anew for each row and compared after the load, because the fixture may have
        // windows of its own; what counts is that a refused load changes nothing.
        auto windows = sim::accounting().windows;
        auto loaded = m_host->load_form(file, host::Mode::design);
        // An assertion rather than an expectation: the checks below read the error, which a
        // successful load does not have.
        ASSERT_FALSE(loaded.ok());
        EXPECT_EQ(loaded.error_number(), host::ERR_LOAD);
        std::string prefix = file + ":" + std::to_string(c.line) + ": ";
        // `rfind` with position 0 can match just at the start, so this asks whether the message
        // begins with the prefix and does not search the rest of a long message.
        EXPECT_EQ(loaded.error().rfind(prefix, 0), 0u) << "expected the prefix " << prefix << ", got: " << loaded.error();
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << loaded.error();
        // The one form is there before the load. A second would mean that the refused form had
        // been added to the host and not taken out again.
        EXPECT_EQ(m_host->forms().size(), 1u) << "a refused load must add no form";
        // Many rows fail after a sound Begin line, and some after a whole sound control, so this
        // also covers controls that come before the fault.
        EXPECT_EQ(host::testing::live_instances(), 0u);
        EXPECT_EQ(sim::accounting().windows, windows);
        EXPECT_EQ(read(file), c.text) << "loading changed the file";
        // Besides the bad file nothing may be in the folder: no lock, no side file and no
        // temporary file left by the load.
        EXPECT_EQ(listing(), std::set<std::string> { "Bad.frm" });
    }
}

// A form of more controls than the window system has window handles for (the sim's run out
// before the host's instance table): the load is refused at the first control whose window
// cannot be made, naming its line, and leaves no control and no window behind.
TEST_F(FormErrorsTest, AFormOfMoreControlsThanThereAreWindowsIsRefusedWhole)
{
    // 65536, one more than the 65535 values other than 0 that a 16-bit handle can have, so the
    // windows must run out before the text does.
    constexpr int controls = 0x10000;
    std::string text = header;
    for (int n = 1; n <= controls; ++n)
        text += "   Begin Fake F" + std::to_string(n) + "\n   End\n";
    text += "End\n";
    const std::string file = path("Many.frm");
    write(file, text);
    // The load makes tens of thousands of windows before it fails, and the count must come back to
    // this exact number.
    const auto windows = sim::accounting().windows;
    auto loaded = m_host->load_form(file, host::Mode::design);
    ASSERT_FALSE(loaded.ok());
    EXPECT_EQ(loaded.error_number(), host::ERR_LOAD);
    const std::string& error = loaded.error();
    // Ends in the F that starts each control's name, so the digits right after it are the number
    // of the control that failed.
    const std::string named = ": the window of control F";
    const std::size_t at = error.find(named);
    ASSERT_NE(at, std::string::npos) << error;
    // The conversion stops at the space after the digits. The number is taken from the message
    // because the exact point of failure depends on how many handles are in use already.
    const int failed = std::stoi(error.substr(at + named.size()));
    // A loose lower bound: it shows that the load failed for want of handles and not at some much
    // smaller limit.
    EXPECT_GT(failed, 60000) << "the window system runs out near its 16-bit handles";
    EXPECT_EQ(error, file + ":" + std::to_string(1 + 2 * failed) + named + std::to_string(failed) + " could not be created");
    EXPECT_EQ(m_host->forms().size(), 1u);
    // The controls made before the failure must be gone as well, not just the one whose window
    // could not be made.
    EXPECT_EQ(host::testing::live_instances(), 0u);
    EXPECT_EQ(sim::accounting().windows, windows);
}

// A control whose lines repeat those of the ones before it but for its name and values is
// read and checked in one step: it is refused as it is when it stands alone, and a text of
// such controls that is sound loads them all.
TEST_F(FormErrorsTest, ARepeatedControlIsCheckedAsOneThatStandsAlone)
{
    // One row describes the third of four controls. The first two set the pattern of lines that it
    // repeats, and the fourth follows it with a sound value, so the third is neither first nor
    // last.
    struct Case {
        const char* property; // the line of each control, given 1 and 2 in the first two
        std::string name; // of the third control
        const char* value; // of the third control
        const char* expected; // null: the text loads
    };
    // The rows that load sit on the edges of what is accepted: 32767 and -32768 for Short, names
    // of 16, 17 and 40 characters, a number with many leading zeros, and a value followed by a
    // comment. The refused rows cover values, names and clashes with the first two controls.
    const Case cases[] = {
        { "Short", "Fake3", "40000", "Fake3.Short: invalid property value 40000 (expected -32768 to 32767)" },
        { "Short", "Fake3", "-32769", "Fake3.Short: invalid property value -32769" },
        { "Short", "Fake3", "12x", "Short: expected a number, found \"12x\"" },
        { "Short", "Fake3", "\"abc\"", "Short: expected a number, found a quoted text" },
        { "Short", "Fake3", "&H10000&", "Fake3.Short: invalid property value 65536" },
        { "Choice", "Fake3", "3", "Fake3.Choice: invalid property value 3 (expected 0 to 2)" },
        { "Height", "Fake3", "-1", "Fake3.Height: invalid property value -1 (expected 0 or more)" },
        { "Index", "Fake3", "32768", "Fake3.Index: invalid property value 32768 (expected 0 to 32767)" },
        { "Long", "Fake3", "99999999999", "Long: expected a number, found \"99999999999\"" },
        { "Short", "FAKE1", "3", "a second control named FAKE1" },
        { "Short", "fake2", "3", "a second control named fake2" },
        { "Short", std::string(41, 'n'), "3", " is not a name" },
        { "Short", "F\xE9", "3", "the control name \"F\\xE9\" is not a name" },
        { "Short", "_n", "3", "the control name \"_n\" is not a name" },
        { "Short", "_n", "40000", "the control name \"_n\" is not a name" },
        { "Index", "Fake1", "1", "a second control named Fake1(1)" },
        { "Short", "Fake3", "32767", nullptr },
        { "Short", "Name_of_sixteen_", "-32768", nullptr },
        { "Short", "Name_of_seventeen", "00000000032767", nullptr },
        { "Short", std::string(40, 'n'), "7 ' seven", nullptr },
        { "Choice", "Fake3", "2", nullptr },
        { "Index", "Fake2", "2", nullptr },
    };
    // Builds a control of exactly three lines. The line numbers below count on that, and the fixed
    // layout makes the controls differ in nothing but name, property and value.
    auto control = [](std::string_view name, std::string_view property, std::string_view value) {
        // Pads the name to 16 columns, so Short gets 11 spaces. A property name longer than 16
        // characters would make the unsigned subtraction wrap round to a huge count.
        return "   Begin Fake " + std::string(name) + "\n      " + std::string(property) + std::string(16 - property.size(), ' ') + "=   " + std::string(value) + "\n   End\n";
    };
    const std::string file = path("Rows.frm");
    const std::string end = "End\nAttribute VB_Name = \"Rows\"\n" + std::string(70, '\'') + "\n"; // the last control not at the text's end
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name + "." + c.property + " = " + c.value);
        // Index rows need other neighbours: controls may share a name if their indexes differ, so
        // the first two are Fake1(1) and Fake1(0). That makes a third Fake1 with index 1 a clash,
        // while Fake2 with index 2 loads.
        const bool indexed = std::string_view(c.property) == "Index";
        const std::string first_two = control("Fake1", c.property, "1") + control(indexed ? "Fake1" : "Fake2", c.property, indexed ? "0" : "2");
        write(file, std::string(header) + first_two + control(c.name, c.property, c.value) + control("Fake4", c.property, "0") + end);
        auto loaded = m_host->load_form(file, host::Mode::design);
        if (!c.expected) {
            ASSERT_TRUE(loaded.ok()) << loaded.error();
            // All four controls must exist, including the one after the control under test, so
            // accepting the third in one step must not skip the fourth.
            EXPECT_EQ(host::testing::live_instances(), 4u);
            // The form has to be closed before the next row, since a refused row expects no live
            // instance at all.
            m_host->close_form(*loaded.value());
            continue;
        }
        ASSERT_FALSE(loaded.ok());
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        EXPECT_EQ(host::testing::live_instances(), 0u);
        // The same message, six lines on, as for the control read first (a name taken before
        // is refused on its Begin line).
        write(file, std::string(header) + control(c.name, c.property, c.value) + end);
        // The same control read first, with nothing before it to repeat. Its result is the
        // standard that the error from the longer text is held to.
        auto alone = m_host->load_form(file, host::Mode::design);
        if (alone.ok()) {
            EXPECT_EQ(loaded.error().rfind(file + ":9: ", 0), 0u) << loaded.error();
            m_host->close_form(*alone.value());
            continue;
        }
        EXPECT_NE(alone.error().find(c.expected), std::string::npos) << alone.error();
        // Skips the path and the colon after it by length, so a colon or a digit inside the path
        // cannot be taken for part of the line number.
        const std::size_t after_line = file.size() + 1;
        // The digits between the path's colon and the next one.
        const std::string line = alone.error().substr(after_line, alone.error().find(':', after_line) - after_line);
        EXPECT_EQ(loaded.error(), file + ":" + std::to_string(std::stoi(line) + 6) + alone.error().substr(after_line + line.size())) << alone.error();
    }
    // Controls with a line their class lacks (kept, with a warning) and one it has.
    std::string lacking = header;
    // Four controls alike, each with a line that gives a warning and one that is valid. Checking
    // repeated controls in one step must not drop the warnings of the later ones.
    for (const char* name : { "Fake1", "Fake2", "Fake3", "Fake4" })
        lacking += "   Begin Fake " + std::string(name) + "\n      Nothing         =   1\n      Short           =   2\n   End\n";
    write(file, lacking + end);
    auto kept = m_host->load_form(file, host::Mode::design);
    ASSERT_TRUE(kept.ok()) << kept.error();
    // One warning for each control, not one for the whole run of repeated controls.
    EXPECT_EQ(kept.value()->load_warnings().size(), 4u);
    m_host->close_form(*kept.value());
    // A control of as many lines, named otherwise, is checked by its own names.
    write(file, std::string(header) + control("Fake1", "Short", "1") + control("Fake2", "Short", "2") + control("Fake3", "Choice", "3") + end);
    auto other = m_host->load_form(file, host::Mode::design);
    ASSERT_FALSE(other.ok());
    EXPECT_EQ(other.error(), file + ":10: Fake3.Choice: invalid property value 3 (expected 0 to 2)");
}

// Repeated controls inside a container end where the container does: the controls after it
// are checked with the form's, their names against those inside.
TEST_F(FormErrorsTest, RepeatedControlsInAContainerEndWithIt)
{
    // Indented for a control inside the frame and used unchanged for those after it, so the lines
    // after the frame look just like those within and nothing but the frame's End separates them.
    auto control = [](std::string_view name, std::string_view value) {
        return "      Begin Fake " + std::string(name) + "\n         Short           =   " + std::string(value) + "\n      End\n";
    };
    const std::string file = path("Framed.frm");
    std::string inside = std::string(header) + "   Begin Frame Frame1\n";
    for (const char* name : { "Fake1", "Fake2", "Fake3", "Fake4" })
        inside += control(name, "5");
    inside += "   End\n";
    const std::string end = "End\n";
    write(file, inside + control("Fake5", "6") + control("Fake6", "7") + end);
    auto loaded = m_host->load_form(file, host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // Six controls of the Fake class: four inside the frame and two after it. The frame itself
    // adds no instance to the count.
    EXPECT_EQ(host::testing::live_instances(), 6u);
    m_host->close_form(*loaded.value());
    // The second control after the frame takes a name from inside it, on line 20.
    write(file, inside + control("Fake5", "6") + control("Fake2", "7") + end);
    auto taken = m_host->load_form(file, host::Mode::design);
    ASSERT_FALSE(taken.ok());
    // The clash is between a control on the form and one inside the frame: names must be unique
    // over the whole form, not just within one container.
    EXPECT_EQ(taken.error(), file + ":20: a second control named Fake2");
    // A value out of range in the last control inside the frame is still its own error.
    std::string bad = inside;
    bad.replace(bad.rfind("=   5"), 5, "=   40000");
    write(file, bad + control("Fake5", "6") + end);
    auto refused = m_host->load_form(file, host::Mode::design);
    ASSERT_FALSE(refused.ok());
    EXPECT_EQ(refused.error(), file + ":14: Fake4.Short: invalid property value 40000 (expected -32768 to 32767)");
    EXPECT_EQ(host::testing::live_instances(), 0u);
}

// A refused line is quoted short and escaped: a file that is no form is not quoted at all, a
// huge line gives a short message, control bytes never reach it raw.
TEST_F(FormErrorsTest, ARefusedLineIsQuotedShortAndEscapedOrNotAtAll)
{
    // Each row is checked from both sides: `absent` must be nowhere in the message and `expected`
    // must be in it.
    struct Case {
        const char* label;
        std::string text;
        std::string absent; // what the message must not hold
        const char* expected;
    };
    // Made-up text of a file that is no form. On the first line it must not be quoted at all;
    // after a valid VERSION line it is quoted, but cut after 40 characters, which ends the quote
    // just before the part that the second row forbids.
    const std::string secret = "root:$6$s3cr3tHashOfThePassword:19000:0:99999:7:::";
    const std::string control = std::string(header) + "   Begin Fake Fake1\n";
    // The runs of 41 equal characters in `absent` hold the quote to 40. The rows with control
    // bytes forbid the raw byte and expect its escaped form, so 0x1B shows as the four characters
    // \x1B.
    const Case cases[] = {
        { "a password file", secret + "\ndaemon:*:19000:0:99999:7:::\n", "s3cr3t", ":1: not a form file" },
        { "a password file after a VERSION line", "VERSION 1.00\n" + secret + "\n", "0:99999", "found \"root:$6$s3cr3tHashOfThePassword:19000:0:...\"" },
        { "a huge line", control + std::string(10 * 1024 * 1024, 'x') + "\n   End\nEnd\n", std::string(41, 'x'), "found \"xxxxxxxx" },
        { "terminal escapes", control + "\x1B]0;owned\x07 = 1\n   End\nEnd\n", "\x1B", "found \"\\x1B]0;owned\\x07 = 1\"" },
        { "delete and a byte above ASCII", control + "      Sh\x7Fort\x80 = 1\n   End\nEnd\n", "\x7F", "found \"Sh\\x7Fort\\x80 = 1\"" },
        { "a huge value", control + "      Short = " + std::string(1024 * 1024, '9') + "\n   End\nEnd\n", std::string(41, '9'), "Short: expected a number, found \"999" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(path("Bad.frm"), c.text);
        auto loaded = m_host->load_form(path("Bad.frm"), host::Mode::design);
        ASSERT_FALSE(loaded.ok());
        // For the huge line this fails on 41 x's in a row, so the message may show the start of
        // the line but not more than 40 characters of it.
        EXPECT_EQ(loaded.error().find(c.absent), std::string::npos) << loaded.error();
        EXPECT_NE(loaded.error().find(c.expected), std::string::npos) << loaded.error();
        // Bounds the whole message, not just the quote. The path is added because its length
        // depends on where the test folder is.
        EXPECT_LT(loaded.error().size(), path("Bad.frm").size() + 160) << loaded.error();
    }
}

// The last values inside each range load as written (the first past them are refused above).
TEST_F(FormErrorsTest, ValuesAtTheEdgesOfTheirRangesLoad)
{
    // The longest name that is accepted; one of 41 characters is refused in the table of malformed
    // texts.
    const std::string name(40, 'n');
    // Left takes a negative value while Width stops at 0, and Long is given the lowest 32-bit
    // number, whose digits without the sign would be one too large for a positive value.
    write(path("Edge.frm"), std::string(header) + "   Begin Fake " + name + "\n"
                                                                            "      Index = 32767\n      Width = 0\n      Left = -5\n      Short = -32768\n"
                                                                            "      Choice = 2\n      Flag = 32767\n      Long = -2147483648\n      Tag = \"t\"\n"
                                                                            "   End\nEnd\n");
    auto loaded = m_host->load_form(path("Edge.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    const host::Control control = loaded.value()->controls().at(0);
    EXPECT_EQ(control.name(), name);
    // What each property must read back as after the load, so a value that is accepted but clipped
    // or wrapped on the way in fails here too.
    const std::pair<const char*, host::Value> expected[] = {
        { "Index", host::Value(32767) },
        { "Width", host::Value(0) },
        { "Left", host::Value(-5) },
        { "Short", host::Value(-32768) },
        { "Choice", host::Value(2) },
        { "Flag", host::Value(32767) },
        { "Long", host::Value(INT32_MIN) },
        { "Tag", host::Value(std::string("t")) },
    };
    for (const auto& [property, value] : expected)
        EXPECT_EQ(host::get_property(control, property).value(), value) << property;
}

// The message gives the path without a line number, as there is no text to point into.
TEST_F(FormErrorsTest, AMissingFileIsAClearError)
{
    auto loaded = m_host->load_form(path("None.frm"), host::Mode::design);
    EXPECT_EQ(loaded.error_number(), host::ERR_LOAD);
    EXPECT_NE(loaded.error().find("cannot read " + path("None.frm")), std::string::npos) << loaded.error();
}

// The second control's blob is broken in each case; the first control's blob is sound.
TEST_F(FormErrorsTest, BrokenBlobsAreWarningsAndTheControlKeepsNoneOfThem)
{
    // Eight bytes: a 4-byte length, a 2-byte count and the two characters. The second blob
    // therefore starts at offset 8, the offset used by the rows whose fault is not the offset
    // itself.
    const std::string good = blob(counted(2, "ok"));
    struct Case {
        const char* label;
        std::string side_file; // the bytes after the good blob; empty: no side file at all
        // Where the text file says the second blob starts. It is written there in hexadecimal, and
        // the warning must name the same offset.
        std::uint32_t offset;
        const char* expected;
    };
    // A count of 50 makes the control ask for 2 + 50 = 52 bytes where the blob has 2 + 10 = 12.
    // The length 1000 is E8 03 00 00 with the low byte first, in a file of 8 + 4 + 3 = 15 bytes.
    // Offset 400 lies past a file of 8 bytes.
    const Case cases[] = {
        { "blob shorter than its count", good + blob(counted(50, "only ten!!")), 8, "the control read 52 bytes, the blob holds 12" },
        { "negative count", good + blob(counted(-1, "")), 8, "the control rejected the bytes (error 30010)" },
        { "count above the maximum", good + blob(counted(fake::MAX_BLOB + 1, std::string(200, 'x'))), 8, "the control rejected the bytes (error 30010)" },
        { "blob length past the file end", good + std::string("\xE8\x03\x00\x00"
                                                              "abc",
                                               7),
            8, "the blob's length 1000 runs past the end of the file (15 bytes)" },
        { "offset past the file end", good, 400, "the blob's length field lies past the end of the file (8 bytes)" },
        { "no side file", "", 8, "cannot read" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        // Broken has one property before its blob and one after it, so the checks below show that
        // a bad blob neither undoes what was set earlier nor stops the reading of later lines.
        std::string frm = std::string(header) + "   Begin Fake Good\n      Blob = \"Form1.frx\":0000\n   End\n"
                                                "   Begin Fake Broken\n      Short = 5\n      Blob = \"Form1.frx\":"
            + [&] { char t[16]; std::snprintf(t, sizeof t, "%04X", c.offset); return std::string(t); }() + "\n      Title = \"kept\"\n   End\nEnd\n";
        write(path("Form1.frm"), frm);
        // The file of the previous row would otherwise still be there, and the row without a side
        // file would find it.
        std::filesystem::remove(path("Form1.frx"));
        if (!c.side_file.empty())
            write(path("Form1.frx"), c.side_file);
        // Taken after both files are written, so a file that the load adds or removes shows up in
        // the comparison at the end.
        auto listed = listing();

        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        host::Form& form = *loaded.value();
        const auto& warnings = form.load_warnings();
        // Without a side file the blob of Good cannot be read either, which makes two warnings;
        // otherwise the sound blob gives none.
        ASSERT_EQ(warnings.size(), c.side_file.empty() ? 2u : 1u) << "expected a warning for each control whose blob is broken";
        // Warnings follow the order of the controls in the text, so the last one belongs to Broken
        // in both situations.
        const std::string& warning = warnings.back();
        char where[64];
        // Four hexadecimal digits, as in the text file: offset 8 is 0x0008 and 400 is 0x0190.
        std::snprintf(where, sizeof where, "control Broken, property Blob at offset 0x%04X: ", c.offset);
        EXPECT_EQ(warning.rfind(path("Form1.frx") + ": ", 0), 0u) << warning;
        EXPECT_NE(warning.find(where), std::string::npos) << warning;
        EXPECT_NE(warning.find(c.expected), std::string::npos) << "expected \"" << c.expected << "\" in: " << warning;

        auto broken = form.control("Broken");
        ASSERT_TRUE(broken);
        // The fake may have read part of the bytes before the fault was found, yet its state must
        // not show a blob.
        EXPECT_FALSE(fake::states()[broken->hctl()].has_blob) << "the broken blob reached the control's state";
        EXPECT_EQ(host::get_property(*broken, "Short").value(), Value(5)) << "the other properties still load";
        EXPECT_EQ(host::get_property(*broken, "Title").value(), text("kept"));
        if (!c.side_file.empty()) {
            // A fault in one blob must not reach its neighbour in the same file. Without a side
            // file there is nothing to compare.
            EXPECT_EQ(fake::states()[form.control("Good")->hctl()].blob, "ok");
            EXPECT_EQ(read(path("Form1.frx")), c.side_file) << "loading changed the side file";
        }
        EXPECT_EQ(read(path("Form1.frm")), frm);
        EXPECT_EQ(listing(), listed);
        EXPECT_EQ(form.controls().size(), 2u);
        m_host->close_form(form);
    }
}

// Drives a read session directly, with a blob whose count claims more than it holds. What is asked
// for beyond the end must come back as zeros with an error, not as bytes of the next blob.
TEST_F(FormErrorsTest, ReadsArePinnedToTheirBlob)
{
    // Two blobs side by side: a read past the first must not see the second's bytes.
    write(path("Form1.frx"), blob(std::string("\x05\x00"
                                              "ab",
                                 4))
            + blob(counted(3, "XYZ")));
    host::FormFileReadSession session;
    std::string frx = read(path("Form1.frx"));
    // Skips the 4-byte length and takes the four bytes of the first blob: the count 5, stored as
    // 05 00, and the two characters "ab".
    std::vector<std::uint8_t> first(frx.begin() + 4, frx.begin() + 8);
    session.bytes = first;
    HFORMFILE file = host::open_read_session(session);
    char buffer[8];
    // A mark that none of the expected bytes has, so any byte written beyond the requested count
    // can be seen.
    std::memset(buffer, 0x7E, sizeof buffer);
    // Takes the count, as a control would, and leaves two bytes in the session.
    EXPECT_EQ(VBReadFormFile(file, buffer, 2), 0);
    // Asks for 5 where 2 are left: the two are delivered, the other three are filled with zeros,
    // and the result is the error for reading past the end.
    EXPECT_EQ(VBReadFormFile(file, buffer, 5), host::ERR_INPUT_PAST_END);
    EXPECT_EQ(std::string(buffer, 5), std::string("ab\0\0\0", 5)) << "the rest must be zero-filled";
    EXPECT_EQ(buffer[5], 0x7E) << "wrote past the count";
    EXPECT_TRUE(session.short_read);
    // Adds up what was asked for, 2 + 5, not the 4 bytes that existed. A load warning can thus say
    // how much the control wanted.
    EXPECT_EQ(session.requested, 7u);
    host::close_session(file);
    EXPECT_EQ(VBReadFormFile(file, buffer, 1), 52) << "a closed handle is refused";
    EXPECT_EQ(VBWriteFormFile(file, buffer, 1), 52);
}

// Sessions open at once (a control that saves another while it saves) keep their own bytes,
// whichever closes first.
TEST_F(FormErrorsTest, SessionsOpenAtOnceKeepTheirOwnBytesWhicheverClosesFirst)
{
    // Closing in both orders shows that sessions are not kept as a stack, where closing the outer
    // one first would end or redirect the inner one.
    for (bool outer_first : { true, false }) {
        SCOPED_TRACE(outer_first ? "the outer closes first" : "the inner closes first");
        host::FormFileWriteSession outer, inner;
        const HFORMFILE outer_file = host::open_write_session(outer);
        const HFORMFILE inner_file = host::open_write_session(inner);
        ASSERT_NE(outer_file, inner_file);
        EXPECT_EQ(VBWriteFormFile(outer_file, "o", 1), 0);
        EXPECT_EQ(VBWriteFormFile(inner_file, "i", 1), 0);
        // Picks the handles by closing order, so the steps below are the same for both rounds.
        const HFORMFILE first = outer_first ? outer_file : inner_file, second = outer_first ? inner_file : outer_file;
        host::close_session(first);
        // The refused "x" must also be missing from the bytes compared at the end, so a closed
        // handle that still wrote would be caught twice.
        EXPECT_EQ(VBWriteFormFile(first, "x", 1), 52) << "a closed handle is refused";
        EXPECT_EQ(VBWriteFormFile(second, "2", 1), 0) << "the other stays open";
        host::close_session(second);
        EXPECT_EQ(VBWriteFormFile(second, "x", 1), 52);
        // The session closed first keeps its one byte, and the other gets the "2" as well: "o" and
        // "i2" when the outer closes first, "o2" and "i" when the inner does.
        EXPECT_EQ(std::string(outer.bytes.begin(), outer.bytes.end()), outer_first ? "o" : "o2");
        EXPECT_EQ(std::string(inner.bytes.begin(), inner.bytes.end()), outer_first ? "i2" : "i");
    }
}

// Many sessions open at once, closed out of order: each handle keeps naming its own session.
TEST_F(FormErrorsTest, ManySessionsOpenAtOnceKeepTheirHandles)
{
    constexpr std::size_t sessions = 20;
    // Made at full size before the first session is opened and never grown while they are open:
    // the handles write into these very objects, and growing the vector would move them.
    std::vector<host::FormFileWriteSession> written(sessions);
    std::vector<HFORMFILE> files;
    for (host::FormFileWriteSession& session : written)
        files.push_back(host::open_write_session(session));
    EXPECT_EQ(std::set<HFORMFILE>(files.begin(), files.end()).size(), sessions) << "two sessions share a handle";
    // Writes through each handle in `files`, closed or not, and ignores the results. A closed
    // handle that had come to name another session would leave an extra mark there, which the
    // comparisons find.
    auto write_all = [&files](char mark) {
        for (HFORMFILE file : files)
            (void)VBWriteFormFile(file, &mark, 1);
    };
    write_all('a');
    // The odd ones close, from the middle out.
    for (std::size_t at : { 9u, 11u, 7u, 13u, 5u, 15u, 3u, 17u, 1u, 19u })
        host::close_session(files[at]);
    write_all('b');
    for (std::size_t at = 0; at < sessions; ++at) {
        SCOPED_TRACE(at);
        const std::string bytes(written[at].bytes.begin(), written[at].bytes.end());
        // The odd sessions were closed between the two rounds and have just "a"; the even ones,
        // still open, have both marks once each.
        EXPECT_EQ(bytes, at % 2 ? "a" : "ab");
    }
    for (std::size_t at = 0; at < sessions; at += 2)
        host::close_session(files[at]);
    write_all('c');
    // By now each handle in `files` is closed, so the round of 'c' must not reach the first
    // session.
    EXPECT_EQ(std::string(written[0].bytes.begin(), written[0].bytes.end()), "ab") << "a closed handle is refused";
    // Handles are 16 bits: past the last they start again, never at 0.
    for (std::size_t i = 0; i < 70000; ++i) {
        const HFORMFILE file = host::open_write_session(written[0]);
        ASSERT_NE(file, 0) << "after " << i;
        host::close_session(file);
    }
    // All closed: as many open again, in the places the others had.
    std::vector<host::FormFileWriteSession> again(sessions);
    files.clear();
    for (host::FormFileWriteSession& session : again)
        files.push_back(host::open_write_session(session));
    write_all('d');
    for (std::size_t at = 0; at < sessions; ++at) {
        SCOPED_TRACE(at);
        // Exactly one mark each: none was missed, and no two handles led to the same session after
        // the numbers had wrapped.
        EXPECT_EQ(std::string(again[at].bytes.begin(), again[at].bytes.end()), "d");
        host::close_session(files[at]);
    }
}

// A control's save may write a blob of up to 16 MiB, in writes of any size; the write that
// would pass that is refused whole.
TEST_F(FormErrorsTest, ABlobHoldsSixteenMebibytesAndNotAByteMore)
{
    constexpr std::size_t limit = 16u * 1024 * 1024;
    // 65535 is the most that a single write can ask for, as its count is 16 bits wide.
    const std::vector<char> chunk(65535, 'b');
    host::FormFileWriteSession session;
    HFORMFILE file = host::open_write_session(session);
    std::size_t written = 0;
    // Runs 256 times, to 256 * 65535 = 16776960 bytes, and stops with 256 bytes left below the
    // limit of 16777216.
    while (written + chunk.size() <= limit) {
        ASSERT_EQ(VBWriteFormFile(file, chunk.data(), static_cast<std::uint16_t>(chunk.size())), 0) << "at " << written;
        written += chunk.size();
    }
    // Asks for 257 bytes where 256 fit. The write is refused as a whole, not shortened to what
    // would fit.
    EXPECT_EQ(VBWriteFormFile(file, chunk.data(), static_cast<std::uint16_t>(limit - written + 1)), 52) << "a write past the limit";
    EXPECT_EQ(session.bytes.size(), written) << "the refused write left bytes behind";
    // The refusal before does not spoil the session: a write of exactly the 256 bytes left still
    // succeeds and fills the blob to the limit.
    EXPECT_EQ(VBWriteFormFile(file, chunk.data(), static_cast<std::uint16_t>(limit - written)), 0) << "the write up to the limit";
    EXPECT_EQ(session.bytes.size(), limit);
    // At the limit even a single byte is refused.
    EXPECT_EQ(VBWriteFormFile(file, chunk.data(), 1), 52);
    host::close_session(file);
}

} // namespace
} // namespace host_test

namespace host_test {
namespace {

// Every cut of a good pair of files loads or fails cleanly: an error names the file and a
// line, a warning names the side file; nothing is read out of bounds (the sanitizers watch).
TEST_F(FormErrorsTest, EveryTruncationLoadsOrFailsCleanly)
{
    // Builds the good pair by saving a real form, so the cuts go through the layout that a save
    // writes, with an enum, a text that holds a line break, and a blob.
    host::Control control = add("Popup");
    ASSERT_TRUE(host::set_property(control, "Choice", 2).ok());
    ASSERT_TRUE(host::set_property(control, "Tag", text("a\nb")).ok());
    fake::states()[control.hctl()].blob = "bytes";
    ASSERT_TRUE(m_form->save(path("Good.frm")).ok());
    const std::string frm = read(path("Good.frm"));
    const std::string frx = read(path("Good.frx"));

    // Stops one short of the full size, so each text tried lacks at least its last byte; a cut at
    // 0 gives an empty file.
    for (std::size_t cut = 0; cut < frm.size(); ++cut) {
        SCOPED_TRACE("text cut at " + std::to_string(cut));
        // The cut text is tried against a whole side file, so what goes wrong in this loop comes
        // from the text alone.
        write(path("Cut.frx"), frx);
        std::string relinked = frm.substr(0, cut);
        // Points the references at the copy. The loop ends because the new name does not contain
        // the old one, and 8 is the length of "Good.frx". A reference cut in the middle of the
        // name is not found and stays as it is.
        for (std::size_t at; (at = relinked.find("Good.frx")) != std::string::npos;)
            relinked.replace(at, 8, "Cut.frx");
        write(path("Cut.frm"), relinked);
        auto loaded = m_host->load_form(path("Cut.frm"), host::Mode::design);
        // Either outcome is right, since a cut that takes just the end of the file may leave a
        // complete form. A refusal must carry the file name and the colon that comes before the
        // line.
        if (loaded.ok())
            m_host->close_form(*loaded.value());
        else
            EXPECT_EQ(loaded.error().rfind(path("Cut.frm") + ":", 0), 0u) << loaded.error();
    }
    // Here the text stays whole and the side file loses its end, from nothing left up to one byte
    // missing.
    for (std::size_t cut = 0; cut < frx.size(); ++cut) {
        SCOPED_TRACE("side file cut at " + std::to_string(cut));
        write(path("Good.frx"), frx.substr(0, cut));
        auto loaded = m_host->load_form(path("Good.frm"), host::Mode::design);
        // Damage to the side file never refuses the form; it is reported through the warnings
        // checked next.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        // Holds even when one byte is missing, because the blob at the end of the file then runs
        // past it.
        EXPECT_FALSE(loaded.value()->load_warnings().empty()) << "a cut side file must be reported";
        for (const std::string& warning : loaded.value()->load_warnings())
            EXPECT_EQ(warning.rfind(path("Good.frx") + ": control Popup, property ", 0), 0u) << warning;
        // Closed in each round, so forms do not pile up over the many cuts.
        m_host->close_form(*loaded.value());
    }
}

} // namespace
} // namespace host_test
