// What a load records for a later save to compare with: controls whose values are equal
// keep one record, and a change made inside one of them, which the host never sees, is still
// saved, for that control alone.
#include "host/active_form.h"
#include "host/control_values.h"
#include "host/instance_table.h"
#include "tests/host/form_fixture.h"

namespace host_test {
namespace {

using FormBaselineTest = FormFileFixture;

// Fake1 to Fake3 keep the class's defaults (one record for the three); Fake4 and Fake5 differ
// in a data property and in their blob; Fake7's Tag puts its data numbers one value later in
// its record than Fake8 has them. The lines are spelled as no save writes them.
const std::string form_text = "VERSION 1.00\n"
                              "Begin Form Form1\n"
                              "   Begin Fake Fake1\n"
                              "      Left=10\n"
                              "   End\n"
                              "   Begin Fake Fake2\n"
                              "      Left=20\n"
                              "   End\n"
                              "   Begin Fake Fake3\n"
                              "      Top=30\n"
                              "   End\n"
                              "   Begin Fake Fake4\n"
                              "      Short=5\n"
                              "   End\n"
                              "   Begin Fake Fake5\n"
                              "      Blob=\"Form1.frx\":0000\n"
                              "   End\n"
                              "   Begin Fake Fake6\n"
                              "   End\n"
                              "   Begin Fake Fake7\n"
                              "      Tag=\"t\"\n"
                              "   End\n"
                              "   Begin Fake Fake8\n"
                              "   End\n"
                              "End\n";

// The control of that name.
host::Control control_named(host::Form& form, const std::string& name)
{
    for (host::Control control : form.controls()) {
        if (control.name() == name)
            return control;
    }
    ADD_FAILURE() << "no control " << name;
    return form.controls().at(0);
}

TEST_F(FormBaselineTest, AChangeInsideOneOfControlsWithEqualValuesSavesThatOneAlone)
{
    const std::string frx = blob(counted(2, "ab"));
    struct Case {
        const char* label;
        const char* changed; // the control whose blob changes behind the host, or none
    };
    const Case cases[] = {
        { "nothing changed", nullptr },
        { "the first of three equal", "Fake1" },
        { "the middle of three equal", "Fake2" },
        { "one after a control that differs", "Fake6" },
        { "one after a control with one value more", "Fake8" },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        write(path("Form1.frm"), form_text);
        write(path("Form1.frx"), frx);
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        host::Form& form = *loaded.value();
        ASSERT_TRUE(form.load_warnings().empty()) << form.load_warnings()[0];
        if (c.changed) {
            fake::State& state = fake::states()[control_named(form, c.changed).hctl()];
            state.has_blob = true;
            state.blob = "new";
        }
        ASSERT_TRUE(form.save(path("Form1.frm")).ok());
        const std::string saved = read(path("Form1.frm"));
        if (!c.changed) {
            EXPECT_EQ(saved, form_text);
            EXPECT_EQ(read(path("Form1.frx")), frx);
        } else {
            // One line more, in the changed control's block: its blob, after the one kept.
            const std::string begin = std::string("   Begin Fake ") + c.changed + "\n";
            const std::size_t block = saved.find(begin);
            ASSERT_NE(block, std::string::npos);
            const std::size_t line = saved.find("      Blob ", block);
            ASSERT_NE(line, std::string::npos) << saved;
            std::string without = saved;
            without.erase(line, saved.find('\n', line) + 1 - line);
            EXPECT_EQ(without, form_text) << saved;
            EXPECT_EQ(read(path("Form1.frx")), frx + blob(counted(3, "new")));
        }
        m_host->close_form(form);
    }
}

// Fake4 follows controls of the class's defaults and differs from them in one data number
// alone: its record must hold that number, or setting it to the default is no change.
TEST_F(FormBaselineTest, ADataNumberSetToTheDefaultAfterTheLoadIsSaved)
{
    write(path("Form1.frm"), form_text);
    write(path("Form1.frx"), blob(counted(2, "ab")));
    auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    ASSERT_TRUE(host::set_property(control_named(form, "Fake4"), "Short", 0).ok());
    ASSERT_TRUE(form.save(path("Form1.frm")).ok());
    const std::string saved = read(path("Form1.frm"));
    EXPECT_EQ(saved.find("Short=5"), std::string::npos) << saved;
    m_host->close_form(form);
}

// A control that moves itself while it saves its Mark (saved by message, listed between Left
// and Top): what a save right after the load writes has Left from before the call and Top
// from after it, and the load records the same, so that save finds nothing changed.
constexpr std::uint16_t P_MARK = 2;
constexpr std::int32_t moved_top = 999;

win16::LONG moving_procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    if (msg == VBM_SAVEPROPERTY && wparam == P_MARK) {
        EXPECT_TRUE(host::set_property(host::Control(hctl), "Top", moved_top).ok());
        EXPECT_TRUE(host::set_property(host::Control(hctl), "Left", moved_top).ok());
        const std::int16_t none = 0;
        return VBWriteFormFile(static_cast<HFORMFILE>(win16::LOWORD(static_cast<win16::DWORD>(lparam))), &none, sizeof none);
    }
    return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
}

PROPINFO p_mark { "Mark", DT_HLSTR | PF_fSaveMsg, 0, 0, 0, nullptr, 0 };
const PPROPINFO moving_properties[] = {
    standard_property_entry(PPROPINFO_STD_CTLNAME),
    standard_property_entry(PPROPINFO_STD_LEFT),
    &p_mark,
    standard_property_entry(PPROPINFO_STD_TOP),
    nullptr,
};
const PEVENTINFO no_events[] = { nullptr };
MODEL moving_model { VB_VERSION, MODEL_fInvisAtRun, moving_procedure, 0, 0, 4, 8000, "Moving", "Moving", nullptr, moving_properties, no_events, 0xFF, 0, 0, 0 };

TEST_F(FormBaselineTest, NumbersAreRecordedAsTheyStandAroundTheControlsSaveCall)
{
    ASSERT_TRUE(m_host->register_model(nullptr, &moving_model).ok());
    host::Control control = add("Moving1", "Moving");
    ASSERT_TRUE(host::set_property(control, "Left", 10).ok());
    ASSERT_TRUE(host::set_property(control, "Top", 30).ok());
    const host::Host::ModelEntry& model = *host::find_instance(control.hctl())->model;
    auto number = [&model](const char* name, std::int32_t n) {
        host::SavedValue value;
        value.entry = model.find_property(name);
        value.number = n;
        return value;
    };
    host::SavedRecords records;
    const host::SavedRecords::Range range = records.record(control.hctl(), "Form1.frm");
    EXPECT_TRUE(records.holds(range, number("Left", 10))) << "Left is read before the call";
    EXPECT_TRUE(records.holds(range, number("Top", moved_top))) << "Top is read after the call";
    // A second control of the model, recorded by the steps the first made.
    host::Control second = add("Moving2", "Moving");
    ASSERT_TRUE(host::set_property(second, "Top", 30).ok());
    const host::SavedRecords::Range again = records.record(second.hctl(), "Form1.frm");
    EXPECT_TRUE(records.holds(again, number("Top", moved_top)));
}
// Two controls whose blobs, or data numbers, differ in one byte alone keep a record each:
// whatever the length and wherever the byte.
TEST_F(FormBaselineTest, ValuesThatDifferInOneByteAreNotShared)
{
    host::Control first = add(), second = add();
    const host::Host::ModelEntry& model = *host::find_instance(first.hctl())->model;
    auto blob_value = [&model](const std::string& bytes) {
        host::SavedValue value;
        value.entry = model.find_property("Blob");
        value.kind = host::SavedValue::Kind::bytes;
        value.bytes.assign(bytes.begin(), bytes.end());
        return value;
    };
    for (std::size_t size = 0; size <= 20; ++size) {
        for (std::size_t at = 0; at < size; ++at) {
            SCOPED_TRACE("a blob of " + std::to_string(size) + " bytes, differing at " + std::to_string(at));
            std::string other(size, 'a');
            other[at] = 'b';
            fake::states()[first.hctl()] = { 0, "", true, std::string(size, 'a') };
            fake::states()[second.hctl()] = { 0, "", true, other };
            host::SavedRecords records;
            const host::SavedRecords::Range one = records.record(first.hctl(), "Form1.frm"), two = records.record(second.hctl(), "Form1.frm");
            EXPECT_TRUE(records.holds(one, blob_value(counted(static_cast<std::int16_t>(size), std::string(size, 'a')))));
            EXPECT_TRUE(records.holds(two, blob_value(counted(static_cast<std::int16_t>(size), other))));
            EXPECT_FALSE(records.holds(two, blob_value(counted(static_cast<std::int16_t>(size), std::string(size, 'a')))));
        }
    }
    fake::states()[first.hctl()] = {};
    fake::states()[second.hctl()] = {};
    // Short, Choice, Flag and Long are read from the record's bytes 0 to 10 at once.
    struct Case {
        const char* property;
        std::int32_t value;
    };
    const Case cases[] = { { "Short", 1 }, { "Short", 0x100 }, { "Choice", 2 }, { "Flag", -1 }, { "Long", 1 }, { "Long", 0x1000000 } };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.property) + " " + std::to_string(c.value));
        ASSERT_TRUE(host::set_property(second, c.property, c.value).ok());
        host::SavedRecords records;
        const host::SavedRecords::Range one = records.record(first.hctl(), "Form1.frm"), two = records.record(second.hctl(), "Form1.frm");
        host::SavedValue value;
        value.entry = model.find_property(c.property);
        value.number = c.value;
        EXPECT_TRUE(records.holds(two, value));
        EXPECT_FALSE(records.holds(one, value));
        ASSERT_TRUE(host::set_property(second, c.property, 0).ok());
    }
    // Tags of three characters that differ in the middle one.
    ASSERT_TRUE(host::set_property(first, "Tag", host_test::text("abc")).ok());
    ASSERT_TRUE(host::set_property(second, "Tag", host_test::text("aXc")).ok());
    host::SavedRecords records;
    const host::SavedRecords::Range one = records.record(first.hctl(), "Form1.frm"), two = records.record(second.hctl(), "Form1.frm");
    host::SavedValue tag = host::saved_text(model.find_property("Tag"), "aXc");
    EXPECT_TRUE(records.holds(two, tag));
    EXPECT_FALSE(records.holds(one, tag));
}

// A control that ends itself in its second save call, the first being the load's: the save
// names it, whatever the length of its name.
int s_save_calls = 0;

win16::LONG leaving_procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    if (msg == VBM_SAVEPROPERTY && wparam == P_MARK) {
        if (++s_save_calls == 2)
            host::destroy_instance(hctl);
        return 0;
    }
    return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
}

MODEL leaving_model { VB_VERSION, MODEL_fInvisAtRun, leaving_procedure, 0, 0, 4, 8000, "Leaving", "Leaving", nullptr, moving_properties, no_events, 0xFF, 0, 0, 0 };

TEST_F(FormBaselineTest, AControlThatEndsWhileItIsSavedIsNamed)
{
    ASSERT_TRUE(m_host->register_model(nullptr, &leaving_model).ok());
    for (const std::string& name : { std::string("Leaving1"), std::string(40, 'L') }) { // the longest a name may be
        SCOPED_TRACE(name.size());
        s_save_calls = 0;
        write(path("Form1.frm"), "VERSION 1.00\nBegin Form Form1\n   Begin Leaving " + name + "\n   End\nEnd\n");
        auto loaded = m_host->load_form(path("Form1.frm"), host::Mode::design);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        host::Form& form = *loaded.value();
        host::Status status = form.save(path("Form1.frm"));
        EXPECT_EQ(status.number, host::ERR_SAVE);
        EXPECT_NE(status.message.find("control " + name + " went away while it was saved"), std::string::npos) << status.message;
        m_host->close_form(form);
    }
}

// A control that notes the form the host serves while it is asked to save (its dialogs'
// owner): the load's recording call and a later save, with another form loaded meanwhile.
std::vector<const host::Form*> s_active_in_save;

win16::LONG watching_procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    if (msg == VBM_SAVEPROPERTY && wparam == P_MARK) {
        s_active_in_save.push_back(host::active_form());
        return 0;
    }
    return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
}

MODEL watching_model { VB_VERSION, MODEL_fInvisAtRun, watching_procedure, 0, 0, 4, 8000, "Watching", "Watching", nullptr, moving_properties, no_events, 0xFF, 0, 0, 0 };

TEST_F(FormBaselineTest, AControlIsSavedWithItsOwnFormActive)
{
    ASSERT_TRUE(m_host->register_model(nullptr, &watching_model).ok());
    s_active_in_save.clear();
    host::Form* forms[2] = {};
    for (int i = 0; i < 2; ++i) {
        const std::string file = path("Form" + std::to_string(i + 1) + ".frm");
        write(file, "VERSION 1.00\nBegin Form Form1\n   Begin Watching Watching1\n   End\nEnd\n");
        auto loaded = m_host->load_form(file, host::Mode::design);
        ASSERT_TRUE(loaded.ok()) << loaded.error();
        forms[i] = loaded.value();
    }
    ASSERT_TRUE(forms[0]->save(path("Form1.frm")).ok());
    const std::vector<const host::Form*> expected = { forms[0], forms[1], forms[0] }; // the two loads, then the save
    EXPECT_EQ(s_active_in_save, expected);
    for (host::Form* form : forms)
        m_host->close_form(*form);
}

} // namespace
} // namespace host_test
