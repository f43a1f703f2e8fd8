// The scenario runner.
#include "tools/tarvik/scenario_runner.h"

#include <map>
#include <ostream>
#include <sstream>

#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"
#include "tools/tarvik/action_lines.h"
#include "tools/tarvik/screen_picture.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/value_literal.h"

namespace tarvik_tool {

namespace {

// Plays a parsed scenario line by line against a host, writing a transcript to one stream and
// failures to another. A line's statements run inside a host::ProgramCode scope; after it ends the
// host is pumped, new menus, message boxes and events are printed, and failures of queued user
// actions are collected. The statement handlers share a design form, an optional running form and
// at most one held run-time error, and a false answer from a handler ends the run. Printing and
// expectations keep separate positions in the histories, so printing an event does not use it up
// for an expectation.
struct PendingError {
    int number = 0;
    std::string message;
};

// Keeps references to all it is given, so the session, scenario, options and both streams must
// outlive it. run() does not reset the positions or the held error, so one object serves one run.
class Runner {
public:
    Runner(Session& session, const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err)
        : m_session(session)
        , m_scenario(scenario)
        , m_options(options)
        , m_out(out)
        , m_err(err)
    {
    }

    int run()
    {
        // The first failure ends the run. A held error or a queued action may still be settled by
        // a later line, which is why those two are judged only after the loop.
        for (auto& line : m_scenario.lines) {
            m_line = line.number;
            {
                // Lives for the statements of one line and is destroyed before the pump below,
                // also when a failing statement returns early.
                host::ProgramCode code;
                for (auto& statement : line.statements) {
                    // Echoed before it runs, so a failing statement still appears in the
                    // transcript.
                    m_out << line.number << "> " << statement.source << "\n";
                    if (!run_statement(statement))
                        return 1;
                }
            }
            // The host's loop runs when the line's code returns.
            host::pump();
            // Printed before the failures are checked, so the transcript shows what the line
            // caused even when one of its user actions failed.
            report_new_activity();
            if (!check_failures())
                return 1;
        }
        // An error raised by the last statement has no later statement to trip over it, so it is
        // caught here. m_line goes back to the line that raised it because fail() prints m_line.
        if (m_pending) {
            m_line = m_pending_line;
            fail("run-time error " + std::to_string(m_pending->number) + ": " + m_pending->message);
            return 1;
        }
        if (auto untaken = m_actions.first_untaken()) {
            m_line = untaken->line;
            fail(untaken->text + ": never taken: no menu, dialog or message box was open for it");
            return 1;
        }
        m_out << "scenario passed: " << m_scenario.lines.size() << " lines\n";
        return 0;
    }

private:
    // The running form hides the design form, so property, edit and event statements act on it
    // until the run ends. Null until the first new or load; save and add use m_design directly.
    host::Form* form() { return m_running ? m_running : m_design; }

    // Reports the scenario's failure at the current line. Answers false: the statement
    // failed and the run stops.
    bool fail(const std::string& message)
    {
        m_err << m_scenario.file << ":" << m_line << ": " << message << "\n";
        return false;
    }

    bool check_failures()
    {
        // Only the first failure is reported, even when several came in together. m_line may be
        // moved to an earlier line here, so the caller has to stop on false.
        auto failures = m_actions.new_failures();
        if (!failures.empty()) {
            // Named at the line of the user action that failed, when one was taken.
            if (failures.front().line > 0)
                m_line = failures.front().line;
            return fail(failures.front().text);
        }
        return true;
    }

    // Prints what happened since the last look: menus shown, message boxes, events.
    void report_new_activity()
    {
        // Each history is walked from a remembered position to its end. With 3 tracks and
        // m_tracks_seen at 1, the tracks at index 1 and 2 are printed and the position ends at 3.
        auto& tracks = sim::track_history();
        for (; m_tracks_seen < tracks.size(); ++m_tracks_seen) {
            auto& track = tracks[m_tracks_seen];
            m_out << "  menu shown at " << track.x << "," << track.y << " (" << in_user_words(track.outcome) << ")\n";
            for (auto& row : lines_of(track.rendering))
                m_out << trim_right("  " + row) << "\n";
        }
        auto& boxes = sim::message_boxes();
        for (; m_boxes_reported < boxes.size(); ++m_boxes_reported)
            m_out << "  message box \"" << boxes[m_boxes_reported].caption << "\": " << boxes[m_boxes_reported].text << "\n";
        if (host::Form* current = form()) {
            auto& events = current->events();
            // A form not met before starts at 0, because operator[] inserts a zero. The reference
            // moves the stored count itself, so the next line continues after the events printed
            // here.
            std::size_t& seen = m_events_reported[current];
            for (; seen < events.size(); ++seen) {
                auto& event = events[seen];
                m_out << "  event " << event.control << "." << event.event << "(";
                for (std::size_t i = 0; i < event.params.size(); ++i)
                    m_out << (i ? ", " : "") << literal(event.params[i]);
                m_out << ")\n";
            }
        }
    }

    std::optional<host::Control> control(const std::string& name)
    {
        // Both failures are reported here, so callers only return false on an empty answer and
        // must not report again.
        if (!form()) {
            fail("no form: start with new or load");
            return std::nullopt;
        }
        auto found = form()->control(name);
        if (!found)
            fail("the form has no control named " + name);
        return found;
    }

    std::filesystem::path resolve(const std::filesystem::path& directory, const std::string& path)
    {
        std::filesystem::path p(path);
        return p.is_absolute() ? p : directory / p;
    }

    // A run-time error of the program's code does not stop the statement: it is held until
    // an "expect error" statement takes it (any other statement then fails).
    void hold_error(const host::Status& status)
    {
        if (status)
            return;
        // Cannot overwrite an earlier error: run_statement refuses everything but expect_error
        // while one is held, and expect_error clears it.
        m_pending = PendingError { status.number, status.message };
        m_pending_line = m_line;
        m_out << "  error " << status.number << ": " << status.message << "\n";
    }

    bool run_statement(const Statement& statement)
    {
        // This also stops statements that would only queue an action, so an unexpected error
        // surfaces at the very next statement. The message gives both lines: the current one as
        // prefix, the raising one in the text.
        if (m_pending && statement.kind != StatementKind::expect_error)
            return fail("run-time error " + std::to_string(m_pending->number) + " of line " + std::to_string(m_pending_line) + ": " + m_pending->message);
        switch (statement.kind) {
        case StatementKind::new_form: return new_form();
        case StatementKind::load: return load(statement);
        case StatementKind::save: return save(statement);
        case StatementKind::add: return add(statement);
        case StatementKind::design: return design();
        case StatementKind::run: return run_mode();
        case StatementKind::set_property: return set(statement);
        case StatementKind::print: return print(statement);
        case StatementKind::expect_property: return expect_property(statement);
        case StatementKind::expect_error: return expect_error(statement);
        // True means queued, not done. A failure of the action comes out later through
        // check_failures(), and an action nobody takes is reported at the end of run().
        case StatementKind::user: m_actions.queue(*statement.action, m_line, statement.source); return true;
        case StatementKind::edit: return edit(statement);
        case StatementKind::expect_click: return expect_click(statement);
        case StatementKind::expect_no_click: return expect_no_click();
        case StatementKind::expect_message: return expect_message(statement);
        case StatementKind::expect_menu: return expect_menu(statement);
        case StatementKind::png: return picture(statement);
        }
        return fail("unknown statement");
    }

    void leave_run()
    {
        // Does nothing when no program runs, so new_form() and load() can call it unconditionally.
        // Clearing m_running makes form() fall back to the design form.
        if (m_running) {
            m_session.host->end_run(*m_running);
            m_running = nullptr;
        }
    }

    bool new_form()
    {
        leave_run();
        if (m_design)
            m_session.host->close_form(*m_design);
        // The run has been ended and the old design form closed by now, in that order. m_design is
        // a plain pointer that is given up through close_form, never deleted here.
        m_design = &m_session.host->new_form("Form1", host::Mode::design);
        return true;
    }

    bool load(const Statement& statement)
    {
        leave_run();
        // A file the scenario saved itself is found in the save folder first.
        auto path = resolve(m_options.save_directory, statement.path);
        // The error_code overload keeps exists() from throwing; a lookup that fails counts as not
        // found and leads to the load folder. An absolute path comes out the same from both
        // folders.
        std::error_code missing;
        if (!std::filesystem::exists(path, missing))
            path = resolve(m_options.load_directory, statement.path);
        // The new form is loaded before the old one is closed, so m_design still points to an open
        // form when loading fails.
        auto loaded = m_session.host->load_form(path.string(), host::Mode::design);
        if (!loaded)
            return fail(loaded.error());
        if (m_design)
            m_session.host->close_form(*m_design);
        m_design = loaded.value();
        // Warnings go to the error stream in the same file and line form as failures, but do not
        // fail the statement.
        for (auto& warning : m_design->load_warnings())
            m_err << m_scenario.file << ":" << m_line << ": warning: " << warning << "\n";
        return true;
    }

    bool save(const Statement& statement)
    {
        if (!m_design)
            return fail("no form to save: start with new or load");
        // Without a path the form goes back to the file it came from, untouched by the save
        // folder. The design form is what gets written, even while the program runs.
        std::string path = statement.path.empty() ? m_design->path() : resolve(m_options.save_directory, statement.path).string();
        if (path.empty())
            return fail("save needs a file name: the form was never saved");
        auto status = m_design->save(path);
        if (!status)
            return fail(status.message);
        return true;
    }

    bool add(const Statement& statement)
    {
        if (!m_design || m_running)
            return fail("add needs the design-time form (new or load, and not running)");
        auto added = m_design->add_control(statement.class_name, statement.name);
        if (!added)
            return fail(added.error());
        return true;
    }

    bool design()
    {
        if (!m_running)
            return fail("design: the program is not running");
        leave_run();
        return true;
    }

    bool run_mode()
    {
        if (!m_design)
            return fail("run needs a form: start with new or load");
        if (m_running)
            return fail("run: the program is running already");
        // The host answers with a form to run while m_design keeps the design form, so ending the
        // run needs no reload.
        auto running = m_session.host->run(*m_design);
        if (!running)
            return fail(running.error());
        m_running = running.value();
        return true;
    }

    bool set(const Statement& statement)
    {
        auto target = control(statement.property.control);
        if (!target)
            return false;
        // A refused assignment still counts as a statement that ran, so that the scenario can
        // expect the error next. A missing control, by contrast, fails at once.
        hold_error(host::set_property(*target, statement.property.property, statement.value));
        return true;
    }

    bool print(const Statement& statement)
    {
        auto target = control(statement.property.control);
        if (!target)
            return false;
        auto value = host::get_property(*target, statement.property.property);
        if (!value) {
            hold_error(value.status());
            return true;
        }
        m_out << statement.property.control << "." << statement.property.property << " = " << literal(value.value()) << "\n";
        return true;
    }

    bool expect_property(const Statement& statement)
    {
        auto target = control(statement.property.control);
        if (!target)
            return false;
        auto value = host::get_property(*target, statement.property.property);
        // Unlike in print(), a read error is not held here: the expectation has already failed,
        // and no later expect_error could take it.
        if (!value)
            return fail("expected " + statement.property.control + "." + statement.property.property + " = " + literal(statement.value) + ", got error " + std::to_string(value.error_number()) + ": " + value.error());
        if (!same_value(value.value(), statement.value))
            return fail("expected " + statement.property.control + "." + statement.property.property + " = " + literal(statement.value) + ", got " + literal(value.value()));
        return true;
    }

    bool expect_error(const Statement& statement)
    {
        if (!m_pending)
            return fail("expected run-time error " + std::to_string(statement.number) + ", got no error");
        // Copied before the reset because the message below still needs its number and text. The
        // held error is used up even when the numbers differ.
        PendingError pending = *m_pending;
        m_pending.reset();
        if (pending.number != statement.number)
            return fail("expected run-time error " + std::to_string(statement.number) + ", got " + std::to_string(pending.number) + ": " + pending.message);
        return true;
    }

    bool edit(const Statement& statement)
    {
        auto target = control(statement.property.control);
        if (!target)
            return false;
        auto status = host::open_editor(*target, statement.property.property);
        // An editor that cannot be opened fails the statement directly, so expect_error cannot be
        // used for it.
        if (!status)
            return fail(status.message);
        return true;
    }

    // The events since the last Click expectation.
    std::vector<host::FiredEvent> take_events()
    {
        std::vector<host::FiredEvent> events;
        if (host::Form* current = form()) {
            auto& all = current->events();
            // Each form has its own position. With 5 events and a position of 3, the events at
            // index 3 and 4 are taken and the position becomes 5; the min keeps the start inside
            // the list.
            std::size_t& cursor = m_events_checked[current];
            events.assign(all.begin() + static_cast<std::ptrdiff_t>(std::min(cursor, all.size())), all.end());
            cursor = all.size();
        }
        return events;
    }

    static std::string describe_events(const std::vector<host::FiredEvent>& events)
    {
        if (events.empty())
            return "no event";
        std::string text;
        for (auto& event : events) {
            text += (text.empty() ? "" : ", ") + event.control + "." + event.event + "(";
            for (std::size_t i = 0; i < event.params.size(); ++i)
                text += (i ? ", " : "") + literal(event.params[i]);
            text += ")";
        }
        return text;
    }

    bool expect_click(const Statement& statement)
    {
        // Deliver what the previous statements posted before looking.
        auto events = take_events();
        std::string expected = (statement.click_control ? *statement.click_control + "." : std::string()) + "Click(" + std::to_string(statement.number) + ", " + literal(host::Value { statement.name }) + ")";
        // One matching Click is not enough if anything else fired since the last look: a second
        // event of whatever name fails it too. Names ignore case, while the number and the string
        // parameter must be equal. The events were taken above, so a later expectation does not
        // see them again.
        bool match = events.size() == 1 && equal_ignoring_case(events[0].event, "Click")
            && (!statement.click_control || equal_ignoring_case(events[0].control, *statement.click_control))
            && events[0].params.size() == 2 && events[0].params[0] == host::Value { std::int32_t { statement.number } }
            && events[0].params[1] == host::Value { statement.name };
        if (!match)
            return fail("expected exactly one " + expected + ", got " + describe_events(events));
        return true;
    }

    bool expect_no_click()
    {
        auto events = take_events();
        // Whatever event has fired fails this, not just a Click.
        if (!events.empty())
            return fail("expected no Click, got " + describe_events(events));
        return true;
    }

    bool expect_message(const Statement& statement)
    {
        auto& boxes = sim::message_boxes();
        if (m_boxes_checked >= boxes.size())
            return fail("expected a message box \"" + statement.message + "\", got none");
        // Boxes are matched in the order they appeared, one per expectation, so a scenario cannot
        // skip one. The text must be equal to the letter; the caption is not compared.
        auto& box = boxes[m_boxes_checked++];
        if (box.text != statement.message)
            return fail("expected a message box \"" + statement.message + "\", got \"" + box.text + "\"");
        return true;
    }

    // Taken where the user's actions stand when it comes up: in the open menu or dialog.
    bool picture(const Statement& statement)
    {
        const std::string path = resolve(m_options.save_directory, statement.path).string();
        // Queued with its line, so that a picture that cannot be written names this line.
        m_actions.queue(sim::Observe { "png " + statement.path, [this, path] {
                                          std::ostringstream problem;
                                          if (save_screen(path, problem))
                                              m_out << "  picture of the screen written to " << path << "\n";
                                          else
                                              sim::report_failure(std::string(trim(problem.str())));
                                      } },
            m_line, statement.source);
        return true;
    }

    bool expect_menu(const Statement& statement)
    {
        // Only the latest menu is looked at, and it is not used up: two menu expectations in a row
        // compare the same one.
        const sim::TrackRecord* track = sim::last_track();
        if (!track)
            return fail("expected a menu, but none was shown");
        // Trailing spaces are dropped from these rows only, so the expected rows must carry none.
        // Rows of "", "" and "Open" shrink to "Open", while empty rows further down still count.
        auto actual = lines_of(track->rendering);
        for (auto& row : actual)
            row = trim_right(row);
        // The rows above the menu cannot be written in the block; they are not compared.
        while (!actual.empty() && actual.front().empty())
            actual.erase(actual.begin());
        if (actual != statement.menu_lines) {
            std::ostringstream text;
            text << "expected the menu\n";
            for (auto& row : statement.menu_lines)
                text << "  " << row << "\n";
            text << "got\n";
            for (auto& row : actual)
                text << "  " << row << "\n";
            return fail(text.str());
        }
        return true;
    }

    Session& m_session;
    const Scenario& m_scenario;
    const RunOptions& m_options;
    std::ostream& m_out;
    std::ostream& m_err;
    int m_line = 0; // the line being run
    host::Form* m_design = nullptr; // the design-time form
    host::Form* m_running = nullptr; // the running form, while the program runs
    std::optional<PendingError> m_pending; // an error no expect error has taken yet
    int m_pending_line = 0;
    std::map<host::Form*, std::size_t> m_events_reported; // events printed, per form
    std::map<host::Form*, std::size_t> m_events_checked; // events taken by Click expectations
    // The first counts boxes printed, the second boxes matched by expectations; they advance
    // independently over the same list.
    std::size_t m_boxes_reported = 0;
    std::size_t m_boxes_checked = 0;
    std::size_t m_tracks_seen = 0;
    ActionLines m_actions;
};

} // namespace

int run_scenario(Session& session, const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err)
{
    // The temporary runner lives until run() returns, so queued actions that captured it must be
    // taken within that call.
    return Runner(session, scenario, options, out, err).run();
}

} // namespace tarvik_tool
