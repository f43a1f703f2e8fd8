// The control module itself, loaded by path: its property window, its Menu property in the
// form files (good and broken records), a pick from its pop-up raising Click, and its editor.
#include "tests/host/form_fixture.h"

#include "platform/api/window.h"
#include "platform/sim/input.h"

namespace host_test {
namespace {

constexpr std::size_t ENTRY_BYTES = 98;

// The bytes start as zeros, so short texts end in a null and unused fields stay 0. The indention
// is two bytes, low byte first. The caption has the 50 bytes from offset 2 and the name the 40
// bytes from offset 52; a longer caption would run into the name, and a longer name into the
// visible flag at 92.
std::string entry(std::int16_t indention, const std::string& caption, const std::string& name)
{
    std::string bytes(ENTRY_BYTES, '\0');
    bytes[0] = static_cast<char>(indention & 0xFF);
    bytes[1] = static_cast<char>((indention >> 8) & 0xFF);
    bytes.replace(2, caption.size(), caption);
    bytes.replace(52, name.size(), name);
    bytes[92] = 1; // visible
    bytes[94] = 1; // enabled
    return bytes;
}

class RealModuleTest : public FormFileFixture {
protected:
    void SetUp() override
    {
        // The base fixture goes first because the load needs its m_host. A failed load stops the
        // test here, before its body could use a control class that is not registered.
        FormFileFixture::SetUp();
        host::Status status = m_host->load_module(TARVIK_MODULE_PATH);
        ASSERT_TRUE(status.ok()) << status.message;
    }

    void TearDown() override
    {
        // A test that fails half-way can leave actions in the queue, and they would be played into
        // the next test's windows.
        sim::clear_actions();
        FormFileFixture::TearDown();
    }

    // A form file with one Tarvik control whose Menu record is `record`.
    void write_form(const std::string& record)
    {
        write(path("Form1.frm"),
            "VERSION 1.00\n"
            "Begin Form Form1\n"
            "   Begin Tarvik Popup\n"
            "      MenuAlignment   =   2  'Centered\n"
            "      Menu            =   \"Form1.frx\":0000\n"
            "   End\n"
            "End\n");
        // The .frm refers to offset 0000, so the record must stand at the very start of this file.
        write(path("Form1.frx"), blob(record));
    }

    const std::string two_entries = counted(2, entry(0, "&Open", "mnuOpen") + entry(0, "&Save", "mnuSave"));
};

TEST_F(RealModuleTest, PropertyWindowListsTheShownProperties)
{
    host::Control control = add("Popup", "Tarvik");
    ASSERT_TRUE(host::set_property(control, "MenuAlignment", 2).ok());
    // 2 is the last alignment, so 3 is refused, and MouseButton already refuses 2. Neither attempt
    // may change anything: the rows below still show "2 - Centered" and "0 - Left Button".
    EXPECT_EQ(host::set_property(control, "MenuAlignment", 3).number, ERR_INVALID_PROPERTY_VALUE);
    EXPECT_EQ(host::set_property(control, "MouseButton", 2).number, ERR_INVALID_PROPERTY_VALUE);
    auto rows = host::property_window(control);
    ASSERT_TRUE(rows.ok()) << rows.error();
    std::vector<std::string> names, texts;
    for (auto& row : rows.value()) {
        names.push_back(row.name);
        texts.push_back(row.text);
        EXPECT_EQ(row.has_editor, row.name == "Menu") << row.name;
    }
    // Seven standard rows come first, which puts Menu at position 7, the one the later tests read.
    EXPECT_EQ(names, (std::vector<std::string> { "CtlName", "Height", "Index", "Left", "Tag", "Top", "Width", "Menu", "MenuAlignment", "MouseButton", "UseClickRegion", "ClickLeft", "ClickTop", "ClickRight", "ClickBottom" }));
    EXPECT_EQ(texts, (std::vector<std::string> { "Popup", "480", "", "0", "", "0", "480", "Undefined", "2 - Centered", "0 - Left Button", "False", "0", "0", "0", "0" }));
}

TEST_F(RealModuleTest, MenuRecordRoundTrip)
{
    write_form(two_entries);
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    // The streamed front() is evaluated only when the expectation fails, which is when the list
    // has an element to show.
    EXPECT_TRUE(loaded.value()->load_warnings().empty()) << loaded.value()->load_warnings().front();
    host::Control popup = *loaded.value()->control("Popup");
    EXPECT_EQ(host::get_property(popup, "MenuItems").value(), Value(2));
    EXPECT_EQ(host::get_property(popup, "MenuAlignment").value(), Value(2));
    // No entry has been chosen since the load, so this is the name of the first one.
    EXPECT_EQ(host::get_property(popup, "CurrentMenu").value(), text("mnuOpen"));
    EXPECT_EQ(host::set_property(popup, "MenuIndex", 1).number, host::ERR_READ_ONLY) << "set only by program code";
    EXPECT_EQ(host::property_window(popup).value()[7].text, "Defined");

    // Saved under another name, so the reference inside the .frm must change to Form2.frx while
    // the alignment and the record itself stay the same.
    ASSERT_TRUE(loaded.value()->save(path("Form2.frm")).ok());
    std::string frm = read(path("Form2.frm"));
    EXPECT_NE(frm.find("      MenuAlignment   =   2  'Centered\n"), std::string::npos) << frm;
    EXPECT_NE(frm.find("      Menu            =   \"Form2.frx\":0000\n"), std::string::npos) << frm;
    EXPECT_EQ(read(path("Form2.frx")), blob(two_entries)) << "the record did not come back byte for byte";
}

TEST_F(RealModuleTest, BrokenMenuRecordsAreReportedAndLeaveNoMenu)
{
    const std::string two = entry(0, "A", "a") + entry(0, "B", "b");
    struct Case {
        const char* label;
        std::string record;
    };
    // The third case promises three entries but has bytes for only two. The last one is a single
    // byte, too short to hold even the count.
    const Case cases[] = {
        { "negative count", counted(-1, two) },
        { "count above 667", counted(668, two) },
        { "fewer entries than the count", counted(3, two) },
        { "no count at all", std::string(1, '\x02') },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write_form(c.record);
        std::string frx = read(path("Form1.frx"));
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        // A broken record is not a failed load: the form opens without the menu, and the problem
        // becomes its one warning.
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        ASSERT_EQ(loaded.value()->load_warnings().size(), 1u);
        const std::string& warning = loaded.value()->load_warnings()[0];
        // rfind with position 0 matches only at the start of the text. The prefix ends before the
        // reason, which differs from case to case.
        EXPECT_EQ(warning.rfind(path("Form1.frx") + ": control Popup, property Menu at offset 0x0000: ", 0), 0u) << warning;
        host::Control popup = *loaded.value()->control("Popup");
        EXPECT_EQ(host::get_property(popup, "MenuItems").value(), Value(0));
        EXPECT_EQ(host::property_window(popup).value()[7].text, "Undefined");
        EXPECT_EQ(host::get_property(popup, "MenuAlignment").value(), Value(2)) << "the other properties still load";
        // Loading must leave the user's file as it was, even when its record cannot be read.
        EXPECT_EQ(read(path("Form1.frx")), frx);
        // The next case loads the same path into the same host, so this form is closed first.
        m_host->close_form(*loaded.value());
    }
}

TEST_F(RealModuleTest, PickingAnEntryRaisesClick)
{
    write_form(two_entries);
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::run);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    host::Control popup = *form.control("Popup");
    EXPECT_FALSE(win16::IsWindowVisible(popup.hwnd())) << "invisible at run time";
    std::vector<Value> clicked;
    // The handler writes to a local by reference. That works because the event is raised inside
    // the set_property call on Action below, while clicked is still alive.
    form.on_event(popup, "Click", [&](host::Control, const std::vector<Value>& params) { clicked = params; });
    ASSERT_TRUE(host::set_property(popup, "MenuX", 1440).ok());
    ASSERT_TRUE(host::set_property(popup, "MenuY", 1440).ok());
    // Queued before Action is set, since the pop-up waits for its pick inside that assignment. The
    // entry is found as "Save", without the ampersand of its caption "&Save".
    sim::queue_action(sim::PickPath { { "Save" } });
    ASSERT_TRUE(host::set_property(popup, "Action", 1).ok());
    // Save is the second entry and arrives as 1, so the index counts from 0; the second parameter
    // is the entry's name and not its caption.
    EXPECT_EQ(clicked, (std::vector<Value> { Value(1), text("mnuSave") }));
    ASSERT_EQ(form.events().size(), 1u);
    EXPECT_EQ(form.events()[0].event, "Click");
    EXPECT_TRUE(sim::failures().empty()) << sim::failures().front();
    EXPECT_EQ(host::testing::live_strings().hlstr, 0u) << "the event's string must be released";
}

TEST_F(RealModuleTest, TheEditorRunsTheDesignDialogAndLeavesNoWindow)
{
    host::Control popup = add("Popup", "Tarvik");
    m_form->set_changed(false);
    auto windows = sim::accounting().windows;
    // The whole session is queued up front because the dialog runs inside open_editor. The actions
    // are played in order: the caption is typed, Tab moves on to the name, and OK accepts the
    // entry.
    sim::queue_action(sim::TypeText { "File" });
    sim::queue_action(sim::Key { "Tab" });
    sim::queue_action(sim::TypeText { "mnuFile" });
    sim::queue_action(sim::ClickControl { "OK" });
    host::Status status = host::open_editor(popup, "Menu");
    ASSERT_TRUE(status.ok()) << status.message;
    EXPECT_TRUE(sim::failures().empty()) << sim::failures().front();
    // An empty queue shows that the dialog stayed open until it had taken each action, the click
    // on OK included.
    EXPECT_EQ(sim::pending_actions(), 0u);
    EXPECT_EQ(sim::accounting().windows, windows) << "the designer window was left behind";
    EXPECT_EQ(host::get_property(popup, "MenuItems").value(), Value(1));
    // The two typed texts ended up in the right fields: the name of the single entry is "mnuFile",
    // not "File".
    EXPECT_EQ(host::get_property(popup, "CurrentMenu").value(), text("mnuFile"));
    EXPECT_TRUE(m_form->changed()) << "OK in the dialog marks the form changed";
}

} // namespace
} // namespace host_test
