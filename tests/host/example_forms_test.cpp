// The example forms of both dialects (examples/forms/classic, examples/forms/dotted: other
// controls with blobs of their own, containers, control arrays, native menus, code after the
// form, CRLF lines and 8-bit bytes) with the control module loaded: every Tarvik control is
// found wherever it sits, a save with no edit gives back both files byte for byte, and a
// change to one Tarvik control changes only its own lines and side-file bytes.
#include "tests/host/form_fixture.h"

#include "host/form_document.h"
#include "tests/support/module_form.h"

namespace host_test {
namespace {

using support::Entry;

struct Example {
    const char* label;
    const char* folder;
    const char* frm;
    const char* frx;
    bool lf; // the text with its CRLF line ends made LF
    std::vector<std::string> controls; // "path name(index) entries"
};

std::string describe(const host::Form& form)
{
    std::string text;
    for (host::Control control : form.controls()) {
        const host::LiveControl* live = form.document()->live_control(control.hctl());
        auto index = live ? live->block->index() : std::nullopt;
        text += (live ? host::block_path(*live->block) : std::string("?")) + (index ? "(" + std::to_string(*index) + ")" : std::string()) + " "
            + std::to_string(support::entries_of(control).size()) + "\n";
    }
    return text;
}

class ExampleFormsTest : public FormFileFixture {
protected:
    void SetUp() override
    {
        FormFileFixture::SetUp();
        host::Status status = m_host->load_module(TARVIK_MODULE_PATH);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    // Copies the example into the scratch folder and answers the form's path there.
    std::string copy_example(const Example& example)
    {
        const std::string from = std::string(TARVIK_SOURCE_DIR) + "/examples/forms/" + example.folder + "/";
        std::string text = read(from + example.frm);
        if (example.lf) {
            for (std::size_t at; (at = text.find("\r\n")) != std::string::npos;)
                text.erase(at, 1);
        }
        write(path(example.frm), text);
        write(path(example.frx), read(from + example.frx));
        return path(example.frm);
    }

    host::Form& load(const std::string& file, host::Mode mode = host::Mode::design)
    {
        auto loaded = m_host->load_form(file, mode);
        EXPECT_TRUE(loaded.ok()) << loaded.error();
        if (!loaded.ok())
            throw std::runtime_error(loaded.error());
        return *loaded.value();
    }

    // The lines of a text, each with its line end.
    static std::vector<std::string> lines_of(const std::string& text)
    {
        std::vector<std::string> lines;
        for (std::size_t start = 0; start < text.size();) {
            std::size_t end = text.find('\n', start);
            end = end == std::string::npos ? text.size() : end + 1;
            lines.push_back(text.substr(start, end - start));
            start = end;
        }
        return lines;
    }
};

const Example classic { "classic", "classic", "SHOP.FRM", "SHOP.FRX", false, { "Shop/Frame1/Picture1/OrderMenu 5\n" } };
const Example dotted { "dotted", "dotted", "Main.frm", "MAIN.FRX", false,
    { "Main/SSTab1/Frame1/Picture1/Popup(2) 2\n", "Main/SSTab1/Frame1/Picture1/Popup(0) 4\n", "Main/Tarvik1 1\n" } };

TEST_F(ExampleFormsTest, EveryExampleLoadsAndSavesByteForByte)
{
    Example dotted_lf = dotted;
    dotted_lf.label = "dotted, LF";
    dotted_lf.lf = true;
    Example classic_lf = classic;
    classic_lf.label = "classic, LF";
    classic_lf.lf = true;
    for (const Example& example : { classic, dotted, dotted_lf, classic_lf }) {
        SCOPED_TRACE(example.label);
        const std::string file = copy_example(example);
        const std::string frm = read(file), frx = read(path(example.frx));
        for (host::Mode mode : { host::Mode::design, host::Mode::run }) {
            host::Form& form = load(file, mode);
            EXPECT_TRUE(form.load_warnings().empty()) << form.load_warnings().front();
            std::string expected;
            for (const std::string& control : example.controls)
                expected += control;
            EXPECT_EQ(describe(form), expected);
            ASSERT_TRUE(form.save(file).ok());
            EXPECT_EQ(read(file), frm) << "the text changed";
            EXPECT_EQ(read(path(example.frx)), frx) << "the side file changed";
            EXPECT_EQ(listing(), (std::set<std::string> { example.frm, example.frx }));
            m_host->close_form(form);
        }
        std::filesystem::remove(file);
        std::filesystem::remove(path(example.frx));
    }
}

// Saved under another name, the form's references to its side file name the new side file;
// nothing else changes, and the copy loads the same controls.
TEST_F(ExampleFormsTest, SavedUnderAnotherNameTheReferencesNameTheNewSideFile)
{
    for (const Example& example : { classic, dotted }) {
        SCOPED_TRACE(example.label);
        const std::string file = copy_example(example);
        host::Form& form = load(file);
        const std::string before = describe(form);
        ASSERT_TRUE(form.save(path("Copy.frm")).ok());
        m_host->close_form(form);
        std::string expected = read(file);
        const std::string old_name = example.label == std::string("classic") ? "SHOP.FRX" : "MAIN.frx";
        for (std::size_t at; (at = expected.find(old_name)) != std::string::npos;)
            expected.replace(at, old_name.size(), "Copy.frx");
        EXPECT_EQ(read(path("Copy.frm")), expected);
        EXPECT_EQ(read(path("Copy.frx")), read(path(example.frx)));
        host::Form& copy = load(path("Copy.frm"));
        std::string after = describe(copy);
        EXPECT_EQ(after.substr(after.find('/')), before.substr(before.find('/')));
        m_host->close_form(copy);
        std::filesystem::remove(path("Copy.frm"));
        std::filesystem::remove(path("Copy.frx"));
    }
}

// A menu of the same size is written over its old bytes: the text stays as it was. One that
// grows goes to the end of the side file (its old bytes zeroed), and only its Menu line
// changes; every other byte of both files stays.
TEST_F(ExampleFormsTest, AChangedMenuChangesOnlyItsLineAndItsBytes)
{
    const std::string file = copy_example(dotted);
    const std::string frm = read(file), frx = read(path("MAIN.FRX"));
    const std::vector<Entry> same_size = { { .caption = "&Copy!", .name = "mnuCopy" }, { .caption = "&Paste", .name = "mnuPaste" } };
    const std::vector<Entry> longer = { { .caption = "&Copy", .name = "mnuCopy" }, { .caption = "&Paste", .name = "mnuPaste" }, { .caption = "&Help", .name = "mnuHelp" } };
    const std::size_t popup2_blob = 0x06B0; // as the example's Menu line says
    const std::size_t popup2_size = 4 + 2 + 2 * 98;
    {
        host::Form& form = load(file);
        ASSERT_TRUE(support::give_list(form.controls().at(0), same_size));
        ASSERT_TRUE(form.save(file).ok());
        m_host->close_form(form);
        EXPECT_EQ(read(file), frm);
        const std::string now = read(path("MAIN.FRX"));
        ASSERT_EQ(now.size(), frx.size());
        EXPECT_EQ(now.substr(0, popup2_blob), frx.substr(0, popup2_blob));
        EXPECT_EQ(now.substr(popup2_blob + popup2_size), frx.substr(popup2_blob + popup2_size));
        EXPECT_EQ(now.substr(popup2_blob + 8, 6), "&Copy!") << "behind the length, the count and the first entry's level";
    }
    write(file, frm);
    write(path("MAIN.FRX"), frx);
    {
        host::Form& form = load(file);
        ASSERT_TRUE(support::give_list(form.controls().at(0), longer));
        ASSERT_TRUE(form.save(file).ok());
        m_host->close_form(form);
        const std::vector<std::string> before = lines_of(frm), after = lines_of(read(file));
        ASSERT_EQ(after.size(), before.size());
        for (std::size_t i = 0; i < before.size(); ++i) {
            if (before[i].find("\"MAIN.frx\":06B0") == std::string::npos)
                EXPECT_EQ(after[i], before[i]) << "line " << i + 1;
            else
                EXPECT_EQ(after[i], "               Menu            =   \"MAIN.frx\":0970\r\n");
        }
        const std::string now = read(path("MAIN.FRX"));
        ASSERT_EQ(now.size(), frx.size() + 4 + 2 + 3 * 98);
        EXPECT_EQ(now.substr(0, popup2_blob), frx.substr(0, popup2_blob));
        EXPECT_EQ(now.substr(popup2_blob, popup2_size), std::string(popup2_size, '\0')) << "the old menu's bytes are zeroed";
        EXPECT_EQ(now.substr(popup2_blob + popup2_size, frx.size() - popup2_blob - popup2_size), frx.substr(popup2_blob + popup2_size));
        host::Form& again = load(file);
        EXPECT_EQ(support::entries_of(again.controls().at(0)), longer);
        m_host->close_form(again);
    }
}

// Lines the host writes anew follow the form: the classic dialect's unquoted reference, its
// CRLF line ends and its indent; a removed control takes its block and its blob along.
TEST_F(ExampleFormsTest, NewLinesFollowTheFormsDialectAndLineEnds)
{
    const std::string file = copy_example(classic);
    const std::string frm = read(file), frx = read(path("SHOP.FRX"));
    host::Form& form = load(file);
    ASSERT_TRUE(host::set_property(form.controls().at(0), "Tag", text("for the counter")).ok());
    auto added = form.add_control("Tarvik", "Extra");
    ASSERT_TRUE(added.ok()) << added.error();
    ASSERT_TRUE(support::give_list(added.value(), { { .caption = "&Extra", .name = "mnuExtra" } }));
    ASSERT_TRUE(form.save(file).ok());

    std::string expected = frm;
    const std::string width = "            Width           =   480\r\n";
    expected.insert(expected.find(width) + width.size(), "            Tag             =   \"for the counter\"\r\n");
    const std::string block = "   Begin Tarvik Extra\r\n      Height          =   480\r\n      Left            =   0\r\n      Top             =   0\r\n"
                              "      Width           =   480\r\n      Menu            =   SHOP.FRX:05D0\r\n      MenuAlignment   =   0  'Left\r\n"
                              "      MouseButton     =   0  'Left Button\r\n      UseClickRegion  =   0\r\n      ClickLeft       =   0\r\n"
                              "      ClickTop        =   0\r\n      ClickRight      =   0\r\n      ClickBottom     =   0\r\n   End\r\n";
    expected.insert(expected.rfind("End\r\nSub Form_Load"), block);
    EXPECT_EQ(read(file), expected);
    EXPECT_EQ(read(path("SHOP.FRX")).substr(0, frx.size()), frx) << "the other blobs keep their bytes";

    ASSERT_TRUE(form.remove_control(form.controls().at(0)).ok());
    ASSERT_TRUE(form.remove_control(form.controls().at(0)).ok());
    ASSERT_TRUE(form.save(file).ok());
    m_host->close_form(form);
    std::string bare = frm;
    const std::size_t start = bare.find("         Begin Tarvik OrderMenu");
    const std::string end = "         End\r\n";
    bare.erase(start, bare.find(end, start) + end.size() - start);
    EXPECT_EQ(read(file), bare);
    EXPECT_EQ(read(path("SHOP.FRX")), frx.substr(0, 0x03E0)) << "the last blobs were the removed controls': the file ends before them";
}

} // namespace
} // namespace host_test
