// tarvik show: run mode, the menu opened through Action, a pick, the Click event.
#include <memory>
#include <optional>
#include <ostream>
#include <tuple>

#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"
#include "tools/tarvik/action_lines.h"
#include "tools/tarvik/commands.h"
#include "tools/tarvik/screen_picture.h"
#include "tools/tarvik/session.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/usage.h"
#include "tools/tarvik/user_action.h"
#include "tools/tarvik/value_literal.h"

namespace tarvik_tool {

namespace {

// Opens a control's menu in a running form with a scripted user and prints what was on the screen
// and which events followed. The option texts are first turned into property assignments and user
// actions, so a mistyped value is a usage error before any session exists. Then the form is loaded
// in design mode and run, the assignments are applied, the actions are queued, and setting Action
// shows the menu. The simulator's last track record, its failures and the form's events feed the
// printout and the exit code, so they are read only after that.
struct Choice {
    const char* word;
    int value;
};
// Both spellings of the middle give 2; choose matches the words in any letter case.
constexpr Choice s_alignments[] = { { "left", 0 }, { "right", 1 }, { "center", 2 }, { "centered", 2 } };
constexpr Choice s_buttons[] = { { "left", 0 }, { "right", 1 } };

// The array's length is deduced, so a table can grow without a count beside it. "RIGHT" gives 1;
// an unlisted word gives nothing, which the caller reports with the option's name.
template <std::size_t N>
std::optional<int> choose(const Choice (&choices)[N], const std::string& word)
{
    for (auto& choice : choices) {
        if (equal_ignoring_case(word, choice.word))
            return choice.value;
    }
    return std::nullopt;
}

// A position in twips: what the 16-bit properties MenuX, MenuY and Click* hold.
std::optional<int> parse_twips(std::string_view text)
{
    auto value = parse_int(text);
    // Both ends count: -32768 and 32767 pass, 32768 does not, and text that is no number fails in
    // the same way.
    if (!value || *value < -32768 || *value > 32767)
        return std::nullopt;
    return value;
}

std::string twips_expected(std::string_view text) { return "expected a number of twips from -32768 to 32767, found \"" + std::string(text) + "\""; }

// An empty optional means the option was not given, and no assignment is made for it; a given 0 is
// assigned like any other number.
struct ShowOptions {
    std::string form;
    std::string control;
    std::optional<std::string> x, y, align, button, region, pick, user, png;
    bool dismiss = false;
    std::string module;
};

int show(const ShowOptions& options, std::ostream& out, std::ostream& err)
{
    // The three counts are added: no choice gives 0 and --pick with --dismiss gives 2, and both
    // are refused.
    if (int(options.pick.has_value()) + int(options.dismiss) + int(options.user.has_value()) != 1) {
        return usage_error(err, "tarvik show", "expected one of --pick PATH, --dismiss and --user ACTIONS: what the user does with the open menu");
    }
    std::vector<sim::Action> actions;
    if (options.user) {
        auto parsed = parse_user_actions(*options.user);
        if (!parsed) {
            return usage_error(err, "tarvik show", "--user: " + parsed.error());
        }
        actions = std::move(*parsed);
    }
    // Every property assignment, checked before anything runs.
    std::vector<std::pair<std::string, int>> assignments;
    for (auto [option, text, property] : { std::tuple { "--x", &options.x, "MenuX" }, std::tuple { "--y", &options.y, "MenuY" } }) {
        if (!*text)
            continue;
        auto value = parse_twips(**text);
        if (!value)
            return usage_error(err, "tarvik show", std::string(option) + ": " + twips_expected(**text));
        assignments.emplace_back(property, *value);
    }
    if (options.align) {
        auto value = choose(s_alignments, *options.align);
        if (!value)
            return usage_error(err, "tarvik show", "--align: expected left, right or center, found \"" + *options.align + "\"");
        assignments.emplace_back("MenuAlignment", *value);
    }
    if (options.button) {
        auto value = choose(s_buttons, *options.button);
        if (!value)
            return usage_error(err, "tarvik show", "--button: expected left or right, found \"" + *options.button + "\"");
        assignments.emplace_back("MouseButton", *value);
    }
    if (options.region) {
        auto parts = split(*options.region, ',');
        static constexpr const char* corners[] = { "ClickLeft", "ClickTop", "ClickRight", "ClickBottom" };
        if (parts.size() != 4)
            return usage_error(err, "tarvik show", "--region: expected L,T,R,B in twips, found \"" + *options.region + "\"");
        // 10,20,300,400 sets ClickLeft to 10, ClickTop to 20, ClickRight to 300 and ClickBottom to
        // 400.
        for (std::size_t i = 0; i < 4; ++i) {
            auto value = parse_twips(parts[i]);
            if (!value)
                return usage_error(err, "tarvik show", "--region: " + twips_expected(parts[i]));
            assignments.emplace_back(corners[i], *value);
        }
        // Added last, so the four corners are already in place when this is set.
        assignments.emplace_back("UseClickRegion", -1);
    }
    auto session = open_session(options.module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    auto design = session->host->load_form(options.form, host::Mode::design);
    if (!design) {
        err << design.error() << "\n";
        return 1;
    }
    // Warnings alone do not stop the run; properties that did not load are looked at again for the
    // exit code.
    for (auto& warning : design.value()->load_warnings())
        err << "warning: " << warning << "\n";
    auto running = session->host->run(*design.value());
    if (!running) {
        err << running.error() << "\n";
        return 1;
    }
    host::Form& form = *running.value();
    auto control = find_control(form, options.control);
    if (!control) {
        err << options.form << ": " << control.error() << "\n";
        return 1;
    }
    // Applied in the order collected and before Action is set, so the menu opens with these
    // values. The first refusal ends the command.
    for (auto& [property, value] : assignments) {
        auto status = host::set_property(*control, property, host::Value { value });
        if (!status) {
            err << options.form << ": " << control->name() << "." << property << " = " << value << ": error " << status.number << ": " << status.message << "\n";
            return 1;
        }
    }
    // The menus open after the user's actions are reported as the menu closes with the pick
    // or the dismissal: the moment the drawing and the picture show, with the picked entry
    // highlighted at each level. Whether the menu was still open then is looked at first.
    for (auto& action : actions)
        sim::queue_action(std::move(action));
    // Stays false when the menu closes before the look is taken, and the "open menu" lines are
    // then left out.
    bool still_open = false;
    // Queued between the user's actions and the closing step, since after that step there would be
    // no open menu to see.
    sim::queue_action(sim::Observe { "open menus", [&] { still_open = sim::menu_tracking(); } });
    if (options.pick) {
        sim::PickPath pick;
        pick.path = split(*options.pick, '/');
        sim::queue_action(pick);
    } else {
        // Reached for --user as well as --dismiss, so whatever the user's actions leave open is
        // closed.
        sim::queue_action(sim::Dismiss {});
    }
    // Everything has to be queued by now: the menu takes its actions from the queue while it is
    // open.
    auto status = host::set_property(*control, "Action", host::Value { 1 });
    if (!status) {
        err << control->name() << ".Action: error " << status.number << ": " << status.message << "\n";
        return 1;
    }
    host::pump();
    // Actions the menu never took: it closed before them (the look and the closing step of
    // --user count as taken then).
    const std::size_t untaken = sim::pending_actions();
    sim::clear_actions();
    // The look and the closing step are the last two queued. With three user actions and 4 entries
    // left, 2 are the user's; with 2 or fewer left none are, and the test keeps the unsigned
    // subtraction from wrapping.
    const std::size_t user_untaken = untaken > 2 ? untaken - 2 : 0;
    const sim::TrackRecord* track = sim::last_track();
    if (!track) {
        out << "no menu was shown\n";
        return 1;
    }
    // The rendering's rows above the menu are blank: leave them out and say where it starts.
    auto rows = lines_of(track->rendering);
    // If rows 0 to 3 are blank, first becomes 4, which is 64 pixels down. When all rows are blank,
    // the drawing loop prints nothing.
    std::size_t first = 0;
    while (first < rows.size() && trim(rows[first]).empty())
        ++first;
    // std::hex sticks to the stream, so std::dec is needed before the row number.
    out << "menu at " << track->x << "," << track->y << " pixels, flags 0x" << std::hex << track->flags << std::dec
        << "; drawn from screen row " << first << " (a row is 16 pixels, a column 8)\n";
    for (std::size_t i = first; i < rows.size(); ++i)
        out << trim_right(rows[i]) << "\n";
    for (std::size_t level = 0; still_open && level < track->placement.size(); ++level) {
        const win16::RECT& r = track->placement[level].rect;
        // A level with no recorded highlight prints -1.
        out << "open menu " << level << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom << " highlight "
            << (level < track->highlights.size() ? track->highlights[level] : -1) << "\n";
    }
    out << "menu " << in_user_words(track->outcome) << "\n";
    if (options.png) {
        if (!save_screen(*track, *options.png, err))
            return 1;
        out << "picture of the open menus written to " << *options.png << "\n";
    }
    for (auto& failure : failures_in_user_words())
        err << "user: " << failure << "\n";
    if (user_untaken > 0)
        err << "user: the menu closed before the last " << user_untaken << " of the --user actions\n";
    bool clicked = false;
    for (auto& event : form.events()) {
        out << event.control << "_" << event.event << " ";
        for (std::size_t i = 0; i < event.params.size(); ++i)
            out << (i ? ", " : "") << literal(event.params[i]);
        out << "\n";
        clicked = true;
    }
    // No event is a result, not a failure: the exit code does not depend on it.
    if (!clicked)
        out << "no Click\n";
    // A stored property that did not load (see the warning) fails the run as an unreadable file does.
    return sim::failures().empty() && user_untaken == 0 && design.value()->unloaded_properties().empty() ? 0 : 1;
}

} // namespace

Runner declare_show(CLI::App& app)
{
    // Shared with the Runner because CLI11 fills the fields after this function has returned.
    auto options = std::make_shared<ShowOptions>();
    app.add_option("FORM", options->form, "the form file (.frm)")->required()->type_name("");
    add_control_option(app, options->control);
    app.add_option("--x", options->x, "MenuX: where the menu opens, in twips from the screen's left edge")->option_text("TWIPS");
    app.add_option("--y", options->y, "MenuY: where the menu opens, in twips from the screen's top edge")->option_text("TWIPS");
    app.add_option("--align", options->align, "MenuAlignment: left, right or center")->option_text("SIDE");
    app.add_option("--button", options->button, "MouseButton the menu tracks: left or right")->option_text("BUTTON");
    app.add_option("--region", options->region, "a rectangle L,T,R,B in twips from the screen's corner where a click keeps the menu open")->option_text("L,T,R,B");
    // Declared independently of --dismiss and --user; show checks that exactly one of them is
    // given.
    app.add_option("--pick", options->pick, "pick an entry: captions such as File/Save, or positions such as #0/#2")->option_text("PATH");
    app.add_flag("--dismiss", options->dismiss, "close the menu without picking (give this, --pick or --user)");
    app.add_option("--user", options->user,
           "the user's actions on the open menu, as a scenario writes them, separated by ':' such as\n"
           "'key Down : type \"a\" : click 160 110 : click 120 105 right'; the menus still open are then dismissed")
        ->option_text("ACTIONS");
    app.add_option("--png", options->png, "write the screen with the menus open after the user's actions (just before the pick or the dismissal) as a PNG picture")
        ->option_text("FILE");
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return show(*options, out, err); };
}

} // namespace tarvik_tool
