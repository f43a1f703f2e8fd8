// tarvik design: the design window through the Menu property's editor, driven by a key file.
#include <iostream>
#include <memory>
#include <sstream>

#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"
#include "tools/tarvik/action_lines.h"
#include "tools/tarvik/commands.h"
#include "tools/tarvik/dialog_names.h"
#include "tools/tarvik/screen_picture.h"
#include "tools/tarvik/session.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/user_action.h"

namespace tarvik_tool {

namespace {

// Turns a key file into queued input for the scripted user, then opens the Menu property's editor
// on one control so that the queued steps play while it is open. design() works in a fixed order:
// parse all lines, open the session, load the form, find the control, queue the steps, open the
// editor, and only then collect what went wrong. Failures come back through ActionLines, which
// ties them to lines of the key file, and through a flag that the picture steps set. The form file
// is written only when the exit code is still 0 and the form reports a change.
struct DesignOptions {
    std::string form;
    std::string control;
    std::string keys;
    std::string module;
    bool replace_unreadable = false;
};

int design(const DesignOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string& keys_path = options.keys;
    // The name is kept as typed for the messages too, so an error on the third line of standard
    // input starts with "-:3:".
    base::Result<std::string> keys = keys_path == "-" ? read_standard_input() : read_file(keys_path);
    if (!keys) {
        err << keys.error() << "\n";
        return 1;
    }
    // Parse every line before anything runs. A user action keeps its line, so that what goes
    // wrong with it names that line.
    struct Step {
        sim::Action action;
        int line = 0; // 0 for the tool's own steps (render, png)
        std::string source;
    };
    std::vector<Step> steps;
    // The png steps set this through a reference when they run, long after the parsing loop, so it
    // has to live as long as they can run.
    bool pictures_failed = false;
    auto lines = lines_of(*keys);
    for (std::size_t i = 0; i < lines.size(); ++i) {
        auto line = trim(lines[i]);
        if (line.empty() || line[0] == '\'')
            continue;
        // The prefix is optional and goes before the other tests, so "user render" works like
        // "render".
        if (starts_with_ignoring_case(line, "user "))
            line = trim(line.substr(5));
        if (equal_ignoring_case(line, "render")) {
            // Copied by value into the step, since the loop has moved on by the time the step
            // runs.
            int number = static_cast<int>(i) + 1;
            steps.push_back({ sim::Observe { "render", [&out, number] {
                                                out << "-- line " << number << ":\n"
                                                    << with_control_names(sim::render_dialog(sim::open_dialog()));
                                            } },
                0, {} });
            continue;
        }
        // A bare "png" is matched as well, so that it gets the message about the missing file name
        // instead of going to parse_user_action(). For "png out.png", dropping three characters
        // and trimming leaves "out.png".
        if (starts_with_ignoring_case(line, "png ") || equal_ignoring_case(line, "png")) {
            std::string picture(trim(line.substr(3)));
            if (picture.empty()) {
                err << keys_path << ":" << i + 1 << ": png: expected the picture's file name\n";
                return 1;
            }
            steps.push_back({ sim::Observe { "png", [&err, &pictures_failed, picture] {
                                                if (!save_screen(picture, err))
                                                    pictures_failed = true;
                                            } },
                0, {} });
            continue;
        }
        auto action = parse_user_action(line);
        if (!action) {
            err << keys_path << ":" << i + 1 << ": " << action.error() << "\n";
            return 1;
        }
        steps.push_back({ std::move(*action), static_cast<int>(i) + 1, std::string(line) });
    }
    auto session = open_session(options.module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    const std::string& path = options.form;
    auto form = session->host->load_form(path, host::Mode::design);
    if (!form) {
        err << form.error() << "\n";
        return 1;
    }
    for (auto& warning : form.value()->load_warnings())
        err << "warning: " << warning << "\n";
    auto control = find_control(*form.value(), options.control);
    if (!control) {
        err << path << ": " << control.error() << "\n";
        return 1;
    }
    // Must be created before the first action is queued: its constructor notes how many failures
    // exist already, and new_failures() starts from there.
    ActionLines tracked;
    for (auto& step : steps) {
        // Only user actions are tracked; render and png steps go in with no mark, so
        // first_untaken() cannot see them.
        if (step.line > 0)
            tracked.queue(std::move(step.action), step.line, std::move(step.source));
        else
            sim::queue_action(std::move(step.action));
    }
    auto status = host::open_editor(*control, "Menu");
    // Printed before the status is checked, so the boxes are shown even when the editor reports an
    // error.
    for (auto& box : sim::message_boxes())
        out << "message box \"" << box.caption << "\": " << box.text << "\n";
    if (!status) {
        err << path << ": " << status.message << "\n";
        return 1;
    }
    int exit = pictures_failed ? 1 : 0;
    for (auto& failure : tracked.new_failures()) {
        err << keys_path << (failure.line > 0 ? ":" + std::to_string(failure.line) : std::string()) << ": " << failure.text << "\n";
        exit = 1;
    }
    if (auto untaken = tracked.first_untaken()) {
        err << keys_path << ":" << untaken->line << ": " << untaken->text << ": never taken: the design window had closed\n";
        // Here every user action was taken, so what remains is typically render or png steps
        // placed after the action that closed the window.
        exit = 1;
    } else if (sim::pending_actions() > 0) {
        err << keys_path << ": " << sim::pending_actions() << " step(s) left over after the design window closed\n";
        exit = 1;
    }
    // With exit code 1 a changed form is dropped unsaved, and neither of the closing messages is
    // printed.
    if (exit == 0 && form.value()->changed()) {
        // A save writes every control's menu as it is now: one whose stored menu did not load
        // would lose it. That takes the user's word.
        if (std::string unloaded = unloaded_properties(*form.value()); !unloaded.empty() && !options.replace_unreadable) {
            err << path << ": not saved: the stored " << unloaded << " did not load (see the warning), and saving would replace it;"
                << " to replace it, run again with --replace-unreadable\n";
            return 1;
        }
        auto saved = form.value()->save(path);
        if (!saved) {
            err << saved.message << "\n";
            return 1;
        }
        out << "OK: the menu was stored; saved " << path << "\n";
    } else if (exit == 0) {
        out << "the design window closed without storing a menu; nothing saved\n";
    }
    return exit;
}

} // namespace

// CLI11 writes the parsed values into the fields bound here after this function has returned. The
// runner therefore holds the shared pointer, which keeps the fields alive until it reads them.
Runner declare_design(CLI::App& app)
{
    auto options = std::make_shared<DesignOptions>();
    app.add_option("FORM", options->form, "the form file (.frm); saved when OK stores the menu")->required()->type_name("");
    app.add_option("--keys", options->keys, "the user actions, one a line; - reads standard input")->option_text("FILE")->required();
    add_control_option(app, options->control);
    app.add_flag("--replace-unreadable", options->replace_unreadable, "save even when a stored menu of the form did not load, replacing it");
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return design(*options, out, err); };
}

} // namespace tarvik_tool
