// The property window's rows and opening a property's editor.
#include "tests/host/host_fixture.h"

#include "platform/api/window.h"

namespace host_test {
namespace {

using PropertyWindowTest = HostFixture;

// Compares the rows built for the fake control with a fixed table, then opens the editor of Blob
// and checks the control's state, the form's changed flag and the number of windows left. The
// order of the rows is part of what is checked, and the editor test relies on it when it picks a
// row by position. Editor requests that must be refused come last.
TEST_F(PropertyWindowTest, RowsShowTheShownPropertiesWithTheirText)
{
    host::Control control = add("Popup");
    ASSERT_TRUE(host::set_property(control, "Choice", 1).ok());
    ASSERT_TRUE(host::set_property(control, "Flag", -1).ok());
    ASSERT_TRUE(host::set_property(control, "Title", text("Hello")).ok());
    ASSERT_TRUE(host::set_property(control, "Counter", 4).ok());
    auto rows = host::property_window(control);
    ASSERT_TRUE(rows.ok()) << rows.error();
    struct Row {
        std::string name;
        std::string text;
        bool editor;
    };
    // The standard properties come first, in alphabetical order, and the control's own follow.
    // Label, Fire, WriteOnly and Failing are missing because they are hidden from the window. The
    // text depends on the type: Choice 1 shows its enumeration name, Flag -1 shows True, and Index
    // is empty for a control outside an array.
    const std::vector<Row> expected = {
        { "CtlName", "Popup", false },
        { "Height", "480", false },
        { "Index", "", false },
        { "Left", "0", false },
        { "Tag", "", false },
        { "Top", "0", false },
        { "Width", "480", false },
        { "Short", "0", false },
        { "Choice", "1 - Green", false },
        { "Flag", "True", false },
        { "Long", "0", false },
        { "Title", "Hello", false },
        { "Counter", "4", false },
        { "Blob", "Undefined", true },
        { "ReadOnly", "0", false },
    };
    ASSERT_EQ(rows->size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(expected[i].name);
        EXPECT_EQ(rows.value()[i].name, expected[i].name);
        EXPECT_EQ(rows.value()[i].text, expected[i].text);
        EXPECT_EQ(rows.value()[i].has_editor, expected[i].editor);
    }
    EXPECT_EQ(host::testing::live_strings().hsz, 1u) << "only the Title's own string may live: the Blob row's must be destroyed";
}

TEST_F(PropertyWindowTest, EditorRunsFromThePostedMessageAndItsWindowGoes)
{
    host::Control control = add();
    m_form->set_changed(false);
    // Counted once the control exists, so an editor window still open is the only difference that
    // can appear later.
    auto windows = sim::accounting().windows;
    host::Status status = host::open_editor(control, "Blob");
    ASSERT_TRUE(status.ok()) << status.message;
    // The count is read right after open_editor, so the posted message must have been run by the
    // time that call returns.
    EXPECT_EQ(fake::editor_openings(), 1) << "the editor's posted message did not run";
    EXPECT_EQ(fake::states()[control.hctl()].blob, "edited");
    EXPECT_TRUE(m_form->changed()) << "the editor marked the form through VBDirtyForm";
    EXPECT_EQ(sim::accounting().windows, windows) << "the editor window was left behind";
    // Row 13, counted from 0, is Blob in the table above; its text turns from Undefined to Defined
    // once it holds something.
    EXPECT_EQ(host::property_window(control).value()[13].text, "Defined");

    ASSERT_TRUE(host::open_editor(control, "Blob").ok());
    EXPECT_EQ(fake::editor_openings(), 2);
    EXPECT_EQ(sim::accounting().windows, windows);
}

TEST_F(PropertyWindowTest, EditorRefusals)
{
    host::Control control = add();
    // A known property without an editor and an unknown name give different errors.
    EXPECT_EQ(host::open_editor(control, "Short").number, host::ERR_NO_EDITOR);
    EXPECT_EQ(host::open_editor(control, "Nothing").number, host::ERR_PROPERTY_NOT_FOUND);
    host::Form& running = m_host->new_form("Form2", host::Mode::run);
    auto made = running.add_control("Fake");
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(host::open_editor(made.value(), "Blob").number, host::ERR_MODE);
    // None of the three refusals may get as far as the control.
    EXPECT_EQ(fake::editor_openings(), 0);
}

} // namespace
} // namespace host_test
