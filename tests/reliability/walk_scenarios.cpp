// The fault walk's scenarios and their expectations.
#include "tests/reliability/walk_scenarios.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <unistd.h>

#include "platform/sim/dialog_inspect.h"
#include "platform/sim/menu_inspect.h"
#include "tests/reliability/world.h"
#include "tests/support/sample_menus.h"

namespace reliability {

namespace {

using support::FILE_MENU;

// Each entry depends on its index alone, so entries(2) is a prefix of entries(5); the resize check
// builds its expected list on that. For n = 5 the first fields run 0, 1, 0, 0, 1. From index 8 on
// the captions and names repeat, so a longer list holds duplicate names. n = 0 gives an empty
// vector, for which the world creates the control without giving it a list.
std::vector<Entry> entries(int n)
{
    static const char* captions[] = { "One", "Two", "Three", "Four", "Five", "Six", "Seven", "Eight" };
    static const char* names[] = { "mnu1", "mnu2", "mnu3", "mnu4", "mnu5", "mnu6", "mnu7", "mnu8" };
    std::vector<Entry> list;
    for (int i = 0; i < n; ++i)
        list.push_back({ static_cast<std::int16_t>(i % 3 == 1 ? 1 : 0), captions[i % 8], names[i % 8] });
    return list;
}

// The list and the record of a control, and the form's changed flag, as they were.
struct Before {
    ListSnapshot list;
    // A copy by value, since the step may change the control's own record in place.
    tarvik::ControlData record {};
    bool form_changed = false;
};

// Call this last in a scenario's preparation: whatever is set afterwards would show up as a change
// made by the step. A control without a record leaves the zeroed default here.
Before before_of(World& world, host::Control control)
{
    Before before;
    before.list = list_of(control);
    if (const tarvik::ControlData* record = record_of(control))
        before.record = *record;
    before.form_changed = world.form().changed();
    return before;
}

// Checks three things that must hold together: the list has the same handle and bytes, the record
// has the same bytes, and the form's changed flag has its old value. The ASSERT on the record
// leaves only this function, so a caller goes on with its own checks.
void expect_unchanged(World& world, host::Control control, const Before& before, const char* what)
{
    EXPECT_TRUE(list_of(control).same_as(before.list)) << what << ": expected the old list, byte for byte, in the same block";
    const tarvik::ControlData* record = record_of(control);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ(std::memcmp(record, &before.record, sizeof before.record), 0) << what << ": expected the record unchanged";
    EXPECT_EQ(world.form().changed(), before.form_changed) << what << ": expected the form's changed flag unchanged";
}

// State shared by a scenario's steps.
struct Run {
    // Held by pointer so that each preparation can build a fresh world and the cleanup can destroy
    // it; null between runs.
    std::unique_ptr<World> world;
    host::Control control;
    Before before;
    host::Status status;
    // Filled in only by the two scenarios that show a menu; the others leave it at its default and
    // do not compare it.
    Live live_before_step;
};

// Wraps three functions over a Run into a scenario of closures without a Run argument, and adds
// the cleanup itself. The closures are given by position, so their order has to match the members
// of WalkScenario.
WalkScenario with_run(std::string name, std::function<void(Run&)> prepare, std::function<void(Run&)> step,
    std::function<void(Run&, const Fault&)> check)
{
    // Shared ownership keeps the state alive after this function returns. Copies of the scenario,
    // such as those made when all_scenarios fills its vector, go on using the same Run.
    auto run = std::make_shared<Run>();
    return WalkScenario {
        std::move(name),
        [run, prepare] { prepare(*run); },
        [run, step] { step(*run); },
        [run, check](const Fault& fault) { check(*run, fault); },
        [run] {
            // The world is torn down first, while the other fields still hold their values. The
            // assignment then clears the rest, so the next preparation starts without an old
            // control, status or snapshot.
            run->world.reset();
            *run = Run {};
        },
    };
}

} // namespace

// Sets MenuItems from one count to another with MenuIndex on the last entry. For 5 -> 2 the index
// is 4 before the step and must still be 4 afterwards, although only two entries remain; the block
// must then hold 3 records.
WalkScenario resize_scenario(int from, int to)
{
    return with_run(
        "MenuItems " + std::to_string(from) + " -> " + std::to_string(to),
        [from](Run& run) {
            run.world = std::make_unique<World>(host::Environment::runtime);
            run.control = run.world->add_form_with_control(host::Mode::run, entries(from));
            if (from > 0) { // an empty list has no index to set
                ASSERT_TRUE(host::set_property(run.control, "MenuIndex", std::int32_t { from - 1 }).ok());
            }
            // Taken after MenuIndex is set, so the index is part of the record compared later.
            run.before = before_of(*run.world, run.control);
        },
        [to](Run& run) { run.status = host::set_property(run.control, "MenuItems", std::int32_t { to }); },
        [from, to](Run& run, const Fault& fault) {
            // Success is expected under a fault too: a resize that could not be done shows in the
            // list, not in the status.
            EXPECT_TRUE(run.status.ok()) << "expected MenuItems to answer 0, got " << run.status.number << " " << run.status.message;
            const ListSnapshot after = list_of(run.control);
            const bool unchanged = after.same_as(run.before.list);
            // This case comes before the more lenient one below, because a heap fault must leave
            // the record and the changed flag alone as well as the list.
            if (fault.armed && fault.kind == FaultKind::heap) {
                expect_unchanged(*run.world, run.control, run.before, "a resize without memory");
                return;
            }
            // Without a fault an unchanged list is no excuse, so a clean run goes on to the full
            // comparison.
            if (fault.armed && unchanged)
                return; // a fault elsewhere may keep the list as it was, never half-made
            // The resized list: the first min(from, to) entries kept, the rest empty records.
            if (to == 0) {
                EXPECT_EQ(after.handle, 0u) << "expected MenuItems = 0 to remove the list";
                return;
            }
            // Only entries present both before and after can survive: 5 for 5 -> 8, 2 for 5 -> 2,
            // none for 0 -> 3. The resize below then sets the length to one more than the new
            // count, 9 records for 5 -> 8, and any records it adds are value-initialised.
            std::vector<tarvik::MenuItem> expected = records_of(entries(std::min(from, to)));
            expected.resize(static_cast<std::size_t>(to) + 1);
            EXPECT_TRUE(same_records(after.records, expected)) << "expected " << to + 1 << " records with the first " << std::min(from, to)
                                                               << " entries kept, got " << after.records.size() << " records";
            EXPECT_EQ(record_of(run.control)->menuIndex, run.before.record.menuIndex) << "MenuIndex is not adjusted";
        });
}

WalkScenario load_scenario()
{
    // A folder of this process's own, removed when the process ends.
    struct Scratch {
        // The process id keeps walks that run at the same time from sharing a folder.
        std::filesystem::path directory = std::filesystem::temp_directory_path() / ("tarvik-walk-" + std::to_string(::getpid()));
        Scratch() { std::filesystem::create_directories(directory); }
        ~Scratch()
        {
            // The overload with an error code reports a failed removal without throwing, which a
            // destructor must not do.
            std::error_code ignored;
            std::filesystem::remove_all(directory, ignored);
        }
    };
    // Created on the first call and kept until the process exits, so the folder outlasts every run
    // of the scenario.
    static const Scratch scratch;
    // Static, so the lambdas below can use it without a capture. It is initialised after the
    // folder it is derived from.
    static const std::string path = (scratch.directory / "menu.frm").string();
    return with_run(
        "load a saved form",
        [](Run& run) {
            {
                // The form is saved in a design session of its own, outside the walked step.
                World design(host::Environment::design);
                host::Control control = design.add_form_with_control(host::Mode::design, FILE_MENU);
                // Gives the check a value other than the list to look for, to tell a load that
                // lost only the list from one that lost everything.
                ASSERT_TRUE(host::set_property(control, "MenuAlignment", std::int32_t { 2 }).ok());
                host::Status saved = design.form().save(path);
                ASSERT_TRUE(saved.ok()) << saved.message;
            }
            // The design world ended with the block above, so its form and control are gone before
            // this one starts and cannot be counted among the live instances in the check.
            run.world = std::make_unique<World>(host::Environment::runtime);
        },
        [](Run& run) {
            auto loaded = run.world->host().load_form(path, host::Mode::run);
            run.status = loaded.ok() ? host::Status::success() : loaded.status();
            if (loaded.ok()) {
                // This world made no form of its own, so form() would have nothing to return until
                // the loaded one is handed over.
                run.world->set_form(loaded.value());
                if (auto control = loaded.value()->control("Tarvik1"))
                    run.control = *control;
            }
        },
        [](Run& run, const Fault& fault) {
            // Two outcomes are allowed under a fault: a load that fails and leaves nothing, or one
            // that succeeds, possibly without the list. A clean run may only succeed.
            if (!run.status.ok()) {
                EXPECT_TRUE(fault.armed) << "the clean load failed: " << run.status.message;
                EXPECT_EQ(run.status.number, host::ERR_LOAD) << run.status.message;
                EXPECT_TRUE(run.world->host().forms().empty()) << "a failed load leaves no form";
                EXPECT_EQ(host::testing::live_instances(), 0u) << "a failed load leaves no control";
                return;
            }
            ASSERT_TRUE(run.control.exists()) << "expected Tarvik1 on the loaded form";
            const tarvik::ControlData* record = record_of(run.control);
            EXPECT_EQ(record->menuAlignment, 2) << "expected the other properties loaded";
            // The message is evaluated only when the expectation fails, so front() is not called
            // on an empty list of warnings.
            EXPECT_TRUE(run.world->form().load_warnings().empty()) << run.world->form().load_warnings().front();
            const ListSnapshot list = list_of(run.control);
            // A heap fault that did not fail the load must have cost the control its list: no
            // handle at all, rather than a partly filled block.
            if (fault.armed && fault.kind == FaultKind::heap) {
                EXPECT_EQ(list.handle, 0u) << "expected a load without memory to leave the control without the saved list";
                return;
            }
            EXPECT_TRUE(same_records(list.records, records_of(FILE_MENU))) << "expected the saved list, got " << list.records.size() << " records";
        });
}

// Runs the editor with a scripted user. With `valid` true, entry 0 is renamed and OK must store
// the list; otherwise two entries share the name mnuFile and OK must refuse them.
WalkScenario design_ok_scenario(bool valid)
{
    static const std::vector<Entry> duplicate_names { { 0, "&File", "mnuFile" }, { 0, "F&ind", "mnuFile" } };
    // Kept outside Run, so the cleanup does not reset it; the preparation has to clear it before
    // each run.
    auto observed = std::make_shared<bool>(false);
    return with_run(
        valid ? "OK in the design window" : "OK refused in the design window",
        [valid, observed](Run& run) {
            run.world = std::make_unique<World>(host::Environment::design);
            run.control = run.world->add_form_with_control(host::Mode::design, valid ? FILE_MENU : duplicate_names);
            run.before = before_of(*run.world, run.control);
            *observed = false;
            // The caption field has the focus with its text selected: typing replaces entry 0's
            // caption. The observation runs only if the dialog is still open after OK.
            sim::Observe after_ok { "after OK", [observed] { *observed = true; } };
            // The final Cancel is for a dialog that OK did not close. In the refused case the
            // message box is answered before the observation, since it comes up in response to OK.
            if (valid)
                queue({ sim::TypeText { "Renamed" }, sim::ClickControl { "OK" }, after_ok, sim::ClickControl { "Cancel" } });
            else
                queue({ sim::ClickControl { "OK" }, sim::AnswerMessageBox { 1 }, after_ok, sim::ClickControl { "Cancel" } });
        },
        [](Run& run) { run.status = host::open_editor(run.control, "Menu"); },
        [valid, observed](Run& run, const Fault& fault) {
            EXPECT_TRUE(run.status.ok()) << "expected the editor request to succeed, got " << run.status.message;
            const ListSnapshot after = list_of(run.control);
            // A refused menu must change nothing under any fault. The box and the open dialog are
            // demanded only of a clean run, as a fault may keep either from appearing.
            if (!valid) {
                expect_unchanged(*run.world, run.control, run.before, "a refused menu");
                if (!fault.armed) {
                    ASSERT_EQ(sim::message_boxes().size(), 1u) << "expected one message box";
                    EXPECT_EQ(sim::message_boxes()[0].text, "All menu items must have unique names");
                    EXPECT_TRUE(*observed) << "expected the dialog to stay open after the refusal";
                }
                return;
            }
            std::vector<tarvik::MenuItem> edited = records_of(FILE_MENU);
            // This writes 8 bytes, the text and its terminating zero. The rest of the caption
            // field keeps its bytes, and same_records compares those too.
            std::strcpy(edited[0].caption, "Renamed");
            const bool stored = same_records(after.records, edited);
            // Any difference from the old list counts as a store, which must then be complete: the
            // exact edited records, the form marked changed and the dialog closed. Only a faulted
            // run with the old list intact gets past this.
            if (!fault.armed || !after.same_as(run.before.list)) {
                EXPECT_TRUE(stored) << "expected the edited list stored, got " << after.records.size() << " records";
                EXPECT_TRUE(run.world->form().changed()) << "expected the form marked changed";
                EXPECT_FALSE(*observed) << "expected OK to close the dialog";
                return;
            }
            expect_unchanged(*run.world, run.control, run.before, "an OK that failed");
            // Other kinds of fault are not held to this; for them only the unchanged state is
            // required.
            if (fault.kind == FaultKind::heap) {
                EXPECT_TRUE(*observed) << "expected the dialog to stay open when the list cannot be built";
            }
        });
}

WalkScenario show_scenario()
{
    return with_run(
        "Action and Click",
        [](Run& run) {
            run.world = std::make_unique<World>(host::Environment::runtime);
            run.control = run.world->add_form_with_control(host::Mode::run, FILE_MENU);
            // The position is set before the snapshot, so the record comparison also shows that
            // the menu's display leaves it alone.
            ASSERT_TRUE(host::set_property(run.control, "MenuX", std::int32_t { 1200 }).ok());
            ASSERT_TRUE(host::set_property(run.control, "MenuY", std::int32_t { 900 }).ok());
            run.before = before_of(*run.world, run.control);
            queue({ sim::PickPath { { "File", "Open" } } });
            // Counted last, so that the world, the control and its list are already included and
            // only what the step leaves behind makes a difference.
            run.live_before_step = live();
        },
        [](Run& run) { run.status = host::set_property(run.control, "Action", std::int32_t { 1 }); },
        [](Run& run, const Fault& fault) {
            EXPECT_TRUE(run.status.ok()) << "expected Action to answer 0, got " << run.status.message;
            expect_unchanged(*run.world, run.control, run.before, "showing the menu");
            const Live after = live();
            EXPECT_EQ(after, run.live_before_step) << "expected the showing to leave nothing behind: " << describe(run.live_before_step) << ", got "
                                                   << describe(after);
            const auto& events = run.world->form().events();
            const bool shown = !sim::track_history().empty();
            // A fault may suppress the Click but not distort it: if any event was raised, there
            // must be exactly one, with the same parameters as in a clean run. The checks below
            // therefore deal only with faulted runs without a Click.
            if (!fault.armed || (!events.empty())) {
                ASSERT_EQ(events.size(), 1u) << "expected one Click";
                EXPECT_EQ(events[0].params, (std::vector<host::Value> { std::int32_t { 1 }, std::string("mnuOpen") }));
                return;
            }
            if (fault.kind == FaultKind::menu || fault.kind == FaultKind::window) {
                EXPECT_FALSE(shown) << "expected a menu that cannot be made, or its owner, to show nothing";
            }
            if (fault.kind == FaultKind::string) {
                EXPECT_TRUE(shown) << "expected the menu shown; only the Click's string failed";
            }
        });
}

// The control is made from no entries, so it has no list handle, and the comparison with the
// snapshot also proves that showing the menu does not create one.
WalkScenario show_empty_scenario()
{
    return with_run(
        "Action without a list",
        [](Run& run) {
            run.world = std::make_unique<World>(host::Environment::runtime);
            run.control = run.world->add_form_with_control(host::Mode::run, {});
            run.before = before_of(*run.world, run.control);
            queue({ sim::Dismiss {} });
            run.live_before_step = live();
        },
        [](Run& run) { run.status = host::set_property(run.control, "Action", std::int32_t { 1 }); },
        [](Run& run, const Fault& fault) {
            EXPECT_TRUE(run.status.ok()) << "expected Action to answer 0, got " << run.status.message;
            expect_unchanged(*run.world, run.control, run.before, "showing an empty menu");
            EXPECT_EQ(live(), run.live_before_step) << "expected the showing to leave nothing behind";
            EXPECT_TRUE(run.world->form().events().empty()) << "an empty menu raises nothing";
            const bool shown = !sim::track_history().empty();
            // Only menu and window faults must suppress the display, and only a clean run must
            // produce it; other faults may go either way.
            if (!fault.armed) {
                EXPECT_TRUE(shown) << "expected the empty menu shown";
            } else if (fault.kind == FaultKind::menu || fault.kind == FaultKind::window) {
                EXPECT_FALSE(shown) << "expected a menu that cannot be made, or its owner, to show nothing";
            }
        });
}

WalkScenario module_load_scenario()
{
    // The world is built without the module so that loading it falls within the step, where the
    // faults apply.
    return with_run(
        "load the module",
        [](Run& run) { run.world = std::make_unique<World>(host::Environment::runtime, /*load_module=*/false); },
        [](Run& run) { run.status = run.world->host().load_module(TARVIK_MODULE_PATH); },
        [](Run& run, const Fault& fault) {
            const auto classes = run.world->host().class_names();
            const bool registered = std::find(classes.begin(), classes.end(), "Tarvik") != classes.end();
            if (!run.status.ok()) {
                EXPECT_TRUE(fault.armed) << "the clean load failed: " << run.status.message;
                EXPECT_EQ(run.status.number, host::ERR_LOAD) << run.status.message;
                EXPECT_FALSE(registered) << "expected a module that failed to start to register nothing";
                return;
            }
            // Also reached when a fault was armed but the load succeeded; such a module must work
            // just as after a clean load.
            ASSERT_TRUE(registered);
            // A control of the module works.
            host::Control control = run.world->add_form_with_control(host::Mode::run, {});
            EXPECT_TRUE(host::set_property(control, "MenuItems", std::int32_t { 2 }).ok());
            EXPECT_EQ(list_of(control).records.size(), 3u) << "expected MenuItems = 2 to make a block of two entries and the terminator";
        });
}

WalkScenario read_texts_scenario()
{
    // Run has room for one status only, so the three results of the step are kept here and
    // replaced before each run.
    struct Read {
        host::Result<host::Value> caption = host::Status {};
        host::Result<host::Value> current = host::Status {};
        host::Result<std::vector<host::PropertyRow>> rows = host::Status {};
    };
    auto reads = std::make_shared<Read>();
    return with_run(
        "read the texts",
        [reads](Run& run) {
            run.world = std::make_unique<World>(host::Environment::design);
            run.control = run.world->add_form_with_control(host::Mode::design, FILE_MENU);
            run.before = before_of(*run.world, run.control);
            *reads = Read {};
        },
        [reads](Run& run) {
            reads->caption = host::get_property(run.control, "MenuCaption");
            reads->current = host::get_property(run.control, "CurrentMenu");
            reads->rows = host::property_window(run.control);
        },
        [reads](Run& run, const Fault& fault) {
            expect_unchanged(*run.world, run.control, run.before, "reading");
            // A text that cannot be made reads as empty; anything else is the entry's own.
            const auto expect_text = [&](const host::Result<host::Value>& read, const char* text, const char* what) {
                // An ASSERT inside the lambda leaves only the lambda, so a failed first read does
                // not stop the second from being checked.
                ASSERT_TRUE(read.ok()) << what << ": " << read.error();
                const std::string value = std::get<std::string>(read.value());
                if (fault.armed && value.empty())
                    return;
                EXPECT_EQ(value, text) << what;
            };
            expect_text(reads->caption, "&File", "MenuCaption");
            expect_text(reads->current, "mnuFile", "CurrentMenu");
            // The property window may fail as a whole, but only under a fault. If it is produced,
            // a fault may still leave the text of Menu empty; any other text must be the normal
            // one.
            if (!reads->rows.ok()) {
                EXPECT_TRUE(fault.armed) << reads->rows.error();
                return;
            }
            for (const host::PropertyRow& row : reads->rows.value()) {
                if (row.name == "Menu" && !(fault.armed && row.text.empty())) {
                    EXPECT_EQ(row.text, "Defined");
                }
            }
        });
}

std::vector<WalkScenario> all_scenarios()
{
    // The resizes cover growing, shrinking, starting without a list, a large list and removal.
    // Each call builds new scenarios with state of their own; only the saved form's folder and
    // path are shared between calls.
    return {
        resize_scenario(5, 8),
        resize_scenario(5, 2),
        resize_scenario(0, 3),
        resize_scenario(5, 667),
        resize_scenario(5, 0),
        load_scenario(),
        design_ok_scenario(true),
        show_scenario(),
        show_empty_scenario(),
        design_ok_scenario(false),
        module_load_scenario(),
        read_texts_scenario(),
    };
}

} // namespace reliability
