// The text form file's parsed view: every value form of both dialects, the names properties
// take, the tree of blocks (containers, native menus, control arrays) and where each line
// lies in the bytes.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "host/form_document.h"
#include "host/form_text.h"

namespace host_test {
namespace {

using host::BlobSpelling;
using host::FormValue;
using Kind = FormValue::Kind;

TEST(FormTextTest, EveryValueFormReadsAsWritten)
{
    struct Case {
        const char* written;
        Kind kind;
        std::int32_t number = 0;
        std::string text = {};
        std::uint32_t offset = 0;
        BlobSpelling spelling = BlobSpelling::quoted;
    };
    const Case cases[] = {
        { "4800", Kind::number, 4800 },
        { "-74760", Kind::number, -74760 },
        { "-2147483648", Kind::number, INT32_MIN },
        { "99999999999", Kind::other }, // beyond 32 bits
        { "&H00C0C0C0&", Kind::number, 0x00C0C0C0 },
        { "&H80000005&", Kind::number, static_cast<std::int32_t>(0x80000005u) },
        { "&HFF&", Kind::number, 255 },
        { "&HFF", Kind::number, 255 },
        { "&HFFFF", Kind::number, -1 }, // an integer: 16 bits
        { "&HFFFF&", Kind::number, 0xFFFF }, // a long
        { "&h1f", Kind::number, 31 },
        { "&H", Kind::other },
        { "&H123456789&", Kind::other },
        { "22.5", Kind::decimal },
        { "8.25", Kind::decimal },
        { "-0.5", Kind::decimal },
        { ".5", Kind::decimal },
        { "1.5E+2", Kind::decimal },
        { "1.2.3", Kind::other },
        { "\"Form1\"", Kind::text, 0, "Form1" },
        { "\"\"", Kind::text, 0, "" },
        { "\"say \"\"hi\"\"\"", Kind::text, 0, "say \"hi\"" },
        { "\"Caf\xE9\"", Kind::text, 0, "Caf\xE9" },
        { "\"unclosed", Kind::other },
        { "\"a\" b", Kind::other },
        { "\"Form1.frx\":0A02", Kind::blob, 0, "Form1.frx", 0x0A02 },
        { "$\"Form1.frx\":0BCA", Kind::blob, 0, "Form1.frx", 0x0BCA, BlobSpelling::dollar },
        { "FMMAIN.FRX:0000", Kind::blob, 0, "FMMAIN.FRX", 0, BlobSpelling::bare },
        { "SHOP.FRX:1c", Kind::blob, 0, "SHOP.FRX", 0x1C, BlobSpelling::bare },
        { "\"Form1.frx\":", Kind::other },
        { "\"Form1.frx\":12345678A", Kind::other }, // more than 8 digits
        { "NOEXT:0000", Kind::other }, // a bare name has an extension
        { "$\"text\"", Kind::other },
        { "QBColor(4)", Kind::other },
        { "{F2}", Kind::other },
        { "^{F4}", Kind::other },
        { "^C", Kind::other },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.written);
        FormValue value = host::parse_form_value(c.written);
        EXPECT_EQ(value.kind, c.kind);
        if (c.kind == Kind::number) {
            EXPECT_EQ(value.number, c.number);
        }
        if (c.kind == Kind::text || c.kind == Kind::blob) {
            EXPECT_EQ(value.text, c.text);
        }
        if (c.kind == Kind::blob) {
            EXPECT_EQ(value.offset, c.offset);
            EXPECT_EQ(value.spelling, c.spelling);
        }
    }
}

TEST(FormTextTest, ACommentStartsAtAQuoteMarkOutsideQuotedText)
{
    const std::pair<const char*, const char*> cases[] = {
        { "   2  'Centered", "2" },
        { "\"it's\"   'a comment", "\"it's\"" },
        { "\"a \"\"'b\"\"\"", "\"a \"\"'b\"\"\"" },
        { "\"unclosed 'x", "\"unclosed 'x" },
        { "   'only a comment", "" },
        { "QBColor(4)  ' red", "QBColor(4)" },
    };
    for (auto [after_equals, value] : cases)
        EXPECT_EQ(host::value_without_comment(after_equals), value) << after_equals;
}

// One form of the dotted dialect with what the classic designer writes around a form:
// Object lines, groups nested in groups, names with indices and dots, a native menu three
// levels deep with an array, a control array, and code behind the form.
constexpr const char* dotted_form = "VERSION 5.00\r\n"
                                    "Object = \"{00000000-0000-0000-0000-000000000000}#1.0#0\"; \"X.OCX\"\r\n"
                                    "Begin VB.Form Main \r\n"
                                    "   Caption         =   \"Main\"\r\n"
                                    "   BeginProperty Font \r\n"
                                    "      Name            =   \"Arial\"\r\n"
                                    "   EndProperty\r\n"
                                    "   Begin X.Tabs Tabs1 \r\n"
                                    "      _ExtentX        =   2355\r\n"
                                    "      TabCaption(0)   =   \"One\"\r\n"
                                    "      Tab(0).Control(0).Enabled=   0   'False\r\n"
                                    "      BeginProperty Panels {8E3867A5-8586-11D1-B16A-00C0F0283628} \r\n"
                                    "         BeginProperty Panel1 {8E3867AB-8586-11D1-B16A-00C0F0283628} \r\n"
                                    "            Text            =   \"Ready\"\r\n"
                                    "         EndProperty\r\n"
                                    "      EndProperty\r\n"
                                    "      Begin VB.CommandButton Go \r\n"
                                    "         Index           =   0\r\n"
                                    "      End\r\n"
                                    "      Begin VB.CommandButton Go \r\n"
                                    "         Index           =   3\r\n"
                                    "      End\r\n"
                                    "   End\r\n"
                                    "   Begin VB.Menu mnuFile \r\n"
                                    "      Caption         =   \"&File\"\r\n"
                                    "      Begin VB.Menu mnuRecent \r\n"
                                    "         Caption         =   \"Recent\"\r\n"
                                    "         Begin VB.Menu mnuItem \r\n"
                                    "            Caption         =   \"One\"\r\n"
                                    "            Checked         =   -1  'True\r\n"
                                    "            Index           =   0\r\n"
                                    "         End\r\n"
                                    "         Begin VB.Menu mnuItem \r\n"
                                    "            Caption         =   \"-\"\r\n"
                                    "            Index           =   1\r\n"
                                    "         End\r\n"
                                    "      End\r\n"
                                    "   End\r\n"
                                    "End\r\n"
                                    "Attribute VB_Name = \"Main\"\r\n"
                                    "Private Sub Go_Click(Index As Integer)\r\n"
                                    "End Sub\r\n";

TEST(FormTextTest, TheTreeHoldsEveryBlockGroupAndLineWhereItStands)
{
    const std::string_view text = dotted_form;
    host::FormText form;
    host::Status status = host::parse_form_text(text, "Main.frm", form);
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_EQ(form.version, "5.00");
    EXPECT_EQ(form.dialect, host::Dialect::dotted);
    EXPECT_EQ(form.line_end, "\r\n");
    EXPECT_EQ(form.form.class_name, "VB.Form");
    EXPECT_EQ(form.form.short_class(), "Form");
    EXPECT_EQ(text.substr(form.code_start), "Attribute VB_Name = \"Main\"\r\nPrivate Sub Go_Click(Index As Integer)\r\nEnd Sub\r\n");
    ASSERT_EQ(form.form.groups.size(), 1u);
    EXPECT_EQ(form.form.groups[0].properties[0].value, "\"Arial\"");
    EXPECT_EQ(text.substr(form.form.insert_at, 12), "   Begin X.T") << "new property lines go after the group";

    ASSERT_EQ(form.form.blocks.size(), 2u);
    const host::FormBlock& tabs = form.form.blocks[0];
    std::vector<std::string_view> names;
    for (const host::FormProperty& property : tabs.properties)
        names.push_back(property.name);
    EXPECT_EQ(names, (std::vector<std::string_view> { "_ExtentX", "TabCaption(0)", "Tab(0).Control(0).Enabled" }));
    EXPECT_EQ(tabs.properties[2].value, "0");
    EXPECT_EQ(tabs.properties[2].line, 11);
    EXPECT_EQ(text.substr(tabs.properties[2].start, tabs.properties[2].end - tabs.properties[2].start), "      Tab(0).Control(0).Enabled=   0   'False\r\n");
    ASSERT_EQ(tabs.groups.size(), 1u);
    ASSERT_EQ(tabs.groups[0].groups.size(), 1u);
    EXPECT_EQ(tabs.groups[0].groups[0].properties[0].read().text, "Ready");
    ASSERT_EQ(tabs.blocks.size(), 2u);
    EXPECT_EQ(tabs.blocks[1].index(), 3);
    EXPECT_EQ(host::block_path(tabs.blocks[1]), "Main/Tabs1/Go");

    const host::FormBlock& file = form.form.blocks[1];
    EXPECT_EQ(file.short_class(), "Menu");
    ASSERT_EQ(file.blocks.size(), 1u);
    ASSERT_EQ(file.blocks[0].blocks.size(), 2u);
    const host::FormBlock& item = file.blocks[0].blocks[1];
    EXPECT_EQ(item.property("caption")->read().text, "-");
    EXPECT_EQ(item.index(), 1);
    EXPECT_EQ(file.blocks[0].blocks[0].property("Checked")->read().number, -1);
    EXPECT_EQ(host::block_path(item), "Main/mnuFile/mnuRecent/mnuItem");
    EXPECT_EQ(text.substr(item.start, item.end - item.start), "         Begin VB.Menu mnuItem \r\n            Caption         =   \"-\"\r\n            Index           =   1\r\n         End\r\n");
}

// A parse that records only some blocks keeps the same tree; the lines of the others are
// read on demand, as a full parse records them, and a line there that is no property is
// kept unread.
TEST(FormTextTest, BlocksNotRecordedKeepTheirPlaceAndAreReadOnDemand)
{
    const std::string_view text = dotted_form;
    host::FormText full;
    ASSERT_TRUE(host::parse_form_text(text, "Main.frm", full).ok());
    host::FormText some;
    auto buttons = [](std::string_view class_name) { return class_name == "VB.CommandButton"; };
    ASSERT_TRUE(host::parse_form_text(text, "Main.frm", some, buttons).ok());

    const host::FormBlock& tabs = some.form.blocks[0];
    EXPECT_FALSE(tabs.recorded);
    EXPECT_TRUE(tabs.properties.empty());
    ASSERT_EQ(tabs.groups.size(), 1u);
    EXPECT_TRUE(tabs.groups[0].properties.empty());
    EXPECT_EQ(tabs.groups[0].start, full.form.blocks[0].groups[0].start);
    ASSERT_EQ(tabs.blocks.size(), 2u);
    EXPECT_TRUE(tabs.blocks[1].recorded);
    EXPECT_EQ(tabs.blocks[1].index(), 3);
    EXPECT_EQ(host::block_path(tabs.blocks[1]), "Main/Tabs1/Go");
    EXPECT_EQ(some.form.blocks[1].blocks[0].blocks[1].line, 33);
    EXPECT_EQ(some.form.blocks[1].blocks[0].blocks[1].end, full.form.blocks[1].blocks[0].blocks[1].end);
    ASSERT_EQ(some.form.properties.size(), 1u) << "the form's own lines are always recorded";

    // What a full parse records, block by block, is what the lines read on demand give.
    std::vector<std::tuple<std::string_view, std::string_view, int, std::uint32_t>> recorded;
    auto gather_group = [&](auto& self, const host::FormGroup& group) -> void {
        for (const host::FormProperty& p : group.properties)
            recorded.emplace_back(p.name, p.value, p.line, p.start);
        for (const host::FormGroup& inner : group.groups)
            self(self, inner);
    };
    auto gather = [&](auto& self, const host::FormBlock& block) -> void {
        for (const host::FormProperty& p : block.properties)
            recorded.emplace_back(p.name, p.value, p.line, p.start);
        for (const host::FormGroup& group : block.groups)
            gather_group(gather_group, group);
        for (const host::FormBlock& inner : block.blocks)
            self(self, inner);
    };
    gather(gather, full.form);
    std::sort(recorded.begin(), recorded.end(), [](const auto& a, const auto& b) { return std::get<3>(a) < std::get<3>(b); });
    std::vector<std::tuple<std::string_view, std::string_view, int, std::uint32_t>> read;
    for (const host::FormProperty& p : some.property_lines(some.form))
        read.emplace_back(p.name, p.value, p.line, p.start);
    EXPECT_EQ(read, recorded);

    // A line that is no Name = value, in a block not recorded, is kept as it stands.
    std::string odd(text);
    odd.insert(odd.find("      _ExtentX"), "      what is this\r\n");
    host::FormText loose;
    ASSERT_TRUE(host::parse_form_text(odd, "Main.frm", loose, buttons).ok());
    EXPECT_EQ(loose.property_lines(loose.form.blocks[0]).size(), 6u) << "its own, its group's and its buttons' lines";
    EXPECT_EQ(loose.form.blocks[0].blocks[0].line, 18);
    host::FormText strict;
    host::Status refused = host::parse_form_text(odd, "Main.frm", strict);
    EXPECT_NE(refused.message.find("Main.frm:9: expected 'Name = value'"), std::string::npos) << refused.message;
}

TEST(FormTextTest, TheClassicDialectWritesUnquotedReferences)
{
    const std::string text = "VERSION 2.00\nBegin Form Shop\n   Caption = \"Shop\"\n   Icon = SHOP.FRX:0000\nEnd\n";
    host::FormText form;
    ASSERT_TRUE(host::parse_form_text(text, "SHOP.FRM", form).ok());
    EXPECT_EQ(form.dialect, host::Dialect::classic);
    EXPECT_EQ(form.spelling, BlobSpelling::bare);
    EXPECT_EQ(form.reference_file, "SHOP.FRX");
    EXPECT_EQ(form.line_end, "\n");
    EXPECT_EQ(form.code_start, text.size());
}

// The group lines of a block not recorded are told apart in one step: the groups found, with
// their names and places, are those a full parse finds, however the lines are spelled.
TEST(FormTextTest, AGroupInABlockNotRecordedIsFoundAsInFull)
{
    const std::pair<const char*, const char*> spellings[] = {
        { "BeginProperty Font", "EndProperty" },
        { "beginproperty   Font", "endPROPERTY" },
        { "BEGINPROPERTY\t \tFont {0BE35203-8F91-11CE-9DE3-00AA004BB851}", "EndProperty \t" },
        { "BeginProperty Font\t ", "   EndProperty" },
        { "BeginProperty F", "EndProperty" },
    };
    for (const auto& [begin, end] : spellings) {
        SCOPED_TRACE(std::string(begin) + " / " + end);
        const std::string text = std::string("VERSION 5.00\r\nBegin VB.Form Main\r\n   Begin VB.Label Label1\r\n      ") + begin
            + "\r\n         Name            =   \"Arial\"\r\n      " + end + "\r\n      Caption         =   \"x\"\r\n   End\r\nEnd\r\n";
        host::FormText full;
        const host::Status status = host::parse_form_text(text, "Main.frm", full);
        ASSERT_TRUE(status.ok()) << status.message;
        host::FormText bare;
        ASSERT_TRUE(host::parse_form_text(text, "Main.frm", bare, [](std::string_view) { return false; }).ok());
        ASSERT_EQ(full.form.blocks.size(), 1u);
        ASSERT_EQ(bare.form.blocks.size(), 1u);
        const host::FormBlock& recorded = full.form.blocks[0];
        const host::FormBlock& skipped = bare.form.blocks[0];
        EXPECT_FALSE(skipped.recorded);
        ASSERT_EQ(recorded.groups.size(), 1u);
        ASSERT_EQ(skipped.groups.size(), 1u);
        EXPECT_EQ(skipped.groups[0].name, recorded.groups[0].name);
        EXPECT_EQ(skipped.groups[0].name.substr(0, 1), "F");
        EXPECT_EQ(skipped.groups[0].line, recorded.groups[0].line);
        EXPECT_EQ(skipped.groups[0].start, recorded.groups[0].start);
        EXPECT_EQ(skipped.groups[0].end, recorded.groups[0].end);
        EXPECT_EQ(skipped.end, recorded.end);
    }
}

// A recorded block's lines are read in one step where they have the common shape: what that
// records is what the general reading of the same lines gives, and what it refuses is refused
// as before. Each line stands inside a control, with the form's code after it, so that the
// step reads it whole.
TEST(FormTextTest, ALineReadInOneStepReadsAsItDoesInFull)
{
    struct Case {
        const char* line;
        const char* name; // of the property recorded; null when the text is refused
        const char* value; // or the error
    };
    const Case cases[] = {
        { "      Left            =   120", "Left", "120" },
        { "\t Top\t=\t1 2 \t", "Top", "1 2" },
        { "      Tab(0).Caption = x", "Tab(0).Caption", "x" },
        { "      \xC3\xA9 = \xFF", "\xC3\xA9", "\xFF" },
        { "      Begin=1", "Begin", "1" },
        { "      End = 1", "End", "1" },
        { "      EndProperty = 1", "EndProperty", "1" },
        { "      BeginX = 1", "BeginX", "1" },
        { "      Caption = \"a'b\" ' c", "Caption", "\"a'b\"" },
        { "      Left = 1   ' where", "Left", "1" },
        { "      Menu = F.FRX:0000", "Menu", "F.FRX:0000" },
        { "      Begin = 1", nullptr, "Main.frm:4: expected 'Begin <class> <name>', found \"Begin = 1\"" },
        { "      BEGIN\t= 1", nullptr, "Main.frm:4: expected 'Begin <class> <name>'" },
        { "      BeginProperty = 1", nullptr, "Main.frm:4: expected 'BeginProperty <name>'" },
        { "      Bad Name = 1", nullptr, "Main.frm:4: expected 'Name = value', 'Begin <class> <name>', 'BeginProperty <name>' or 'End', found \"Bad Name = 1\"" },
        { "      9Lives = 1", nullptr, "Main.frm:4: expected 'Name = value'" },
        { "      Le-ft = 1", nullptr, "Main.frm:4: expected 'Name = value'" },
        { "      Left\x7F = 1", nullptr, "Main.frm:4: expected 'Name = value'" },
        { "      _ExtentX = 1", "_ExtentX", "1" },
        { "      Caption =   ", nullptr, "Main.frm:4: \"Caption\": a property line without a value" },
        { "      Caption = ' none", nullptr, "Main.frm:4: \"Caption\": a property line without a value" },
        { "      = 1", nullptr, "Main.frm:4: expected 'Name = value'" },
        { "      Begin Tarvik", nullptr, "Main.frm:4: expected 'Begin <class> <name>', found \"Begin Tarvik\"" },
    };
    const std::string code = "Sub Form_Load ()\n" + std::string(70, '\'') + "\nEnd Sub\n";
    for (const char* line_end : { "\n", "\r\n" }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.line) + (line_end[1] ? " with CRLF" : ""));
            std::string text;
            for (const char* line : { "VERSION 2.00", "Begin Form Main", "   Begin Tarvik Tarvik1", c.line, "   end  ", "End" })
                text += std::string(line) + line_end;
            text += code;
            host::FormText form;
            host::Status status = host::parse_form_text(text, "Main.frm", form);
            if (!c.name) {
                EXPECT_EQ(status.message.substr(0, std::string_view(c.value).size()), c.value);
                continue;
            }
            ASSERT_TRUE(status.ok()) << status.message;
            ASSERT_EQ(form.form.blocks.size(), 1u);
            const host::FormBlock& control = form.form.blocks[0];
            ASSERT_EQ(control.properties.size(), 1u);
            const host::FormProperty& recorded = control.properties[0];
            EXPECT_EQ(recorded.name, c.name);
            EXPECT_EQ(recorded.value, c.value);
            EXPECT_EQ(control.end_line, 5);
            EXPECT_EQ(form.code_start, text.size() - code.size());
            const std::vector<host::FormProperty> read = form.property_lines(control);
            ASSERT_EQ(read.size(), 1u);
            EXPECT_EQ(std::tie(read[0].name, read[0].value, read[0].line, read[0].start, read[0].end), std::tie(recorded.name, recorded.value, recorded.line, recorded.start, recorded.end));
            EXPECT_EQ(form.reference_file, std::string_view(c.name) == "Menu" ? "F.FRX" : "");
        }
    }

    // A class checked once is known by its bytes and a blank after them: the name after it
    // is still checked, and a longer class is a class of its own.
    const std::string two = "VERSION 2.00\nBegin Form Main\n   Begin Tarvik T1\n   End\n   Begin TarvikX T2\n   End\n   Begin Tarvik  T-3\n   End\nEnd\n" + code;
    host::FormText form;
    for (const char* bad : { "T-3", "T.3", "3T", "T(3)" }) {
        std::string refused_text = two;
        refused_text.replace(refused_text.find("T-3"), 3, bad);
        host::Status refused = host::parse_form_text(refused_text, "Main.frm", form);
        EXPECT_EQ(refused.message, "Main.frm:7: expected 'Begin <class> <name>', found \"Begin Tarvik  " + std::string(bad) + "\"");
    }
    std::string fixed = two;
    fixed.replace(fixed.find("T-3"), 3, "T3");
    ASSERT_TRUE(host::parse_form_text(fixed, "Main.frm", form).ok());
    ASSERT_EQ(form.form.blocks.size(), 3u);
    EXPECT_EQ(form.form.blocks[1].class_name, "TarvikX");
    EXPECT_EQ(form.form.blocks[2].class_name, "Tarvik");
    EXPECT_EQ(form.form.blocks[2].name, "T3");
}

// What a parse that records every block gives for `text`: the start of `error`, or (with
// none) what a parse that records no block gives and its lines read on demand: the blocks,
// their lines and where new lines go; blocks of one nonzero FormBlock::same_lines have one
// class and the same property names.
void expect_read_as_in_full(const std::string& text, const char* error)
{
    host::FormText form;
    const host::Status status = host::parse_form_text(text, "Main.frm", form);
    if (error) {
        EXPECT_EQ(status.message.substr(0, std::string_view(error).size()), error);
        return;
    }
    ASSERT_TRUE(status.ok()) << status.message;
    host::FormText bare;
    ASSERT_TRUE(host::parse_form_text(text, "Main.frm", bare, [](std::string_view) { return false; }).ok());
    EXPECT_EQ(std::tie(form.reference_file, form.spelling), std::tie(bare.reference_file, bare.spelling));
    ASSERT_EQ(form.form.blocks.size(), bare.form.blocks.size());
    std::map<std::uint32_t, const host::FormBlock*> same_lines;
    for (std::size_t i = 0; i < form.form.blocks.size(); ++i) {
        const host::FormBlock& read = form.form.blocks[i];
        const host::FormBlock& kept = bare.form.blocks[i];
        SCOPED_TRACE(std::string(read.name));
        EXPECT_EQ(std::tie(read.class_name, read.name, read.line, read.end_line, read.start, read.end_start, read.end), std::tie(kept.class_name, kept.name, kept.line, kept.end_line, kept.start, kept.end_start, kept.end));
        EXPECT_EQ(read.parent, &form.form);
        using Line = std::tuple<std::string_view, std::string_view, int, std::uint32_t, std::uint32_t>;
        std::vector<Line> recorded, on_demand;
        for (const host::FormProperty& p : read.properties)
            recorded.emplace_back(p.name, p.value, p.line, p.start, p.end);
        for (const host::FormProperty& p : bare.property_lines(kept))
            on_demand.emplace_back(p.name, p.value, p.line, p.start, p.end);
        if (read.blocks.empty() && read.groups.empty()) {
            EXPECT_EQ(recorded, on_demand);
            EXPECT_EQ(read.insert_at, read.properties.empty() ? kept.start + text.substr(kept.start).find('\n') + 1 : read.properties.back().end);
        }
        if (read.same_lines == 0)
            continue;
        const host::FormBlock* first = same_lines.emplace(read.same_lines, &read).first->second;
        EXPECT_EQ(read.class_name, first->class_name);
        ASSERT_EQ(read.properties.size(), first->properties.size());
        for (std::size_t p = 0; p < read.properties.size(); ++p)
            EXPECT_EQ(read.properties[p].name, first->properties[p].name);
    }
}

// A block that repeats the one read before it but for its name and values is read in one
// step, and a block that differs the general way: either way what is recorded is what the
// lines read on demand give, in the tree a parse that records nothing gives, and a refused
// block gives the message of the general reading.
TEST(FormTextTest, ARepeatedBlockReadsAsItDoesInFull)
{
    struct Case {
        const char* lines; // of each block, with @ for its name and # for its value
        const char* name; // of the second of four blocks (the others: A1, A3, A4)
        const char* value; // of the second block (the others: 1, 3, 4)
        const char* error; // the start of the error; null when the text is read
    };
    const char* plain = "   Begin Tarvik @|      Left            =   #|      Top             =   120|   End";
    const Case cases[] = {
        { plain, "A2", "2", nullptr },
        { plain, "a2", "-7", nullptr },
        { plain, "\xC3\xA9", "&H8000000F&", nullptr },
        { plain, "Name_at_fifteen", "value_fifteen_b", nullptr },
        { plain, "Name_of_sixteen_", "value_of_sixteen", nullptr },
        { plain, "Name_of_seventeen", "value_of_seventeen", nullptr },
        { plain, "A2", "1 2", nullptr },
        { plain, "A2", "1  ", nullptr },
        { plain, "A2", "2\t", nullptr },
        { plain, "A2", "1 ' a comment", nullptr },
        { plain, "A2", "1'x", nullptr },
        { plain, "A2", "\"a'b\"", nullptr },
        { plain, "A2", "\"\"", nullptr },
        { plain, "A2", "F.FRX:0000", nullptr },
        { plain, "A2", "\"Main.frx\":0010", nullptr },
        { plain, "A2", "1=2", nullptr },
        { plain, "A2  ", "2", nullptr },
        { plain, "A2", "2\r", nullptr },
        { plain, "A-2", "2", "Main.frm:8: expected 'Begin <class> <name>', found \"Begin Tarvik A-2\"" },
        { plain, "2A", "2", "Main.frm:8: expected 'Begin <class> <name>', found \"Begin Tarvik 2A\"" },
        { plain, "A.2", "2", "Main.frm:8: expected 'Begin <class> <name>'" },
        { plain, "A2 B", "2", "Main.frm:8: expected 'Begin <class> <name>'" },
        { plain, "A2", "", "Main.frm:9: \"Left\": a property line without a value" },
        { plain, "A2", "' none", "Main.frm:9: \"Left\": a property line without a value" },
        { "   Begin Tarvik @|\tLeft\t=\t#|   End", "A2", "2", nullptr },
        { "   Begin Tarvik @|\tLeft\t=\t#|   End", "A2", "2 ", nullptr },
        { "\tBEGIN   Tarvik\t@|  left=#|  end  ", "A2", "x", nullptr },
        { "  Begin Tarvik @|  End", "A2", "", nullptr },
        { "  Begin Tarvik @|    Begin = #|  End", "A2", "1", "Main.frm:5: expected 'Begin <class> <name>', found \"Begin = 1\"" },
        { "  Begin Tarvik @|    End = #|  End", "A2", "2", nullptr },
        { "  Begin Tarvik @|    Index = #|  End", "A2", "2", nullptr },
        // The second block's own lines differ from the first's: read the general way.
        { "  Begin Tarvik @|    Left = #|    Top = 1|  End", "A2\n    Width = 5", "2", nullptr },
        { "  Begin Tarvik @|    Left = #|  End", "A2\n    Begin Tarvik Inner\n    End", "2", nullptr },
        { "  Begin Tarvik @|    Left = #|  End", "A2\n    BeginProperty Font\n    EndProperty", "2", nullptr },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n  End\n  Begin Tarvik A2b", nullptr },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n    Left = 1 2\n    Left = ' c", "Main.frm:10: \"Left\": a property line without a value" },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\t  End", nullptr },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n  End\n  BeginProperty Font\n  Begin Tarvik A2b\n    Left = 5", "Main.frm:11: a Begin line inside 'BeginProperty \"Font\"' (line 10)" },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n  EndProperty", "Main.frm:9: EndProperty without its BeginProperty" },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n  Endx", "Main.frm:9: expected 'Name = value'" },
        { "  Begin Tarvik @|    Left = #|  End", "A2", "2\n  End ' done", "Main.frm:9: expected 'Name = value'" },
    };
    const std::string code = "Sub Form_Load ()\n" + std::string(70, '\'') + "\nEnd Sub\n";
    for (const char* line_end : { "\n", "\r\n" }) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.lines) + " with " + c.name + " = " + c.value + (line_end[1] ? ", CRLF" : ""));
            auto block = [&](std::string_view name, std::string_view value) {
                std::string lines;
                for (std::string_view pattern = c.lines; !pattern.empty();) {
                    const std::string_view line = pattern.substr(0, pattern.find('|'));
                    pattern.remove_prefix(std::min(pattern.size(), line.size() + 1));
                    for (char byte : line) {
                        lines += byte == '@' ? std::string(name) : byte == '#' ? std::string(value)
                                                                               : std::string(1, byte);
                    }
                    lines += line_end;
                }
                return lines;
            };
            std::string text = std::string("VERSION 5.00") + line_end + "Begin VB.Form Main" + line_end + "   Caption = \"Main\"" + line_end;
            text += block("A1", "1") + block(c.name, c.value) + block("A3", "3") + block("A4", "4") + "End" + line_end + code;
            expect_read_as_in_full(text, c.error);
        }
    }
}

// Blocks of one size that repeat the one before them but for digits in their names and values
// are read in one go: a block among them that differs in any other way (another byte where
// names and values stand, a digit where they do not, a line end) is read as a full parse
// reads it, and so are the blocks after it; near the end of the text too.
TEST(FormTextTest, BlocksThatRepeatButForDigitsReadAsInFull)
{
    struct Case {
        const char* from; // in the fourth of eight blocks, replaced by `to`, of the same size
        const char* to;
        const char* error; // the start of the error; null when the text is read
    };
    const Case cases[] = {
        { "T13", "T99", nullptr },
        { "=   13", "=   99", nullptr },
        { "120", "999", nullptr },
        { "T13", "T1x", nullptr },
        { "T13", "x13", nullptr },
        { "T13", "T1_", nullptr },
        { "T13", "T1 ", nullptr },
        { "=   13", "=   1-", nullptr },
        { "=   13", "=    3", nullptr },
        { "=   13", "=   1 ", nullptr },
        { "=   13", "=   1'", nullptr },
        { "=   13", "=   1:", nullptr },
        { "=   13", "=   \"\"", nullptr },
        { "=   13", "=  013", nullptr },
        { "Left", "Lef1", nullptr },
        { "Left ", "Left1", nullptr },
        { "Top", "T0p", nullptr },
        { "Tarvik T", "Tarvik5T", "Main.frm:16: expected 'Begin <class> <name>'" },
        { "   End", "  1End", "Main.frm:19: expected 'Name = value'" },
        { "   End", "   En1", "Main.frm:19: expected 'Name = value'" },
        { "T13", "913", "Main.frm:16: expected 'Begin <class> <name>'" },
        { "T13", "T1-", "Main.frm:16: expected 'Begin <class> <name>'" },
        { "=   13", "=   '1", "Main.frm:17: \"Left\": a property line without a value" },
    };
    for (const char* line_end : { "\n", "\r\n" }) {
        for (const bool code_after : { true, false }) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.from) + " as " + c.to + (line_end[1] ? ", CRLF" : "") + (code_after ? "" : ", no code after the form"));
                std::string text = std::string("VERSION 1.00") + line_end + "Begin Form Main" + line_end + "   Caption = \"Main\"" + line_end;
                for (int i = 10; i < 18; ++i) {
                    const std::string n = std::to_string(i);
                    std::string block;
                    for (const std::string& line : { "   Begin Tarvik T" + n, "      Left            =   " + n, std::string("      Top             =   120"), std::string("   End") })
                        block += line + line_end;
                    if (i == 13)
                        block.replace(block.find(c.from), std::string_view(c.from).size(), c.to);
                    text += block;
                }
                text += "End" + std::string(line_end);
                if (code_after)
                    text += "Sub Form_Load ()" + std::string(line_end) + std::string(70, '\'') + line_end + "End Sub" + line_end;
                expect_read_as_in_full(text, c.error);
            }
        }
    }
}

// A class known from a block before is matched by all of its bytes: classes of every length
// that differ in one byte only are told apart, so each is recorded as its own.
TEST(FormTextTest, AKnownClassIsMatchedByAllItsBytes)
{
    const std::pair<const char*, const char*> classes[] = {
        { "Ab", "Ac" },
        { "Tarv", "Tbrv" },
        { "Tarvik", "Tarviq" },
        { "Tarvik7", "Tarvjk7" },
        { "Lib.Tarvik", "Lib.Tarviq" },
        { "Lib.TarvikAB", "Lib.TarwikAB" },
        { "Library.Tarvik16", "Library.Tarvik17" },
        { "Library.TarvikPlus17", "Library.TarvikPlux17" },
    };
    for (const auto& [recorded, other] : classes) {
        SCOPED_TRACE(recorded);
        const std::string text = std::string("VERSION 5.00\nBegin VB.Form Main\n") + "   Begin " + recorded + " A1\n   End\n   Begin " + other + " B1\n   End\n   Begin "
            + recorded + " A2\n   End\nEnd\n" + std::string(80, '\'') + "\n";
        host::FormText form;
        ASSERT_TRUE(host::parse_form_text(text, "Main.frm", form, [&](std::string_view name) { return name == recorded; }).ok());
        ASSERT_EQ(form.form.blocks.size(), 3u);
        EXPECT_TRUE(form.form.blocks[0].recorded);
        EXPECT_FALSE(form.form.blocks[1].recorded);
        EXPECT_EQ(form.form.blocks[1].class_name, other);
        EXPECT_TRUE(form.form.blocks[2].recorded);
        EXPECT_EQ(form.form.blocks[2].class_name, recorded);
    }
}

} // namespace
} // namespace host_test
