// Raising Click for a chosen index: checked against the list as it is now, with the entry's
// name as MenuCommand, and nothing half-made when no string can be had.
#include "host/testing.h"
#include "tests/popup/popup_fixture.h"

namespace popup_test {
namespace {

// Calls FIRECLICK on the test's own TARVIK object and looks at the events that reach the form. The
// object's working copy is filled by load(), so the index is checked against that list, and a
// valid one raises a single Click with the index and the entry's name. The live string count shows
// that the string made for the name is released again, also when the handler changes the object.
class FireClickTest : public PopupFixture {
protected:
    void SetUp() override
    {
        // The base set-up comes first, because it opens the host and the form on which the
        // instance is placed.
        PopupFixture::SetUp();
        m_control = add_instance();
    }

    host::Control m_control;
};

TEST_F(FireClickTest, RaisesClickWithTheIndexAndTheName)
{
    struct Row {
        const char* label;
        std::vector<Entry> entries;
        std::uint16_t index;
        bool fires;
        const char* name;
    };
    // An index is valid when it lies before the end of the list, and the first empty caption is
    // that end. In the list A, empty, C index 2 is therefore refused although an entry is stored
    // there. Hidden and grayed entries stay valid.
    const Row rows[] = {
        { "the first entry", { { 0, "A", "mnuA" }, { 0, "B", "mnuB" } }, 0, true, "mnuA" },
        { "the last entry", { { 0, "A", "mnuA" }, { 1, "B", "mnuB" } }, 1, true, "mnuB" },
        { "an empty name", { { 0, "A", "" } }, 0, true, "" },
        { "a hidden or grayed entry still names itself", { { .caption = "A", .name = "mnuA", .visible = 0, .enabled = 0 } }, 0, true, "mnuA" },
        { "the count", { { 0, "A", "mnuA" } }, 1, false, "" },
        { "0xFFFF", { { 0, "A", "mnuA" } }, 0xFFFF, false, "" },
        { "behind an empty caption", { { 0, "A", "mnuA" }, { 0, "", "gap" }, { 0, "C", "mnuC" } }, 2, false, "" },
        { "no list", {}, 0, false, "" },
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.label);
        // The form lives through all rows, so the events of the row before have to go first.
        form().clear_events();
        load(m_control, row.entries);
        // Set after load(), which resets the data. The value 5 differs from every index that
        // fires, so a change of menuIndex would show.
        object().data.menuIndex = 5;
        object().FIRECLICK(row.index);
        if (!row.fires) {
            EXPECT_TRUE(form().events().empty());
            continue;
        }
        ASSERT_EQ(form().events().size(), 1u);
        const host::FiredEvent& event = form().events()[0];
        EXPECT_EQ(event.control, "Tarvik1");
        EXPECT_EQ(event.event, "Click");
        EXPECT_EQ(event.params, (std::vector<host::Value> { static_cast<std::int32_t>(static_cast<std::int16_t>(row.index)), std::string(row.name) }));
        EXPECT_EQ(object().data.menuIndex, 5) << "a choice does not move MenuIndex";
        EXPECT_EQ(object().dirty, 0);
        EXPECT_EQ(host::testing::live_strings().hlstr, 0u) << "the string is released after the event";
    }
}

TEST_F(FireClickTest, ANameFillingItsFieldIsReadNoFurther)
{
    load(m_control, { { 0, "A" } });
    MenuItem& item = tarvik::menu_list(object().data.menuList)[0];
    // Leaves no terminator in the name. The string must stop at the field's size and not run on
    // into the bytes behind it.
    std::memset(item.name, 'n', sizeof item.name);
    object().FIRECLICK(0);
    ASSERT_EQ(form().events().size(), 1u);
    EXPECT_EQ(form().events()[0].params[1], host::Value(std::string(sizeof item.name, 'n')));
}

TEST_F(FireClickTest, NoStringNoEvent)
{
    load(m_control, { { 0, "A", "mnuA" } });
    // The next string to be made fails. As the name cannot be passed, no event is raised at all,
    // rather than a Click without its name.
    host::testing::fail_nth_string(1);
    object().FIRECLICK(0);
    EXPECT_TRUE(form().events().empty());
    EXPECT_EQ(host::testing::live_strings().hlstr, 0u);
}

TEST_F(FireClickTest, TheHandlersCopyOfTheIndexIsDiscarded)
{
    // The event code may change everything; afterwards only the string is released.
    load(m_control, { { 0, "A", "mnuA" }, { 0, "B", "mnuB" } });
    const HGLOBAL list = object().data.menuList;
    // The handler wipes the data and the control handle while FIRECLICK is still waiting for the
    // event to return. Whatever is needed afterwards to release the string must therefore not be
    // read from the object.
    form().on_event(m_control, "Click", [&](host::Control, const std::vector<host::Value>&) {
        object().data = tarvik::ControlData {};
        object().hctl = 0;
    });
    object().FIRECLICK(1);
    ASSERT_EQ(form().events().size(), 1u);
    EXPECT_EQ(host::testing::live_strings().hlstr, 0u);
    object().data.menuList = list;
}

} // namespace
} // namespace popup_test
