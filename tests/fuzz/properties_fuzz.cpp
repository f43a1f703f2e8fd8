// Fuzz target: random sequences of property reads and assignments on three Tarvik controls
// of a running form, through the loaded module and the host's program API.
//
// Input: a sequence of steps, a few bytes each (see next_step). After every step every
// control's list must be sound (a block of whole records ending with an all-zero one, at
// most 667 entries); a read must change nothing; an assignment answered with an error must
// change nothing; an assignment whose block allocation failed must change nothing and be
// answered 0; showing the menu, even when one of its menus, its owner window or its Click's
// string cannot be made, must answer 0; a Click must name the entry it reports; no window,
// menu, GDI object or host string may outlive a step.
// At the end the form closes and nothing may be left behind.
#include <array>
#include <cstring>
#include <string>
#include <vector>

#include "control/control_data.h"
#include "host/testing.h"
#include "platform/sim/input.h"
#include "tests/fuzz/fuzz_check.h"
#include "tests/fuzz/menu_block_check.h"
#include "tests/fuzz/module_host.h"

namespace {

constexpr int CONTROLS = 3;
// Steps per input: longer sequences add little that a mutation of a shorter one does not
// reach, and cost the corpus replay time.
constexpr int MAX_STEPS = 64;

// The properties a step may touch, with how its values are made.
enum class ValueKind { number,
    text };
struct PropertyRow {
    const char* name;
    ValueKind kind;
};
constexpr PropertyRow PROPERTIES[] = {
    { "MenuItems", ValueKind::number },
    { "MenuIndex", ValueKind::number },
    { "CurrentMenu", ValueKind::text },
    { "MenuCaption", ValueKind::text },
    { "MenuName", ValueKind::text },
    { "MenuEnabled", ValueKind::number },
    { "MenuVisible", ValueKind::number },
    { "MenuChecked", ValueKind::number },
    { "MenuIndention", ValueKind::number },
    { "MenuX", ValueKind::number },
    { "MenuY", ValueKind::number },
    { "MenuAlignment", ValueKind::number },
    { "MouseButton", ValueKind::number },
    { "UseClickRegion", ValueKind::number },
    { "MenuHWnd", ValueKind::number },
    { "Menu", ValueKind::number },
};
constexpr int PROPERTY_COUNT = sizeof PROPERTIES / sizeof PROPERTIES[0];

// Numbers near the edges the control and the host check.
constexpr std::int32_t INTERESTING[] = { 0, 1, 2, 3, -1, 5, 49, 50, 666, 667, 668, 32767, -32768, 65535, 70000, -70000 };

class Input {
public:
    Input(const std::uint8_t* data, std::size_t size)
        : m_data(data)
        , m_size(size)
    {
    }
    bool empty() const { return m_position >= m_size; }
    std::uint8_t byte() { return m_position < m_size ? m_data[m_position++] : 0; }
    std::string text(std::size_t length)
    {
        std::string out;
        while (out.size() < length && !empty())
            out += static_cast<char>(byte());
        return out;
    }

private:
    const std::uint8_t* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
};

struct ControlState {
    tarvik::ControlData record {};
    fuzz::ListImage list;
    bool operator==(const ControlState& other) const { return std::memcmp(&record, &other.record, sizeof record) == 0 && list == other.list; }
};
using State = std::array<ControlState, CONTROLS>;

int s_faults_struck = 0;
void count_fault(sim::Resource) { ++s_faults_struck; }

State state_of(const std::vector<host::Control>& controls)
{
    State state;
    for (int i = 0; i < CONTROLS; ++i) {
        const auto* record = support::record_of(controls[static_cast<std::size_t>(i)]);
        FUZZ_CHECK(record != nullptr, "control %d has its record", i);
        std::memcpy(&state[static_cast<std::size_t>(i)].record, record, sizeof *record);
        const std::string where = "control " + std::to_string(i);
        state[static_cast<std::size_t>(i)].list = fuzz::check_list_block(record->menuList, where.c_str());
    }
    return state;
}

host::Value value_for(Input& input, ValueKind kind)
{
    const std::uint8_t choice = input.byte();
    if (kind == ValueKind::text) {
        // Mostly a name of the seed list, so that CurrentMenu finds something; else any text.
        if (choice < 96)
            return std::string("mnu") + std::to_string(choice % 8);
        return input.text(choice % 64);
    }
    if (choice < 128)
        return INTERESTING[choice % (sizeof INTERESTING / sizeof INTERESTING[0])];
    const std::int32_t low = input.byte();
    return static_cast<std::int32_t>(static_cast<std::int16_t>(low | input.byte() << 8));
}

// Queues what the user does with the menu that Action opens: dismiss it, or pick by position.
void queue_user(Input& input)
{
    const std::uint8_t choice = input.byte();
    if (choice % 4 == 0) {
        sim::queue_action(sim::Dismiss {});
        return;
    }
    sim::PickPath path;
    path.path.push_back("#" + std::to_string(choice % 8));
    if (choice % 4 == 2)
        path.path.push_back("#" + std::to_string(input.byte() % 4));
    sim::queue_action(path);
}

void check_clicks(host::Form& form)
{
    for (const host::FiredEvent& event : form.events()) {
        FUZZ_CHECK(event.event == "Click" && event.params.size() == 2, "only Click with two parameters, found %s", event.event.c_str());
        const std::int32_t index = std::get<std::int32_t>(event.params[0]);
        const std::string& name = std::get<std::string>(event.params[1]);
        auto control = form.control(event.control);
        FUZZ_CHECK(control.has_value(), "Click from a control of the form, found %s", event.control.c_str());
        const auto* record = support::record_of(*control);
        const fuzz::ListImage list = fuzz::check_list_block(record->menuList, event.control.c_str());
        FUZZ_CHECK(index >= 0 && index < list.count, "Click %d names an entry of %d", index, list.count);
        const tarvik::MenuItem& entry = list.records[static_cast<std::size_t>(index)];
        FUZZ_CHECK(name == std::string(entry.name, strnlen(entry.name, sizeof entry.name)), "Click %d reports the entry's name '%s', found '%s'",
            index, entry.name, name.c_str());
    }
    form.clear_events();
}

// One step: [control and kind] [property] [value or user action].
void next_step(Input& input, host::Form& form, const std::vector<host::Control>& controls)
{
    const std::uint8_t head = input.byte();
    const host::Control control = controls[head % CONTROLS];
    const int kind = (head / CONTROLS) % 8;
    const PropertyRow& property = PROPERTIES[input.byte() % PROPERTY_COUNT];
    const State before = state_of(controls);
    const sim::Accounting made_before = sim::accounting();
    struct WindowSystem {
        const sim::Accounting& before;
        ~WindowSystem()
        {
            // Whatever a step does, it leaves no window, menu, GDI object or DC behind.
            sim::Accounting now = sim::accounting();
            now.heap_blocks = before.heap_blocks;
            FUZZ_CHECK(now == before, "a step leaves %s, found %s", sim::describe(before).c_str(), sim::describe(now).c_str());
        }
    } window_system { made_before };

    if (kind == 0 || kind == 1) { // a read
        auto value = host::get_property(control, property.name);
        FUZZ_CHECK(state_of(controls) == before, "reading %s changes nothing", property.name);
        if (value.ok() && std::strcmp(property.name, "MenuItems") == 0) {
            const int count = before[head % CONTROLS].list.count;
            FUZZ_CHECK(value.value() == host::Value(count), "MenuItems reads %d, found %s", count, host::describe(value.value()).c_str());
        }
        return;
    }
    if (kind == 2 || kind == 4) { // Action, with the user's answer queued
        queue_user(input);
        // kind 4: one of the first few menus, windows or strings the showing makes cannot be had.
        const std::uint8_t fault = kind == 4 ? input.byte() : 0;
        const int n = 1 + fault % 3;
        switch ((fault / 3) % 3) {
        case 0: sim::fail_nth(sim::Resource::menu, kind == 4 ? n : 0); break;
        case 1: sim::fail_nth(sim::Resource::window, kind == 4 ? n : 0); break;
        default: host::testing::fail_nth_string(kind == 4 ? n : 0); break;
        }
        host::Status status = host::set_property(control, "Action", std::int32_t { 1 });
        sim::fail_nth(sim::Resource::menu, 0);
        sim::fail_nth(sim::Resource::window, 0);
        host::testing::fail_nth_string(0);
        FUZZ_CHECK(status.ok(), "Action answers 0, found %d %s", status.number, status.message.c_str());
        sim::clear_actions();
        sim::clear_failures();
        check_clicks(form);
        FUZZ_CHECK(state_of(controls) == before, "showing the menu changes no list and no record");
        return;
    }
    const host::Value value = value_for(input, property.kind);
    const bool faulted = kind == 3; // the next heap block cannot be had
    s_faults_struck = 0;
    if (faulted)
        sim::fail_nth(sim::Resource::heap, 1);
    host::Status status = host::set_property(control, property.name, value);
    sim::fail_nth(sim::Resource::heap, 0);
    const State after = state_of(controls);
    if (!status.ok())
        FUZZ_CHECK(after == before, "%s = %s, refused with %d, changes nothing", property.name, host::describe(value).c_str(), status.number);
    if (s_faults_struck > 0) {
        FUZZ_CHECK(status.ok(), "%s = %s without memory answers 0, found %d", property.name, host::describe(value).c_str(), status.number);
        FUZZ_CHECK(after == before, "%s = %s without memory changes nothing", property.name, host::describe(value).c_str());
    }
}

// An assignment of the starting state, which must succeed.
void seed(host::Control control, const char* name, const host::Value& value)
{
    host::Status status = host::set_property(control, name, value);
    FUZZ_CHECK(status.ok(), "seeding %s = %s: %s", name, host::describe(value).c_str(), status.message.c_str());
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    fuzz::ModuleHost& fixture = fuzz::ModuleHost::get();
    sim::set_fault_hook(count_fault);
    host::Form& form = fixture.host().new_form("Fuzz", host::Mode::run);
    std::vector<host::Control> controls;
    for (int i = 0; i < CONTROLS; ++i) {
        auto added = form.add_control("Tarvik");
        FUZZ_CHECK(added.ok(), "a Tarvik control is added: %s", added.error().c_str());
        controls.push_back(added.value());
    }
    // The first control starts with a named entry in a list of five; the steps can reach and
    // fill the four blank ones.
    const host::Control seeded = controls[0];
    seed(seeded, "MenuItems", std::int32_t { 5 });
    seed(seeded, "MenuCaption", std::string("Entry 0"));
    seed(seeded, "MenuName", std::string("mnu0"));
    seed(seeded, "MenuEnabled", std::int32_t { 1 });
    seed(seeded, "MenuVisible", std::int32_t { 1 });
    seed(seeded, "MenuIndex", std::int32_t { 0 });

    Input input(data, size);
    for (int steps = 0; !input.empty() && steps < MAX_STEPS; ++steps) {
        next_step(input, form, controls);
        const host::testing::LiveStrings strings = host::testing::live_strings();
        FUZZ_CHECK(strings == host::testing::LiveStrings {}, "no host string outlives a step, found %zu HSZ and %zu HLSTR", strings.hsz, strings.hlstr);
    }
    fixture.host().close_form(form);
    sim::set_fault_hook(nullptr);
    fixture.check_nothing_left("a sequence of property steps");
    return 0;
}
