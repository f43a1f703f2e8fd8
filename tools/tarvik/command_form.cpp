// tarvik new and tarvik menu.
#include <algorithm>
#include <filesystem>
#include <memory>
#include <ostream>

#include "host/program.h"
#include "tools/tarvik/commands.h"
#include "tools/tarvik/menu_from.h"
#include "tools/tarvik/menu_reader.h"
#include "tools/tarvik/session.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/usage.h"
#include "tools/tarvik/verdict.h"

namespace tarvik_tool {

namespace {

// Writes new form files, and reports on or replaces the menus of existing ones. new_form() checks
// the control count and both target files before it opens a session, then adds the controls and
// saves once. menu() loads a form and passes one control, or each Tarvik control in turn, to
// report_menu(); with --from it passes a single control to menu_from_form() instead. The reports'
// exit codes combine by maximum, so one refused menu or one property that did not load fails the
// whole run.
struct NewOptions {
    std::string form;
    // Kept as text and parsed in new_form(), so "abc", "0" and "101" all end in the same usage
    // message, quoting what was typed.
    std::string controls = "1";
    std::string module;
};

struct MenuOptions {
    std::string form;
    std::string control;
    bool lint = false;
    std::string from; // the form's own menu to make the control's menu of
    std::string module;
};

int new_form(const NewOptions& options, std::ostream& out, std::ostream& err)
{
    const std::string& path = options.form;
    auto controls = parse_int(options.controls);
    if (!controls || *controls < 1 || *controls > 100) {
        return usage_error(err, "tarvik new", "--controls: expected a number from 1 to 100, found \"" + options.controls + "\"");
    }
    // Neither file of the new form may be there already (nor a link or FIFO in its place).
    const std::string side = std::filesystem::path(path).replace_extension(".frx").string();
    // For "a.frm" the pair is "a.frm" and "a.frx"; both are checked before anything is written.
    for (const std::string& file : { path, side }) {
        std::error_code exists_error;
        // symlink_status() does not follow links, so a dangling link counts as present. Only a
        // definite not_found passes: when the status cannot be read the type is a different one,
        // and the command refuses.
        if (std::filesystem::symlink_status(file, exists_error).type() != std::filesystem::file_type::not_found) {
            err << file << ": the file exists already; nothing written\n";
            return 1;
        }
    }
    auto session = open_session(options.module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    auto& form = session->host->new_form("Form1", host::Mode::design);
    for (int i = 0; i < *controls; ++i) {
        auto control = form.add_control("Tarvik");
        if (!control) {
            err << path << ": " << control.error() << "\n";
            return 1;
        }
    }
    // The only write, made after all controls are in, so a control that cannot be added ends the
    // command before any file is saved.
    auto status = form.save(path);
    if (!status) {
        err << status.message << "\n";
        return 1;
    }
    out << "wrote " << path << " with " << *controls << (*controls == 1 ? " Tarvik control\n" : " Tarvik controls\n");
    return 0;
}

// One control's menu, property window text, verdict and (with --lint) warnings; answers the
// exit code.
int report_menu(const MenuOptions& options, host::Control control, const std::vector<std::string>& load_warnings, std::ostream& out, std::ostream& err)
{
    auto menu = read_menu(control);
    if (!menu) {
        err << options.form << ": " << menu.error() << "\n";
        return 1;
    }
    out << control_label(control) << "\n"
        << menu_tree(*menu);
    // If the rows cannot be had, the line is just left out; the exit code does not change.
    auto rows = host::property_window(control);
    if (rows) {
        for (auto& row : rows.value()) {
            if (equal_ignoring_case(row.name, "Menu"))
                out << "property window: Menu = " << row.text << (row.has_editor ? " (...)" : "") << "\n";
        }
    }
    auto verdict = design_verdict(control);
    if (!verdict) {
        err << options.form << ": " << verdict.error() << "\n";
        return 1;
    }
    // A stored menu the load refused leaves the control's default, empty menu.
    const std::string marker = "control " + control.name() + ", property Menu ";
    // The match relies on the wording of the load warnings: if that changes, a refused menu would
    // be announced as loaded. The comma after the name keeps Tarvik1 from matching a warning about
    // Tarvik10, and the space after Menu keeps out longer property names such as MenuX.
    bool menu_refused = std::any_of(load_warnings.begin(), load_warnings.end(), [&](const std::string& warning) { return warning.find(marker) != std::string::npos; });
    const char* loaded = menu_refused ? "; the stored menu was not loaded (see the load warning)" : "; the stored menu was loaded";
    int exit = 0;
    if (verdict->passes) {
        out << "verdict: OK accepts the menu" << loaded << "\n";
    } else {
        out << "verdict: OK refuses the menu: \"" << verdict->message << "\" at entry " << verdict->failing_line << loaded << "\n";
        exit = 1;
    }
    if (options.lint) {
        auto warnings = lint_menu(*menu);
        // Load warnings count as lint warnings, so they alone make the exit code 1. Each goes in
        // at the front: A and B come out as B, A, then the findings of lint_menu(). They belong to
        // the whole form, so a form of several controls repeats them under each.
        for (auto& warning : load_warnings)
            warnings.insert(warnings.begin(), "the form loaded with a warning: " + warning);
        for (auto& warning : warnings)
            out << "warning: " << warning << "\n";
        if (warnings.empty())
            out << "lint: no warnings\n";
        else
            exit = 1;
    }
    return exit;
}

int menu(const MenuOptions& options, std::ostream& out, std::ostream& err)
{
    // Checked before the session opens, so a wrong combination loads nothing.
    if (options.lint && !options.from.empty())
        return usage_error(err, "tarvik menu", "--lint and --from: expected one of them; --from saves a menu, --lint reports on one");
    auto session = open_session(options.module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    auto form = session->host->load_form(options.form, host::Mode::design);
    if (!form) {
        err << form.error() << "\n";
        return 1;
    }
    const auto& load_warnings = form.value()->load_warnings();
    for (auto& warning : load_warnings)
        err << "warning: " << warning << "\n";
    // Without --control, a form of several Tarvik controls has each of them reported, under
    // a line saying where it sits; --from makes the menu of the first one.
    std::vector<host::Control> controls = tarvik_controls(*form.value());
    // What the form's files hold did not all load (a side file or blob that cannot be read):
    // the work failed, as for a file that cannot be read.
    const int loaded = form.value()->unloaded_properties().empty() ? 0 : 1;
    // A form without any Tarvik control also takes this branch, which leaves the answer to
    // find_control().
    if (!options.control.empty() || controls.size() < 2 || !options.from.empty()) {
        auto control = find_control(*form.value(), options.control);
        if (!control) {
            err << options.form << ": " << control.error() << "\n";
            return 1;
        }
        if (!options.from.empty())
            return menu_from_form(*form.value(), *control, options.form, options.from, out, err);
        // The menu is still reported when part of the form did not load, but a clean report cannot
        // bring the exit code back to 0.
        return std::max(loaded, report_menu(options, *control, load_warnings, out, err));
    }
    out << options.form << ": " << controls.size() << " Tarvik controls\n";
    int exit = loaded;
    for (host::Control control : controls) {
        out << "\n== " << control_label(control) << " in " << control_place(*form.value(), control) << "\n";
        // A failing control does not stop the loop, and a later success does not hide it: codes 0,
        // 1, 0 give 1.
        exit = std::max(exit, report_menu(options, control, load_warnings, out, err));
    }
    return exit;
}

} // namespace

Runner declare_new(CLI::App& app)
{
    auto options = std::make_shared<NewOptions>();
    app.add_option("FORM", options->form, "the form file to write (.frm)")->required()->type_name("");
    app.add_option("--controls", options->controls, "how many Tarvik controls, 1 to 100 (default 1)")->option_text("N");
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return new_form(*options, out, err); };
}

// The returned runner shares ownership of the options, because CLI11 fills the bound fields only
// when it parses, after this function has returned.
Runner declare_menu(CLI::App& app)
{
    auto options = std::make_shared<MenuOptions>();
    app.add_option("FORM", options->form, "the form file (.frm)")->required()->type_name("");
    add_control_option(app, options->control);
    app.add_flag("--lint", options->lint, "also warn of what passes OK but is probably a mistake (exit 1 with warnings)");
    app.add_option("--from", options->from, "make the control's menu of the form's own menu MENU (its Begin Menu block) and save the form")->option_text("MENU");
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return menu(*options, out, err); };
}

} // namespace tarvik_tool
