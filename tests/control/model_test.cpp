// The control class as the host reads it once the module has registered its model: the
// model record, every property row, and the Click event.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/model_entry.h"
#include "host/program.h"
#include "platform/sim/sim.h"
#include "tests/support/module_form.h"

namespace control_test {
namespace {

// A row's position in the table is its property index, so the order matters as much as the
// contents. For standard rows only the name, the kind and an empty enum_names are compared.
struct ExpectedProperty {
    const char* name;
    host::Standard standard; // none for a record
    std::uint32_t fl;
    std::uint8_t offset;
    std::uint8_t info;
    std::vector<std::string> enum_names;
};

using host::Standard;
constexpr std::uint32_t RUN_DATA = PF_fSetData | PF_fNoShow | PF_fGetData; // kept by the host, hidden, not saved
constexpr std::uint32_t SHOWN_DATA = PF_fSetData | PF_fGetData | PF_fSaveData; // kept, shown and saved by the host
constexpr std::uint32_t BY_MESSAGE = PF_fSetMsg | PF_fNoShow | PF_fGetMsg; // answered by the control

// Indexes 0 to 8 are the host's standard properties and 9 to 29 the control's own. Offsets are
// bytes in the control's record: an enum takes one (10, then 11), a short or a Boolean two (12,
// then 14). The control's rows with offset 0 have no data flag, so their offset is not a place in
// the record. MenuIndex mixes both ways: it is set by message, so the control can refuse a value,
// and read by the host from offset 22.
const std::vector<ExpectedProperty> EXPECTED_PROPERTIES = {
    { "CtlName", Standard::ctl_name, 0, 0, 0, {} },
    { "Height", Standard::height, 0, 0, 0, {} },
    { "hWnd", Standard::hwnd, 0, 0, 0, {} },
    { "Index", Standard::index, 0, 0, 0, {} },
    { "Left", Standard::left, 0, 0, 0, {} },
    { "Parent", Standard::parent, 0, 0, 0, {} },
    { "Tag", Standard::tag, 0, 0, 0, {} },
    { "Top", Standard::top, 0, 0, 0, {} },
    { "Width", Standard::width, 0, 0, 0, {} },
    { "Menu", Standard::none, DT_HLSTR | PF_fSaveMsg | PF_fGetHszMsg, 0, 0, {} },
    { "Action", Standard::none, DT_SHORT | PF_fSetMsg | PF_fNoShow, 0, 0, {} },
    { "MenuX", Standard::none, DT_SHORT | RUN_DATA, 4, 0, {} },
    { "MenuY", Standard::none, DT_SHORT | RUN_DATA, 6, 0, {} },
    { "MenuHWnd", Standard::none, DT_SHORT | RUN_DATA, 8, 0, {} },
    { "MenuAlignment", Standard::none, DT_ENUM | SHOWN_DATA, 10, 0x30, { "0 - Left", "1 - Right", "2 - Centered" } },
    { "MouseButton", Standard::none, DT_ENUM | SHOWN_DATA, 11, 0, { "0 - Left Button", "1 - Right Button" } },
    { "UseClickRegion", Standard::none, DT_BOOL | SHOWN_DATA, 12, 0, {} },
    { "ClickLeft", Standard::none, DT_SHORT | SHOWN_DATA, 14, 0, {} },
    { "ClickTop", Standard::none, DT_SHORT | SHOWN_DATA, 16, 0, {} },
    { "ClickRight", Standard::none, DT_SHORT | SHOWN_DATA, 18, 0, {} },
    { "ClickBottom", Standard::none, DT_SHORT | SHOWN_DATA, 20, 0, {} },
    { "MenuItems", Standard::none, DT_SHORT | BY_MESSAGE, 0, 0, {} },
    { "MenuIndex", Standard::none, DT_SHORT | PF_fSetMsg | PF_fNoShow | PF_fGetData, 22, 0, {} },
    { "CurrentMenu", Standard::none, DT_HSZ | BY_MESSAGE, 24, 0, {} },
    { "MenuCaption", Standard::none, DT_HSZ | BY_MESSAGE, 0, 0, {} },
    { "MenuName", Standard::none, DT_HSZ | BY_MESSAGE, 0, 0, {} },
    { "MenuEnabled", Standard::none, DT_BOOL | BY_MESSAGE, 0, 0, {} },
    { "MenuVisible", Standard::none, DT_BOOL | BY_MESSAGE, 0, 0, {} },
    { "MenuChecked", Standard::none, DT_BOOL | BY_MESSAGE, 0, 0, {} },
    { "MenuIndention", Standard::none, DT_SHORT | BY_MESSAGE, 0, 0, {} },
};

// Loads the module into a design-time host and looks its model up there, so the tests see what the
// host decoded. A failed ASSERT in SetUp keeps the test body from running, which is why the tests
// use m_model without checking it.
class LoadedModel : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        host::Status status = m_world.load(host::Environment::design);
        ASSERT_TRUE(status.ok()) << status.message;
        m_model = m_world.host().find_model("Tarvik");
        ASSERT_NE(m_model, nullptr);
    }

    support::ModuleForm m_world;
    // Refers to an entry held by the host in m_world, so it must not be freed here or used after
    // that host ends.
    const host::Host::ModelEntry* m_model = nullptr;
};

TEST_F(LoadedModel, ModelRecord)
{
    const MODEL& model = *m_model->model;
    EXPECT_EQ(model.usVersion, 0x0300);
    EXPECT_EQ(model.fl, MODEL_fInvisAtRun);
    EXPECT_EQ(model.fsClassStyle, 0);
    EXPECT_EQ(model.flWndStyle, 0u);
    // CurrentMenu, the last field in the property table, starts at 24 and takes four bytes: 24 + 4
    // = 28. A field added at the end of the record changes this number.
    EXPECT_EQ(model.cbCtlExtra, 28);
    EXPECT_EQ(model.idBmpPalette, 8000);
    EXPECT_STREQ(model.npszDefCtlName, "Tarvik");
    EXPECT_STREQ(model.npszClassName, "Tarvik");
    EXPECT_NE(static_cast<const void*>(model.npszDefCtlName), static_cast<const void*>(model.npszClassName)) << "expected two strings";
    EXPECT_EQ(model.npszParentClassName, nullptr);
    // The list has 30 rows, so 0xFF names none of them, while the 0 expected for nDefEvent is the
    // index of Click, the one event.
    EXPECT_EQ(model.nDefProp, 0xFF);
    EXPECT_EQ(model.nDefEvent, 0);
    EXPECT_EQ(model.nValueProp, 0);
    EXPECT_EQ(model.usCtlVersion, 0);
    EXPECT_EQ(m_model->class_name, "Tarvik");
}

TEST_F(LoadedModel, PropertyRowsAsTheHostDecodedThem)
{
    ASSERT_EQ(m_model->properties.size(), EXPECTED_PROPERTIES.size());
    for (std::size_t i = 0; i < EXPECTED_PROPERTIES.size(); ++i) {
        const ExpectedProperty& expected = EXPECTED_PROPERTIES[i];
        const host::PropertyEntry& actual = m_model->properties[i];
        SCOPED_TRACE(testing::Message() << "row " << i << " " << expected.name);
        EXPECT_EQ(actual.name, expected.name);
        EXPECT_EQ(actual.index, i);
        EXPECT_EQ(actual.standard, expected.standard);
        EXPECT_EQ(actual.enum_names, expected.enum_names);
        if (expected.standard != Standard::none) {
            EXPECT_EQ(actual.info, nullptr);
            continue;
        }
        ASSERT_NE(actual.info, nullptr);
        EXPECT_EQ(actual.info->fl, expected.fl) << std::hex << "expected 0x" << expected.fl << ", got 0x" << actual.info->fl;
        EXPECT_EQ(actual.info->offsetData, expected.offset);
        EXPECT_EQ(actual.info->infoData, expected.info);
        EXPECT_EQ(actual.info->dataDefault, 0);
        // enumMax is the highest value, not the count: three alignments give 2 and two buttons
        // give 1. The empty case is split off because size() - 1 would wrap round at 0.
        EXPECT_EQ(actual.info->enumMax, expected.enum_names.empty() ? 0 : expected.enum_names.size() - 1);
        if (expected.enum_names.empty()) {
            EXPECT_EQ(actual.info->npszEnumList, nullptr);
        }
    }
    EXPECT_EQ(m_model->model->npproplist[EXPECTED_PROPERTIES.size()], nullptr) << "expected the list to end with a null entry";
}

TEST_F(LoadedModel, ClickEvent)
{
    ASSERT_EQ(m_model->events.size(), 1u);
    const EVENTINFO& click = *m_model->events[0];
    EXPECT_STREQ(click.npszName, "Click");
    EXPECT_EQ(click.cParms, 2);
    // Counted in 16-bit words: the two parameters are passed as far pointers of two words each,
    // hence 4.
    EXPECT_EQ(click.cwParms, 4);
    ASSERT_NE(click.npParmTypes, nullptr);
    EXPECT_EQ(click.npParmTypes[0], ET_I2);
    EXPECT_EQ(click.npParmTypes[1], ET_SD);
    EXPECT_STREQ(click.npszParmProf, "MenuIndex As Integer, MenuCommand As String");
    EXPECT_EQ(click.fl, 0u);
}

TEST_F(LoadedModel, PropertyWindowShowsTheRowsWithoutNoShow)
{
    host::Form& form = m_world.host().new_form("Form1", host::Mode::design);
    auto control = form.add_control("Tarvik");
    ASSERT_TRUE(control.ok()) << control.error();
    auto rows = host::property_window(control.value());
    ASSERT_TRUE(rows.ok()) << rows.error();
    std::vector<std::string> own_rows;
    for (const host::PropertyRow& row : rows.value()) {
        // Matches the nine standard rows at the head of EXPECTED_PROPERTIES; a change in their
        // number has to be made here too.
        if (row.index < 9)
            continue; // the host's standard properties
        own_rows.push_back(row.name + "=" + row.text + (row.has_editor ? " [...]" : ""));
    }
    // Of the control's 21 rows, the 13 with PF_fNoShow drop out and these 8 remain in index order.
    // Menu has no stored value, so its text comes from the control; the others show the value 0 of
    // a new control.
    const std::vector<std::string> expected = {
        "Menu=Undefined [...]",
        "MenuAlignment=0 - Left",
        "MouseButton=0 - Left Button",
        "UseClickRegion=False",
        "ClickLeft=0",
        "ClickTop=0",
        "ClickRight=0",
        "ClickBottom=0",
    };
    EXPECT_EQ(own_rows, expected);
}

} // namespace
} // namespace control_test
