// The record a load keeps of a control of the usual shape (its standard numbers and Tag, one
// value saved by message, then data numbers), taken the short way while the control wrote what
// the control before it wrote: whatever the control does in its save call, the record holds
// what a save writes for it, value for value.
#include <map>
#include <optional>
#include <span>

#include "host/control_values.h"
#include "host/instance_table.h"
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

using SavedRecordsTest = HostFixture;

constexpr std::uint16_t P_MARK = 7;

// What a control does when it is asked for its Mark.
struct SaveCall {
    std::vector<std::string> writes { std::string(2, '\0') }; // one VBWriteFormFile each
    win16::LONG answer = 0;
    std::optional<std::int32_t> sets_a; // sets its data number A while it saves
    bool ends = false; // ends itself while it saves
    HCTL records = 0; // records that control in records of its own while it saves, as a load it made would
    bool uses_the_last_handle = false; // writes through the handle the control asked before it had
};
std::map<HCTL, SaveCall> s_calls;
HFORMFILE s_last_handle = 0;

void expect_holds_what_a_save_writes(const host::SavedRecords& records, const host::SavedRecords::Range& range, HCTL hctl);

win16::LONG usual_procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    if (msg != VBM_SAVEPROPERTY || wparam != P_MARK)
        return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
    const SaveCall call = s_calls[hctl];
    const auto file = static_cast<HFORMFILE>(win16::LOWORD(static_cast<win16::DWORD>(lparam)));
    if (call.records) {
        host::SavedRecords own;
        const host::SavedRecords::Range range = own.record(call.records, "Form2.frm"), again = own.record(call.records, "Form2.frm");
        expect_holds_what_a_save_writes(own, range, call.records);
        expect_holds_what_a_save_writes(own, again, call.records);
    }
    if (call.uses_the_last_handle && s_last_handle != 0) {
        EXPECT_EQ(VBWriteFormFile(s_last_handle, "x", 1), 52) << "the handle of a call that ended";
    }
    s_last_handle = file;
    for (const std::string& bytes : call.writes)
        EXPECT_EQ(VBWriteFormFile(file, bytes.data(), static_cast<std::uint16_t>(bytes.size())), 0);
    if (call.sets_a) {
        EXPECT_TRUE(host::set_property(host::Control(hctl), "A", *call.sets_a).ok());
    }
    if (call.ends)
        host::destroy_instance(hctl);
    return call.answer;
}

PROPINFO p_mark { "Mark", DT_HLSTR | PF_fSaveMsg, 0, 0, 0, nullptr, 0 };
PROPINFO p_a { "A", DT_SHORT | PF_fGetData | PF_fSetData | PF_fSaveData, 0, 0, 0, nullptr, 0 };
PROPINFO p_b { "B", DT_SHORT | PF_fGetData | PF_fSetData | PF_fSaveData, 2, 0, 0, nullptr, 0 };
const PPROPINFO usual_properties[] = {
    standard_property_entry(PPROPINFO_STD_CTLNAME),
    standard_property_entry(PPROPINFO_STD_HEIGHT),
    standard_property_entry(PPROPINFO_STD_INDEX),
    standard_property_entry(PPROPINFO_STD_LEFT),
    standard_property_entry(PPROPINFO_STD_TAG),
    standard_property_entry(PPROPINFO_STD_TOP),
    standard_property_entry(PPROPINFO_STD_WIDTH),
    &p_mark,
    &p_a,
    &p_b,
    nullptr,
};
const PEVENTINFO no_events[] = { nullptr };
MODEL usual_model { VB_VERSION, MODEL_fInvisAtRun, usual_procedure, 0, 0, 8, 8000, "Usual", "Usual", nullptr, usual_properties, no_events, 0xFF, 0, 0, 0 };

// The record holds what a save writes for the control now, and nothing else.
void expect_holds_what_a_save_writes(const host::SavedRecords& records, const host::SavedRecords::Range& range, HCTL hctl)
{
    auto values = host::saved_values(hctl, "Form1.frm");
    ASSERT_TRUE(values.ok()) << values.error();
    std::uint32_t others = 0;
    for (const host::SavedValue& value : values.value()) {
        EXPECT_TRUE(records.holds(range, value)) << value.entry->name;
        others += value.entry->standard == host::Standard::none || value.entry->standard == host::Standard::tag;
    }
    EXPECT_EQ(range.count, others) << "values that a save does not write";
}

TEST_F(SavedRecordsTest, AControlOfTheUsualShapeIsRecordedAsASaveWritesIt)
{
    ASSERT_TRUE(m_host->register_model(nullptr, &usual_model).ok());
    const SaveCall usual;
    SaveCall longer;
    longer.writes = { std::string("\x02\x00", 2), std::string(24, 'm') };
    struct Case {
        const char* label;
        SaveCall first, second;
        const char* tag = nullptr; // the second's
        bool recorded = true; // else the second's record is empty
        bool records_first = false; // the second records the first while it saves
    };
    auto with = [](SaveCall call, auto change) {
        change(call);
        return call;
    };
    const Case cases[] = {
        { "the same bytes", usual, usual },
        { "the same bytes in other writes", longer, with(longer, [](SaveCall& c) { c.writes = { std::string("\x02", 1), std::string("\x00", 1) + std::string(10, 'm'), std::string(14, 'm') }; }) },
        { "a byte differs", longer, with(longer, [](SaveCall& c) { c.writes[1][23] = 'n'; }) },
        { "a byte differs in a short write", usual, with(usual, [](SaveCall& c) { c.writes = { std::string("\x00\x01", 2) }; }) },
        { "fewer bytes", longer, usual },
        { "more bytes", usual, longer },
        { "nothing, answering -1", usual, with(usual, [](SaveCall& c) { c.writes.clear(); c.answer = -1; }) },
        { "nothing, answering 0", usual, with(usual, [](SaveCall& c) { c.writes.clear(); }) },
        { "nothing, answering -1, after nothing answering 0", with(usual, [](SaveCall& c) { c.writes.clear(); }), with(usual, [](SaveCall& c) { c.writes.clear(); c.answer = -1; }) },
        { "-1 after the same bytes", usual, with(usual, [](SaveCall& c) { c.answer = -1; }) },
        { "its data number changed while it saves", usual, with(usual, [](SaveCall& c) { c.sets_a = 7; }) },
        { "a Tag", usual, usual, "t" },
        { "records of its own made while it saves", usual, usual, nullptr, true, true },
        { "it writes through the handle of the call before", usual, with(usual, [](SaveCall& c) { c.uses_the_last_handle = true; }) },
        { "an error", usual, with(usual, [](SaveCall& c) { c.answer = 380; }), nullptr, false },
        { "it ends itself", usual, with(usual, [](SaveCall& c) { c.ends = true; }), nullptr, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host::Control first = add("", "Usual"), second = add("", "Usual"), third = add("", "Usual");
        s_calls[first.hctl()] = c.first;
        s_calls[second.hctl()] = s_calls[third.hctl()] = c.second;
        if (c.records_first)
            s_calls[second.hctl()].records = s_calls[third.hctl()].records = first.hctl();
        ASSERT_TRUE(host::set_property(second, "Left", 120).ok());
        if (c.tag) {
            ASSERT_TRUE(host::set_property(second, "Tag", host_test::text(c.tag)).ok());
            ASSERT_TRUE(host::set_property(third, "Tag", host_test::text(c.tag)).ok());
        }
        // The three recorded one after another, as a load records its controls.
        struct Live {
            HCTL hctl;
            host::SavedRecords::Range baseline;
        };
        Live live[] = { { first.hctl(), {} }, { second.hctl(), {} }, { third.hctl(), {} } };
        host::SavedRecords records;
        s_last_handle = 0;
        records.record_all(std::span<Live>(live), "Form1.frm");
        EXPECT_EQ(VBWriteFormFile(s_last_handle, "x", 1), 52) << "a handle of the records' session once they are taken";
        expect_holds_what_a_save_writes(records, live[0].baseline, first.hctl());
        if (!c.recorded) {
            for (const Live& empty : { live[1], live[2] }) {
                EXPECT_EQ(empty.baseline.count, 0u);
                EXPECT_FALSE(records.has(empty.baseline, *host::find_instance(first.hctl())->model->find_property("Left")));
            }
            continue;
        }
        expect_holds_what_a_save_writes(records, live[1].baseline, second.hctl());
        expect_holds_what_a_save_writes(records, live[2].baseline, third.hctl());
    }
    s_calls.clear();
}

} // namespace
} // namespace host_test
