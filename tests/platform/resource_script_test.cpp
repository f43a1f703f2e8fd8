// The resource script parser on the module's own script and on broken scripts, and the
// lookups of templates and bitmaps by name and number.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "control/resource_ids.h"
#include "platform/api/dialog.h"
#include "platform/api/types.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

namespace {

using namespace win16;

// Feeds resource scripts to sim::register_module_resources and checks either what the template and
// bitmap lookups then find or which error text comes back. A test builds a Directory from a
// script, file names and headers, registers it under the handle from instance(), and looks
// resources up by that same handle. The handle is just a number used as a key and no library is
// loaded, so another value can act as another module. Registrations are shared state that outlives
// a test unless it is unregistered, which the fixture does at the end.
HINSTANCE instance(std::uintptr_t value = 0x6100) { return reinterpret_cast<HINSTANCE>(value); }

std::string read_text(const std::string& path)
{
    // Binary mode keeps the line ends as they are on disk. A file that cannot be opened is not
    // reported here: the result is then an empty string.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// One embedded header: name must be spelled as the script's #include spells it, such as
// "inc/ids.h", and text is what the parser reads for it.
struct Header {
    std::string name;
    std::string text;
};

// A directory over a script, files whose bytes are their names (so a lookup shows which file
// it found) and headers with their text.
class Directory {
public:
    // Takes its arguments by value and moves them into members first, because the C structs built
    // in the body hold bare pointers. Pointers into the parameters would dangle once the
    // constructor returns.
    explicit Directory(std::string script, std::vector<std::string> names = {}, std::vector<Header> headers = {})
        : m_script(std::move(script))
        , m_names(std::move(names))
        , m_headers(std::move(headers))
    {
        // The loop variable is a reference for the same reason: c_str() of a copy would die with
        // the iteration. The name serves as key and content, so "a.bmp" becomes a file of five
        // bytes.
        for (const auto& name : m_names)
            m_files.push_back(SimResourceFile { name.c_str(), reinterpret_cast<const unsigned char*>(name.data()), name.size() });
        for (const auto& header : m_headers)
            m_files.push_back(SimResourceFile { header.name.c_str(), reinterpret_cast<const unsigned char*>(header.text.data()), header.text.size() });
        // Built last, as m_files may move its storage while it grows and data() is stable only
        // after the final push_back. With no files the pointer is null and the count 0.
        m_directory = SimResourceDirectory { m_script.c_str(), m_files.empty() ? nullptr : m_files.data(), m_files.size() };
    }
    // The pointer and what it leads to belong to this object, so the Directory has to stay alive
    // and in place while the result is used. A copy would still point into its source.
    const SimResourceDirectory* get() const { return &m_directory; }

private:
    std::string m_script;
    std::vector<std::string> m_names;
    std::vector<Header> m_headers;
    std::vector<SimResourceFile> m_files;
    SimResourceDirectory m_directory {};
};

class ResourceScriptTest : public ::testing::Test {
protected:
    void SetUp() override { sim::reset(); }
    void TearDown() override
    {
        // Needed besides the reset, which keeps the resources of a registered module; the next
        // test uses the same handle.
        sim::unregister_module_resources(instance());
        sim::reset();
    }
};

const std::vector<std::string> s_module_files = { "down.bmp", "up.bmp", "left.bmp", "right.bmp", "toolbox_up.bmp", "toolbox_down.bmp",
    "toolbox_mono.bmp", "toolbox_ega.bmp" };

TEST_F(ResourceScriptTest, TheModulesScriptGivesTheDesignTemplateInOrder)
{
    const std::string ids = "control/resource_ids.h";
    Directory directory(read_text(std::string(TARVIK_SOURCE_DIR) + "/resources/tarvik.rc"), s_module_files,
        { { ids, read_text(std::string(TARVIK_SOURCE_DIR) + "/" + ids) } });
    // Comparing the message with an empty string, rather than asking ok(), prints the parser's
    // error when registration fails.
    ASSERT_EQ(sim::register_module_resources(instance(), directory.get()).message, "");
    const sim::DialogTemplate* design = sim::find_dialog_template(instance(), "DESIGN");
    ASSERT_NE(design, nullptr);
    EXPECT_EQ(design->x, 40);
    EXPECT_EQ(design->y, 32);
    EXPECT_EQ(design->cx, 176);
    EXPECT_EQ(design->cy, 147);
    EXPECT_EQ(design->style, 0x90C800C0u);
    EXPECT_EQ(design->caption, "Tarvik Design Window");
    EXPECT_EQ(design->font_points, 8);
    EXPECT_EQ(design->font_name, "MS Sans Serif");

    struct Item {
        const char* class_name;
        const char* text;
        int id;
        DWORD style;
        int x, y, cx, cy;
    };
    // Matched by position, since an id does not identify an item: both STATIC labels have -1. An
    // inserted or moved control shifts the rows after it.
    const Item expected[] = {
        { "STATIC", "Ca&ption:", -1, 0x50020000, 5, 6, 37, 9 },
        { "EDIT", "", IDC_CAPTION, 0x50810000, 45, 5, 127, 12 },
        { "STATIC", "Na&me:", -1, 0x50020000, 5, 20, 37, 9 },
        { "EDIT", "", IDC_NAME, 0x50810000, 45, 20, 127, 12 },
        { "BUTTON", "&Checked", IDC_CHECKED, 0x50010003, 6, 36, 41, 9 },
        { "BUTTON", "&Enabled", IDC_ENABLED, 0x50010003, 70, 36, 41, 9 },
        { "BUTTON", "&Visible", IDC_VISIBLE, 0x50010003, 129, 36, 41, 9 },
        { "BUTTON", "Button", IDC_OUTDENT, 0x5001000B, 5, 49, 15, 15 },
        { "BUTTON", "Button", IDC_INDENT, 0x5001000B, 21, 49, 15, 15 },
        { "BUTTON", "Button", IDC_MOVEUP, 0x5001000B, 37, 49, 15, 15 },
        { "BUTTON", "Button", IDC_MOVEDOWN, 0x5001000B, 53, 49, 15, 15 },
        { "BUTTON", "&Next", IDC_NEXT, 0x50010001, 71, 50, 28, 14 },
        { "BUTTON", "&Insert", IDC_INSERT, 0x50010000, 103, 50, 28, 14 },
        { "BUTTON", "&Delete", IDC_DELETE, 0x50010000, 135, 50, 28, 14 },
        { "LISTBOX", "", IDC_LIST, 0x50A11041, 4, 68, 164, 55 },
        { "BUTTON", "&OK", IDOK, 0x50010000, 4, 125, 41, 18 },
        { "BUTTON", "&Cancel", IDCANCEL, 0x50010000, 50, 125, 41, 18 },
    };
    ASSERT_EQ(design->items.size(), std::size(expected));
    for (std::size_t i = 0; i < std::size(expected); ++i) {
        const auto& got = design->items[i];
        const auto& want = expected[i];
        SCOPED_TRACE("item " + std::to_string(i));
        EXPECT_EQ(got.class_name, want.class_name);
        EXPECT_EQ(got.text, want.text);
        EXPECT_EQ(got.id, want.id);
        EXPECT_EQ(got.style, want.style);
        EXPECT_EQ((std::vector<int> { got.x, got.y, got.cx, got.cy }), (std::vector<int> { want.x, want.y, want.cx, want.cy }));
    }

    struct Bitmap {
        WORD id;
        const char* file;
    } bitmaps[] = { { IDB_ARROW_DOWN, "down.bmp" }, { IDB_ARROW_UP, "up.bmp" }, { IDB_ARROW_LEFT, "left.bmp" }, { IDB_ARROW_RIGHT, "right.bmp" },
        { IDB_TOOLBOX_UP, "toolbox_up.bmp" }, { IDB_TOOLBOX_DOWN, "toolbox_down.bmp" }, { IDB_TOOLBOX_MONO, "toolbox_mono.bmp" },
        { IDB_TOOLBOX_EGA, "toolbox_ega.bmp" } };
    for (const auto& b : bitmaps) {
        auto bytes = sim::find_bitmap_resource(instance(), MAKEINTRESOURCE(b.id));
        ASSERT_TRUE(bytes.has_value()) << b.id;
        // The bytes are the file's name, so comparing them shows that the number led to the right
        // file and not just to some file.
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(bytes->data()), bytes->size()), b.file) << b.id;
    }
    EXPECT_FALSE(sim::find_bitmap_resource(instance(), MAKEINTRESOURCE(8002)).has_value());
}

TEST_F(ResourceScriptTest, LookupsByNameIgnoreCaseAndByNumberTakeBothForms)
{
    // Holds a number and a word for each kind. B.BMP differs in case from the embedded b.bmp, so
    // registering already needs a file match that ignores case.
    Directory directory("7 DIALOG 0, 0, 10, 10 BEGIN END\n"
                        "Picture BITMAP \"a.bmp\"\n"
                        "Main DIALOG 1, 2, 3, 4\nBEGIN\nEND\n"
                        "12 BITMAP \"B.BMP\"\n",
        { "a.bmp", "b.bmp" });
    ASSERT_EQ(sim::register_module_resources(instance(), directory.get()).message, "");
    // The label is what a failure prints. The name cannot be, because MAKEINTRESOURCE(7) is the
    // number 7 in a pointer and streaming it as text would read that address.
    struct Case {
        const char* label;
        const char* name;
        const char* expected; // template name, or null for none
    } dialogs[] = {
        { "word, other case", "mAiN", "Main" },
        { "number", MAKEINTRESOURCE(7), "#7" },
        { "number as #text", "#7", "#7" },
        { "a number is not a word", "7", nullptr },
        { "unknown", "Other", nullptr },
        { "unknown number", MAKEINTRESOURCE(8), nullptr },
    };
    for (const auto& c : dialogs) {
        const auto* found = sim::find_dialog_template(instance(), c.name);
        if (c.expected) {
            ASSERT_NE(found, nullptr) << c.label;
            // A numbered template is named by its # form, so MAKEINTRESOURCE(7) and "#7" both lead
            // to "#7", while plain "7" is a word that nothing defines.
            EXPECT_EQ(found->name, c.expected) << c.label;
        } else {
            EXPECT_EQ(found, nullptr) << c.label;
        }
    }
    EXPECT_TRUE(sim::find_bitmap_resource(instance(), "PICTURE").has_value());
    EXPECT_TRUE(sim::find_bitmap_resource(instance(), "#12").has_value()) << "file names match without regard to case";
    EXPECT_EQ(sim::find_dialog_template(instance(0x6200), "Main"), nullptr) << "another module has none";
    sim::unregister_module_resources(instance());
    EXPECT_EQ(sim::find_dialog_template(instance(), "Main"), nullptr);
}

TEST_F(ResourceScriptTest, QuotesCommentsAndNumbersInTheirForms)
{
    // Number forms mix in one list: -5, 0x10 and 0X0a must read as -5, 16 and 10. Inside quotes a
    // doubled quote gives one quote character and // starts no comment. The style and the control
    // id sit at the ends of their 32-bit ranges, 0xFFFFFFFF unsigned and -2147483648 signed.
    Directory directory("// a comment\n"
                        "D DIALOG -5, 0x10, 0X0a, 2 // trailing comment\n"
                        "STYLE 0xFFFFFFFF\n"
                        "CAPTION \"say \"\"hi\"\" // not a comment\"\n"
                        "BEGIN\n"
                        "  CONTROL \"\", -2147483648, \"X\", 0, 0, 0, 0, 0\n"
                        "END\n");
    ASSERT_EQ(sim::register_module_resources(instance(), directory.get()).message, "");
    const auto* d = sim::find_dialog_template(instance(), "d");
    ASSERT_NE(d, nullptr);
    EXPECT_EQ(d->x, -5);
    EXPECT_EQ(d->y, 16);
    EXPECT_EQ(d->cx, 10);
    EXPECT_EQ(d->style, 0xFFFFFFFFu);
    EXPECT_EQ(d->caption, "say \"hi\" // not a comment");
    ASSERT_EQ(d->items.size(), 1u);
    EXPECT_EQ(d->items[0].id, INT32_MIN);
}

TEST_F(ResourceScriptTest, BrokenScriptsNameTheLineAndWhatWasExpected)
{
    struct Case {
        const char* script;
        const char* error;
    } cases[] = {
        { "A DIALOG 1, 2, 3\nBEGIN END", "line 2: expected ',', found 'BEGIN'" },
        { "\n\nA MENU", "line 3: expected BITMAP or DIALOG, found 'MENU'" },
        { "A DIALOG 1, 2, 3, 4\nSTYLE x\n", "line 2: expected a style number, found 'x'" },
        { "A DIALOG 1, 2, 3, 4\nCAPTION \"open\nBEGIN END", "line 2: expected a quoted caption, found an unterminated string" },
        { "A DIALOG 1, 2, 3, 4\nBEGIN\nCONTROL \"t\", 1, \"BUTTON\", 0, 1, 2, 3\nEND", "line 4: expected ',', found 'END'" },
        { "A DIALOG 1, 2, 3, 4\nBEGIN\nCONTROL \"t\", 1, BUTTON, 0, 1, 2, 3, 4\nEND",
            "line 3: expected a quoted class name, found 'BUTTON'" },
        { "A DIALOG 1, 2, 3, 4\nBEGIN\n", "line 3: expected CONTROL or END, found the end of the script" },
        { "A DIALOG 1, 2, 3, 4\nEND", "line 2: expected STYLE, CAPTION, FONT or BEGIN, found 'END'" },
        { "A DIALOG 1, 2, 3, 4\nFONT 8 \"x\"\nBEGIN END", "line 2: expected ',', found \"x\"" },
        { "A DIALOG 1, 2, 0x100000000, 4 BEGIN END", "line 1: expected a width, found '0x100000000'" },
        { "A DIALOG 1, 2, 12ab, 4 BEGIN END", "line 1: expected a width, found '12ab'" },
        { "A DIALOG 1, 2, 0x, 4 BEGIN END", "line 1: expected a width, found '0x'" },
        { "A DIALOG 1, 2, 3, 4\nSTYLE -", "line 2: expected a style number, found '-'" },
        { "1 BITMAP \"missing.bmp\"", "line 1: expected a file that the module embeds, found \"missing.bmp\"" },
        { "1 BITMAP \"a.bmp\"\n1 BITMAP \"a.bmp\"", "line 2: expected a bitmap name not used before, found '1'" },
        { "A DIALOG 0,0,1,1 BEGIN END\na DIALOG 0,0,1,1 BEGIN END", "line 2: expected a dialog name not used before, found 'a'" },
        { "70000 BITMAP \"a.bmp\"", "line 1: expected a resource number from 0 to 65535, found '70000'" },
        { "\"A\" DIALOG", "line 1: expected a resource name, found \"A\"" },
        { "A DIALOG 1, 2, 3, 4 ; BEGIN END", "line 1: expected STYLE, CAPTION, FONT or BEGIN, found ';'" },
    };
    for (const auto& c : cases) {
        Directory directory(c.script, { "a.bmp" });
        base::Status registered = sim::register_module_resources(instance(), directory.get());
        EXPECT_FALSE(registered.ok()) << c.script;
        EXPECT_EQ(registered.message, c.error) << c.script;
        EXPECT_EQ(sim::find_dialog_template(instance(), "A"), nullptr) << "nothing registered for: " << c.script;
    }
}

TEST_F(ResourceScriptTest, DefinedNamesFromHeadersAndTheScriptReadAsTheirNumbers)
{
    const Header ids { "inc/ids.h",
        "/* ids,\n   over two lines */\n#pragma once\n#define PICTURE 5 // the bitmap\n#define SAME PICTURE\n  #  define NEGATIVE -1\n" };
    // PICTURE is defined again with the same value, which is allowed. Defined names match by exact
    // case, so PICTURE BITMAP makes resource 5 and picture BITMAP makes one called picture, and
    // the two do not clash as duplicates.
    Directory directory("#include \"inc/ids.h\"\n"
                        "#define LOCAL 0x10\n"
                        "#define PICTURE 5\n"
                        "PICTURE BITMAP \"a.bmp\"\n"
                        "picture BITMAP \"a.bmp\"\n"
                        "D DIALOG 0, 0, 1, 1 BEGIN\n"
                        "    CONTROL \"\", SAME, \"X\", 0, LOCAL, 0, 0, 0\n"
                        "    CONTROL \"#define X\", NEGATIVE, \"X\", 0, 0, 0, 0, 0 /* a comment\n */\n"
                        "END\n",
        { "a.bmp" }, { ids });
    ASSERT_EQ(sim::register_module_resources(instance(), directory.get()).message, "");
    EXPECT_TRUE(sim::find_bitmap_resource(instance(), MAKEINTRESOURCE(5)).has_value());
    EXPECT_TRUE(sim::find_bitmap_resource(instance(), "picture").has_value()) << "a name in another case is not the defined one";
    const auto* d = sim::find_dialog_template(instance(), "D");
    ASSERT_NE(d, nullptr);
    ASSERT_EQ(d->items.size(), 2u);
    EXPECT_EQ(d->items[0].id, 5);
    EXPECT_EQ(d->items[0].x, 16);
    EXPECT_EQ(d->items[1].id, -1);
    EXPECT_EQ(d->items[1].text, "#define X") << "a directive starts a line, not a string";
}

TEST_F(ResourceScriptTest, BrokenDirectivesNameTheFileTheLineAndWhatWasExpected)
{
    struct Case {
        const char* script;
        const char* header; // the text of "ids.h"
        const char* error;
    } cases[] = {
        { "#include \"other.h\"", "", "line 1: expected a header that the module embeds, found \"other.h\"" },
        { "\n#include ids.h", "", "line 2: expected a quoted header name, found 'ids'" },
        { "#include \"ids.h\" x", "", "line 1: expected the end of the #include line, found 'x'" },
        { "#define", "", "line 1: expected a name to define, found the end of the line" },
        { "#define X", "", "line 1: expected a number or a defined name, found the end of the line" },
        { "#define X Y", "", "line 1: expected a number or a defined name, found 'Y'" },
        { "#define X 1 2", "", "line 1: expected the end of the #define line, found '2'" },
        { "#define X 1\n#define X 2", "", "line 2: expected a name not defined before with another value, found 'X'" },
        { "#if X\nA DIALOG 0, 0, 1, 1 BEGIN END", "", "line 1: expected #include, #define or #pragma once, found '#if X'" },
        { "#pragma pack", "", "line 1: expected #include, #define or #pragma once, found '#pragma pack'" },
        { "#include \"ids.h\"", "#define A 1\nint a;", "ids.h line 2: expected #define or #pragma once, found 'int'" },
        { "#include \"ids.h\"", "#include \"ids.h\"", "ids.h line 1: expected #define or #pragma once, found '#include \"ids.h\"'" },
        { "#include \"ids.h\"", "#define A 1\n#define B", "ids.h line 2: expected a number or a defined name, found the end of the line" },
        { "#include \"ids.h\"\n#define A 2", "#define A 1", "line 2: expected a name not defined before with another value, found 'A'" },
        { "/* open\nA DIALOG 0, 0, 1, 1 BEGIN END", "", "line 2: expected a resource name, found an unterminated comment" },
        { "A DIALOG 0, 0, 1, 1 BEGIN\nCONTROL \"\", UNDEFINED, \"X\", 0, 0, 0, 0, 0\nEND", "",
            "line 2: expected a control id, found 'UNDEFINED'" },
        { "A DIALOG 0, 0, 1, 1 #define X 1\nBEGIN END", "", "line 1: expected STYLE, CAPTION, FONT or BEGIN, found '#define'" },
    };
    for (const auto& c : cases) {
        Directory directory(c.script, { "a.bmp" }, { { "ids.h", c.header } });
        base::Status registered = sim::register_module_resources(instance(), directory.get());
        EXPECT_FALSE(registered.ok()) << c.script;
        EXPECT_EQ(registered.message, c.error) << c.script;
        EXPECT_EQ(sim::find_dialog_template(instance(), "A"), nullptr) << "nothing registered for: " << c.script;
    }
}

TEST_F(ResourceScriptTest, AFailedRegistrationKeepsTheResourcesRegisteredBefore)
{
    Directory good("A DIALOG 0, 0, 1, 1 BEGIN END");
    // Ends where a comma and the fourth number should follow, so parsing fails before the dialog
    // is complete.
    Directory bad("A DIALOG 0, 0, 1");
    ASSERT_TRUE(sim::register_module_resources(instance(), good.get()).ok());
    EXPECT_FALSE(sim::register_module_resources(instance(), bad.get()).ok());
    // The failed script names the same dialog under the same handle, so finding A shows that the
    // earlier set was not cleared.
    EXPECT_NE(sim::find_dialog_template(instance(), "A"), nullptr);
    EXPECT_FALSE(sim::register_module_resources(instance(), nullptr).ok());
}

} // namespace
