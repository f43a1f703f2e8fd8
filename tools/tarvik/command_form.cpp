// tarvik new and tarvik menu.
#include <filesystem>
#include <ostream>

#include "host/program.h"
#include "tools/tarvik/commands.h"
#include "tools/tarvik/menu_reader.h"
#include "tools/tarvik/options.h"
#include "tools/tarvik/session.h"
#include "tools/tarvik/text_util.h"
#include "tools/tarvik/verdict.h"

namespace tarvik_tool {

int command_new(const Arguments& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto options = parse_options(args, { { "--module", "--controls" }, {} }, &error);
    if (!options || options->arguments.size() != 1) {
        err << "tarvik new: " << (options ? "expected one form file name" : error) << "\n";
        return 2;
    }
    const std::string& path = options->arguments[0];
    auto controls = parse_int(options->value("--controls", "1"));
    if (!controls || *controls < 1 || *controls > 100) {
        err << "tarvik new: --controls: expected a number from 1 to 100, found \"" << options->value("--controls") << "\"\n";
        return 2;
    }
    std::error_code exists_error;
    if (std::filesystem::exists(path, exists_error)) {
        err << path << ": the file exists already; nothing written\n";
        return 1;
    }
    auto session = open_session(options->value("--module"), &error);
    if (!session) {
        err << error << "\n";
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
    auto status = form.save(path);
    if (!status) {
        err << status.message << "\n";
        return 1;
    }
    out << "wrote " << path << " with " << *controls << (*controls == 1 ? " Tarvik control\n" : " Tarvik controls\n");
    return 0;
}

int command_menu(const Arguments& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto options = parse_options(args, { { "--module", "--control" }, { "--lint" } }, &error);
    if (!options || options->arguments.size() != 1) {
        err << "tarvik menu: " << (options ? "expected one form file" : error) << "\n";
        return 2;
    }
    auto session = open_session(options->value("--module"), &error);
    if (!session) {
        err << error << "\n";
        return 1;
    }
    auto form = session->host->load_form(options->arguments[0], host::Mode::design);
    if (!form) {
        err << form.error() << "\n";
        return 1;
    }
    for (auto& warning : form.value()->load_warnings())
        err << "warning: " << warning << "\n";
    auto control = find_control(*form.value(), options->value("--control"), &error);
    if (!control) {
        err << options->arguments[0] << ": " << error << "\n";
        return 1;
    }
    auto menu = read_menu(*control, &error);
    if (!menu) {
        err << options->arguments[0] << ": " << error << "\n";
        return 1;
    }
    out << control->name() << "\n" << menu_tree(*menu);
    auto rows = host::property_window(*control);
    if (rows) {
        for (auto& row : rows.value()) {
            if (equals_ignoring_case(row.name, "Menu"))
                out << "property window: Menu = " << row.text << (row.has_editor ? " (...)" : "") << "\n";
        }
    }
    auto verdict = design_verdict(*control, &error);
    if (!verdict) {
        err << options->arguments[0] << ": " << error << "\n";
        return 1;
    }
    int exit = 0;
    if (verdict->passes) {
        out << "verdict: OK accepts the menu\n";
    } else {
        out << "verdict: OK refuses the menu: \"" << verdict->message << "\" at entry " << verdict->failing_line << "\n";
        exit = 1;
    }
    if (options->flags.count("--lint")) {
        auto warnings = lint_menu(*menu);
        for (auto& warning : warnings)
            out << "warning: " << warning << "\n";
        if (warnings.empty())
            out << "lint: no warnings\n";
        else
            exit = 1;
    }
    return exit;
}

} // namespace tarvik_tool
