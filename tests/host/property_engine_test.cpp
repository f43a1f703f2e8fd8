// The property engine: data properties at their offsets and widths, value checks, message
// properties and their error numbers, standard properties.
#include "tests/host/host_fixture.h"

#include "platform/api/window.h"

namespace host_test {
namespace {

using PropertyEngineTest = HostFixture;

// Poisons the record, assigns, and checks the bytes written: only the property's own width at
// its own offset changes.
TEST_F(PropertyEngineTest, DataPropertiesWriteTheirWidthAtTheirOffset)
{
    // bytes is the image of value at the property's own width, lowest byte first: -2 in 16 bits is
    // FE FF, and 300 is 0x012C, stored as 2C 01. Choice takes a single byte, so byte 3, before
    // Flag at offset 4, belongs to no case and must keep the poison.
    struct Case {
        const char* name;
        std::int32_t value;
        std::size_t offset;
        std::vector<std::uint8_t> bytes; // little-endian
    };
    const Case cases[] = {
        { "Short", -2, 0, { 0xFE, 0xFF } },
        { "Choice", 2, 2, { 0x02 } },
        { "Flag", -1, 4, { 0xFF, 0xFF } },
        { "Long", 0x12345678, 6, { 0x78, 0x56, 0x34, 0x12 } },
        { "WriteOnly", 300, 14, { 0x2C, 0x01 } },
    };
    use_run_form(); // WriteOnly is hidden from the property window
    host::Control control = add();
    auto* record = static_cast<std::uint8_t*>(VBDerefControl(control.hctl()));
    ASSERT_NE(record, nullptr);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Poisoned again for each case, so bytes written by the case before cannot pass for a
        // stray write of this one.
        std::memset(record, 0xAA, fake::RECORD_BYTES);
        host::Status status = host::set_property(control, c.name, c.value);
        ASSERT_TRUE(status.ok()) << status.message;
        for (std::size_t i = 0; i < fake::RECORD_BYTES; ++i) {
            // A half-open range: Long has offset 6 and four bytes, so bytes 6 to 9 must match and
            // byte 10 must still be 0xAA.
            bool inside = i >= c.offset && i < c.offset + c.bytes.size();
            std::uint8_t expected = inside ? c.bytes[i - c.offset] : 0xAA;
            EXPECT_EQ(record[i], expected) << "byte " << i;
        }
    }
}

TEST_F(PropertyEngineTest, DataPropertiesReadTheirWidthAtTheirOffset)
{
    host::Control control = add();
    auto* record = static_cast<std::uint8_t*>(VBDerefControl(control.hctl()));
    // Field by field: 00 80 at offset 0 is -32768 for Short, 01 at 2 is Choice, 01 00 at 4 is
    // Flag, FF FF FF 7F at 6 is Long, and 39 30 at 14 is 0x3039, or 12345. ReadOnly is read from
    // the same offset at which the test above finds WriteOnly.
    const std::uint8_t bytes[fake::RECORD_BYTES] = { 0x00, 0x80, 0x01, 0xEE, 0x01, 0x00, 0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0, 0, 0x39, 0x30 };
    std::memcpy(record, bytes, sizeof bytes);
    struct Case {
        const char* name;
        std::int32_t expected;
    };
    const Case cases[] = {
        { "Short", -32768 },
        { "Choice", 1 }, // the byte after it (0xEE) is not part of it
        { "Flag", 1 }, // kept as stored, not made -1
        { "Long", 0x7FFFFFFF },
        { "ReadOnly", 12345 },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto value = host::get_property(control, c.name);
        ASSERT_TRUE(value.ok()) << value.error();
        EXPECT_EQ(value.value(), Value(c.expected));
    }
}

TEST_F(PropertyEngineTest, OutOfRangeValuesAreRefusedAndChangeNothing)
{
    // Several values lie one step outside their range: Choice allows 0 to 2, Short -32768 to
    // 32767. The others are text that is not a number, properties that cannot be assigned, and a
    // name the model does not have, each with an error number of its own.
    struct Case {
        const char* name;
        Value value;
        int error;
    };
    const Case cases[] = {
        { "Choice", 3, host::ERR_BAD_PROPERTY_VALUE },
        { "Choice", -1, host::ERR_BAD_PROPERTY_VALUE },
        { "Short", 32768, host::ERR_BAD_PROPERTY_VALUE },
        { "Short", -32769, host::ERR_BAD_PROPERTY_VALUE },
        { "Flag", 40000, host::ERR_BAD_PROPERTY_VALUE },
        { "Counter", 70000, host::ERR_BAD_PROPERTY_VALUE }, // checked before the control sees it
        { "Short", text("twelve"), host::ERR_TYPE_MISMATCH },
        { "Width", -1, host::ERR_BAD_PROPERTY_VALUE },
        { "ReadOnly", 1, host::ERR_READ_ONLY },
        { "hWnd", 1, host::ERR_READ_ONLY },
        { "Parent", 1, host::ERR_READ_ONLY },
        { "Nonsense", 1, host::ERR_PROPERTY_NOT_FOUND },
    };
    host::Control control = add();
    auto* record = static_cast<std::uint8_t*>(VBDerefControl(control.hctl()));
    // A known filler in every byte makes even a partial write by a refused assignment visible.
    std::memset(record, 0x55, fake::RECORD_BYTES);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + host::describe(c.value));
        host::Status status = host::set_property(control, c.name, c.value);
        EXPECT_EQ(status.number, c.error) << status.message;
        EXPECT_NE(status.message.find(c.name), std::string::npos) << "the message must name the property: " << status.message;
        for (std::size_t i = 0; i < fake::RECORD_BYTES; ++i)
            ASSERT_EQ(record[i], 0x55) << "byte " << i << " changed";
    }
    // Counter is kept in the control's own state, not in the record, so the byte check above
    // cannot see it. A counter still at 0 shows that 70000 never reached the control.
    EXPECT_EQ(fake::states()[control.hctl()].counter, 0);
}

// The other side of the range checks above: each bound itself is kept.
TEST_F(PropertyEngineTest, ValuesAtTheirLimitAreKept)
{
    // 32767 and -32768 are the neighbours of the refused 32768 and -32769, and 0 and 2 are the
    // ends of Choice. Flag keeps -32768 as it is given; it is not turned into -1.
    struct Case {
        const char* name;
        std::int32_t value;
    };
    const Case cases[] = {
        { "Short", 32767 },
        { "Short", -32768 },
        { "Flag", -32768 },
        { "Choice", 2 },
        { "Choice", 0 },
        { "Counter", 32767 },
    };
    host::Control control = add();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " = " + std::to_string(c.value));
        host::Status status = host::set_property(control, c.name, c.value);
        ASSERT_TRUE(status.ok()) << status.message;
        // The value is read back through the same path a program uses: from the record for the
        // data properties, by message from the control for Counter.
        EXPECT_EQ(host::get_property(control, c.name).value(), Value(c.value));
    }
}

TEST_F(PropertyEngineTest, EnumErrorNamesTheValidRange)
{
    host::Control control = add();
    host::Status status = host::set_property(control, "Choice", 7);
    // The range test above expects host::ERR_BAD_PROPERTY_VALUE for the same property, so the two
    // constants must stay equal.
    EXPECT_EQ(status.number, ERR_INVALID_PROPERTY_VALUE);
    // The message has to carry both the refused value and the bounds, 0 to 2, so that the user can
    // correct the entry.
    EXPECT_NE(status.message.find("invalid property value 7"), std::string::npos) << status.message;
    EXPECT_NE(status.message.find("0 to 2"), std::string::npos) << status.message;
}

TEST_F(PropertyEngineTest, NumericTextIsAcceptedForNumbersAndNumbersForTexts)
{
    host::Control control = add();
    // The text is converted to the property's type on assignment, so it reads back as the number
    // -42 and not as text. Text that is no number, such as "twelve" above, is a type mismatch
    // instead.
    ASSERT_TRUE(host::set_property(control, "Short", text("-42")).ok());
    EXPECT_EQ(host::get_property(control, "Short").value(), Value(-42));
    // The other direction: a number given to a text property is stored as its decimal digits.
    ASSERT_TRUE(host::set_property(control, "Title", 17).ok());
    EXPECT_EQ(host::get_property(control, "Title").value(), text("17"));
}

TEST_F(PropertyEngineTest, WriteOnlyPropertiesCannotBeRead)
{
    host::Control control = add();
    // Three kinds of property that have no readable value: WriteOnly is data in the record, Fire
    // is set by message, and Blob is changed through its editor.
    for (const char* name : { "WriteOnly", "Fire", "Blob" }) {
        SCOPED_TRACE(name);
        auto value = host::get_property(control, name);
        EXPECT_EQ(value.error_number(), host::ERR_WRITE_ONLY) << value.error();
    }
}

TEST_F(PropertyEngineTest, TextDataPropertyKeepsOneHostString)
{
    host::Control control = add();
    ASSERT_TRUE(host::set_property(control, "Title", text("first")).ok());
    ASSERT_TRUE(host::set_property(control, "Title", text("second")).ok());
    EXPECT_EQ(host::testing::live_strings().hsz, 1u) << "replacing a text must release the old one";
    EXPECT_EQ(host::get_property(control, "Title").value(), text("second"));
    // The record holds a handle, not the characters. Reading the HSZ straight from offset 10 and
    // dereferencing it shows that the handle left in the record is the live one, not the one
    // released when "first" was replaced.
    HSZ stored = record_field<HSZ>(control, 10);
    ASSERT_NE(VBDerefHsz(stored), nullptr);
    EXPECT_STREQ(VBDerefHsz(stored), "second");
}

TEST_F(PropertyEngineTest, MessagePropertiesGoToTheControl)
{
    use_run_form(); // Label is hidden from the property window
    host::Control control = add();
    ASSERT_TRUE(host::set_property(control, "Counter", 7).ok());
    // states() is keyed by HCTL and holds what the control itself stored. Looking there first
    // separates a value that reached the control from one that the host merely remembered.
    EXPECT_EQ(fake::states()[control.hctl()].counter, 7);
    // The control writes 16 bits into the slot; the host reads the type's width, not junk.
    EXPECT_EQ(host::get_property(control, "Counter").value(), Value(7));
    ASSERT_TRUE(host::set_property(control, "Label", text("hello")).ok());
    EXPECT_EQ(fake::states()[control.hctl()].label, "hello");
    EXPECT_EQ(host::get_property(control, "Label").value(), text("hello"));
    // Title keeps one HSZ in the record, but Label is kept by the control as a string of its own.
    // The only handle involved is the temporary one that carries the result, so none may be left
    // after the read.
    EXPECT_EQ(host::testing::live_strings().hsz, 0u) << "the HSZ of a text result must be destroyed";
}

TEST_F(PropertyEngineTest, ControlErrorNumbersReachTheProgram)
{
    use_run_form(); // Failing is hidden from the property window
    host::Control control = add();
    // value is used only when set is true; a get ignores it.
    struct Case {
        const char* name;
        bool set;
        Value value;
        int error;
    };
    const Case cases[] = {
        { "Counter", true, -1, static_cast<int>(fake::ERR_NEGATIVE) },
        { "Failing", true, 1, static_cast<int>(fake::ERR_SET_FAILS) },
        { "Failing", false, 0, static_cast<int>(fake::ERR_GET_FAILS) },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.set ? "set " : "get ") + c.name);
        // The number the control returns must come out unchanged, whether it travels in the status
        // of a set or in the result of a get.
        int number = c.set ? host::set_property(control, c.name, c.value).number : host::get_property(control, c.name).error_number();
        EXPECT_EQ(number, c.error);
    }
    // The first case tried to store -1, so the counter must still read its starting value.
    EXPECT_EQ(host::get_property(control, "Counter").value(), Value(0)) << "a refused value must not be kept";
}

TEST_F(PropertyEngineTest, StandardProperties)
{
    host::Control control = add("Popup");
    ASSERT_TRUE(host::set_property(control, "Left", 1440).ok());
    ASSERT_TRUE(host::set_property(control, "Top", 720).ok());
    ASSERT_TRUE(host::set_property(control, "Tag", text("note")).ok());
    // Written in lower case on purpose: Left was set above, and property names are found whatever
    // their case.
    EXPECT_EQ(host::get_property(control, "left").value(), Value(1440));
    EXPECT_EQ(host::get_property(control, "Top").value(), Value(720));
    EXPECT_EQ(host::get_property(control, "Tag").value(), text("note"));
    EXPECT_EQ(host::get_property(control, "CtlName").value(), text("Popup"));
    // A window handle is given to the program as its 16-bit word, widened to a 32-bit number.
    EXPECT_EQ(host::get_property(control, "hWnd").value(), Value(static_cast<std::int32_t>(win16::window_handle_to_word(control.hwnd()))));
    EXPECT_EQ(host::get_property(control, "Parent").value(), Value(static_cast<std::int32_t>(win16::window_handle_to_word(m_form->hwnd()))));
    // This control is not part of a control array, so it has no index to return, and that is an
    // error and not a 0 or -1.
    EXPECT_EQ(host::get_property(control, "Index").error_number(), host::ERR_NOT_AN_ARRAY);

    // Left and Top move the window: 1440 twips is one inch, 96 pixels on the default screen.
    win16::RECT window {}, form {};
    win16::GetWindowRect(control.hwnd(), &window);
    win16::GetWindowRect(m_form->hwnd(), &form);
    win16::POINT origin { 0, 0 };
    // The control's position counts from the form's client area, while GetWindowRect answers in
    // screen coordinates. Mapping the client origin (0, 0) to the screen keeps the form's caption
    // and borders out of the difference. Top is then 720 twips, half an inch, or 48 pixels.
    win16::ClientToScreen(m_form->hwnd(), &origin);
    EXPECT_EQ(window.left - origin.x, 96);
    EXPECT_EQ(window.top - origin.y, 48);

    ASSERT_TRUE(host::set_property(control, "CtlName", text("Renamed")).ok());
    EXPECT_EQ(control.name(), "Renamed");
    // A name with spaces in it is no valid control name. This is refused as a bad value, since the
    // property itself can be set in design mode.
    EXPECT_EQ(host::set_property(control, "CtlName", text("not a name")).number, host::ERR_BAD_PROPERTY_VALUE);
}

// A design-mode form is edited through the property window; what it does not show is for
// program code, and the host refuses it with the error of a property that cannot be set now.
TEST_F(PropertyEngineTest, HiddenPropertiesCannotBeSetInDesignMode)
{
    struct Case {
        const char* name;
        Value value;
    };
    const Case cases[] = {
        { "Label", text("hello") }, // by message
        { "Fire", 1 }, // set-only, by message: would fire an event
        { "WriteOnly", 300 }, // data
        { "Failing", 1 }, // the host refuses before the control could
    };
    host::Control control = add();
    auto* record = static_cast<std::uint8_t*>(VBDerefControl(control.hctl()));
    std::memset(record, 0x55, fake::RECORD_BYTES);
    // Cleared after the control is added, so that a changed form at the end could only come from
    // one of the refused assignments.
    m_form->set_changed(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        host::Status status = host::set_property(control, c.name, c.value);
        EXPECT_EQ(status.number, host::ERR_READ_ONLY) << status.message;
        EXPECT_NE(status.message.find("design time"), std::string::npos) << status.message;
        for (std::size_t i = 0; i < fake::RECORD_BYTES; ++i)
            ASSERT_EQ(record[i], 0x55) << "byte " << i << " changed";
    }
    // The record check does not cover properties handled by message. The control's own state and
    // the form's event list show that neither Label nor Fire got through to the control.
    EXPECT_EQ(fake::states()[control.hctl()].label, "");
    EXPECT_TRUE(m_form->events().empty());
    EXPECT_FALSE(m_form->changed());
    EXPECT_TRUE(host::get_property(control, "Label").ok()) << "reading stays allowed";
    EXPECT_TRUE(host::set_property(control, "Short", 1).ok()) << "a shown property is set as before";
}

TEST_F(PropertyEngineTest, NamesAndIndexCannotChangeAtRunTime)
{
    // A separate form in run mode is needed, because CtlName and Index can both be assigned on a
    // design form, as the control array test does.
    host::Form& running = m_host->new_form("Form2", host::Mode::run);
    auto made = running.add_control("Fake");
    ASSERT_TRUE(made.ok());
    EXPECT_EQ(host::set_property(made.value(), "CtlName", text("Other")).number, host::ERR_READ_ONLY);
    EXPECT_EQ(host::set_property(made.value(), "Index", 1).number, host::ERR_READ_ONLY);
}

TEST_F(PropertyEngineTest, ControlArraysShareANameWithDistinctIndexes)
{
    host::Control first = add("Item");
    ASSERT_TRUE(host::set_property(first, "Index", 0).ok());
    auto second = m_form->add_control("Fake");
    ASSERT_TRUE(second.ok());
    // The index is set before the name, so that the pair of name and index is already distinct
    // when the second control takes the name Item. The two then stand as Item(0) and Item(1).
    ASSERT_TRUE(host::set_property(second.value(), "Index", 1).ok());
    ASSERT_TRUE(host::set_property(second.value(), "CtlName", text("Item")).ok());
    // Uniqueness is checked on the pair, so index 0 is refused only because another control named
    // Item has it. The refused assignment leaves the index at 1.
    EXPECT_EQ(host::set_property(second.value(), "Index", 0).number, host::ERR_BAD_PROPERTY_VALUE) << "Item(0) exists";
    EXPECT_EQ(host::get_property(second.value(), "Index").value(), Value(1));
}

TEST_F(PropertyEngineTest, DesignTimeAssignmentsChangeTheFormRunTimeOnesDoNot)
{
    host::Control control = add();
    // Adding the control may itself count as an edit, so the flag is cleared before each step that
    // is checked.
    m_form->set_changed(false);
    ASSERT_TRUE(host::set_property(control, "Short", 1).ok());
    EXPECT_TRUE(m_form->changed());
    m_form->set_changed(false);
    EXPECT_FALSE(host::set_property(control, "Short", 99999).ok());
    EXPECT_FALSE(m_form->changed()) << "a refused assignment is no edit";

    host::Form& running = m_host->new_form("Form2", host::Mode::run);
    auto made = running.add_control("Fake");
    ASSERT_TRUE(made.ok());
    ASSERT_TRUE(host::set_property(made.value(), "Short", 1).ok());
    EXPECT_FALSE(running.changed());
    // A plain assignment at run time leaves the flag alone, but an explicit call from a control
    // sets it in either mode.
    VBDirtyForm(made->hctl());
    EXPECT_TRUE(running.changed()) << "VBDirtyForm marks the form changed";
}

TEST_F(PropertyEngineTest, DefaultProcessingServesDataAndStandardProperties)
{
    host::Control control = add("Popup");
    ASSERT_TRUE(host::set_property(control, "Long", -5).ok());
    std::uint8_t slot[8];
    // The slot is larger than the four-byte property and filled with a marker, so a write that is
    // too wide shows in slot[4].
    std::memset(slot, 0xCC, sizeof slot);
    // The default procedure is called directly, the way a control passes on messages it does not
    // handle itself. For a get, LPARAM is the address that receives the value; the answer is 0 for
    // success or else an error number.
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_GETPROPERTY, fake::P_LONG, reinterpret_cast<win16::LPARAM>(slot)), 0);
    std::int32_t got;
    std::memcpy(&got, slot, sizeof got);
    EXPECT_EQ(got, -5);
    EXPECT_EQ(slot[4], 0xCC) << "wrote past the property's width";

    HSZ name = 0;
    // Property 0 is the control's name. A text comes back as an HSZ written into the slot, and the
    // caller owns it, hence the VBDestroyHsz below.
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_GETPROPERTY, 0, reinterpret_cast<win16::LPARAM>(&name)), 0);
    ASSERT_NE(VBDerefHsz(name), nullptr);
    EXPECT_STREQ(VBDerefHsz(name), "Popup");
    VBDestroyHsz(name);

    // For a set of a number, LPARAM is the value itself. The default procedure checks the range as
    // well, so 5 is refused for Choice even without set_property in front of it.
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_SETPROPERTY, fake::P_CHOICE, 5), ERR_INVALID_PROPERTY_VALUE);
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_SETPROPERTY, fake::P_CHOICE, 1), 0);
    EXPECT_EQ(host::get_property(control, "Choice").value(), Value(1));
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_GETPROPERTY, fake::P_WRITEONLY, reinterpret_cast<win16::LPARAM>(slot)), host::ERR_WRITE_ONLY);
    // 200 lies beyond the model's property list, and the index must be refused before the list is
    // read with it.
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_GETPROPERTY, 200, reinterpret_cast<win16::LPARAM>(slot)), host::ERR_PROPERTY_NOT_FOUND);
    EXPECT_EQ(VBDefControlProc(control.hctl(), control.hwnd(), VBM_QUERYPROPEDITOR, fake::P_SHORT, 0), -1) << "no editor by default";
}

} // namespace
} // namespace host_test
