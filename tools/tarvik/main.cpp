// The tarvik command: the control, the host and the window system from a terminal. CLI11
// parses the command line; this file adds the overview, the "did you mean" suggestions and
// the exit codes (0 done, 1 the work failed, 2 a usage error, reported on standard error).
#include <algorithm>
#include <cctype>
#include <csignal>
#include <iostream>
#include <memory>

#include "tools/tarvik/commands.h"
#include "tools/tarvik/escaping_buffer.h"
#include "tools/tarvik/suggest.h"
#include "tools/tarvik/usage.h"

namespace {

using tarvik_tool::Runner;

// The usage line first, then the description (kept in the app's footer), then the options.
class HelpFormatter : public CLI::Formatter {
public:
    HelpFormatter()
    {
        label("Usage", "usage");
        label("SUBCOMMAND", "COMMAND");
        label("Positionals", "Arguments");
        column_width(28);
    }
    std::string make_help(const CLI::App* app, std::string name, CLI::AppFormatMode mode) const override
    {
        std::string text = make_usage(app, name);
        if (!app->get_footer().empty())
            text += "\n" + app->get_footer() + "\n";
        return text + make_positionals(app) + make_groups(app, mode) + make_subcommands(app, mode);
    }
};

// The app's options and those of its option groups (which CLI11 keeps as unnamed apps).
void collect_option_names(const CLI::App& app, std::vector<std::string>& names)
{
    for (const CLI::Option* option : app.get_options()) {
        for (auto& name : option->get_lnames())
            names.push_back("--" + name);
        for (auto& name : option->get_snames())
            names.push_back("-" + name);
    }
    for (const CLI::App* group : app.get_subcommands({})) {
        if (group->get_name().empty())
            collect_option_names(*group, names);
    }
}

std::vector<std::string> option_names(const CLI::App& app)
{
    std::vector<std::string> names;
    collect_option_names(app, names);
    return names;
}

// What an unknown option was probably meant to be. A one-letter option is too short to
// misspell: it may stand for the one long option starting with its letter (-V, --version).
std::string option_suggestion(const CLI::App& app, const std::string& name)
{
    auto names = option_names(app);
    if (name.size() == 2 && name[1] != '-') {
        std::vector<std::string> starting;
        for (auto& candidate : names) {
            if (candidate.size() > 2 && candidate[1] == '-' && std::tolower(static_cast<unsigned char>(candidate[2])) == std::tolower(static_cast<unsigned char>(name[1])))
                starting.push_back(candidate);
        }
        return starting.size() == 1 ? "; did you mean " + starting.front() + "?" : std::string();
    }
    // An option of tarvik itself given to a command (tarvik show --version).
    if (const CLI::App* top = app.get_parent()) {
        for (auto& candidate : option_names(*top)) {
            if (candidate == name && std::find(names.begin(), names.end(), name) == names.end())
                return "; " + name + " belongs before the command: tarvik " + name;
        }
    }
    return tarvik_tool::did_you_mean(name, names);
}

// An argument nobody took: an unknown option, an unknown command or one argument too many.
int report_extra(const CLI::App& app, const std::string& argument, std::ostream& err)
{
    std::string message;
    if (argument.size() > 1 && argument[0] == '-') {
        std::string name = argument.substr(0, argument.find('='));
        message = "unknown option " + name + option_suggestion(app, name);
    } else if (!app.get_parent()) {
        std::vector<std::string> names;
        for (const CLI::App* command : app.get_subcommands({}))
            names.push_back(command->get_name());
        message = "unknown command '" + argument + "'" + tarvik_tool::did_you_mean(argument, names);
    } else {
        message = "unexpected argument '" + argument + "'";
    }
    return tarvik_tool::usage_error(err, tarvik_tool::command_path(app), message);
}

// The arguments nobody took, without the "--" that ended the options (CLI11 keeps it among
// them when extras are allowed).
std::vector<std::string> left_over(const CLI::App& app)
{
    auto extras = app.remaining(false);
    auto mark = std::find(extras.begin(), extras.end(), "--");
    if (mark != extras.end())
        extras.erase(mark);
    return extras;
}

// The first argument left over, at the top or in the chosen command.
const std::string* first_extra(const CLI::App& app, const CLI::App* command, std::vector<std::string>& store)
{
    store = left_over(app);
    if (store.empty() && command)
        store = left_over(*command);
    return store.empty() ? nullptr : &store.front();
}

} // namespace

int main(int argc, char** argv)
{
#if !defined(_WIN32)
    // A write past a file-size limit fails with EFBIG and is reported, with nothing left
    // half-written, instead of ending the tool.
    std::signal(SIGXFSZ, SIG_IGN);
#endif
    // Whatever is printed may hold bytes of a form, a scenario or the command line.
    tarvik_tool::EscapingBuffer out_buffer(std::cout.rdbuf()), err_buffer(std::cerr.rdbuf());
    std::streambuf* out_original = std::cout.rdbuf(&out_buffer);
    std::streambuf* err_original = std::cerr.rdbuf(&err_buffer);
    struct Restore {
        std::streambuf* out;
        std::streambuf* err;
        ~Restore()
        {
            std::cout.flush();
            std::cerr.flush();
            std::cout.rdbuf(out);
            std::cerr.rdbuf(err);
        }
    } restore { out_original, err_original };
    CLI::App app("", "tarvik");
    app.formatter(std::make_shared<HelpFormatter>());
    app.footer("Run 'tarvik COMMAND --help' for a command's arguments and options.");
    app.set_help_flag("-h,--help", "print this help and exit");
    app.set_version_flag("--version", "tarvik " TARVIK_VERSION, "print the version and exit");
    app.require_subcommand(0, 1);
    app.allow_extras();

    std::vector<std::pair<CLI::App*, Runner>> runners;
    for (auto* command = tarvik_tool::commands(); command->name; ++command) {
        CLI::App* sub = app.add_subcommand(command->name, command->summary);
        sub->footer(command->description);
        sub->group("Commands");
        sub->allow_extras();
        runners.emplace_back(sub, command->declare(*sub));
    }
    std::string help_topic;
    CLI::App* help = app.add_subcommand("help", "the overview, or a command's help");
    help->group("Commands");
    help->add_option("COMMAND", help_topic, "the command to describe")->type_name("");

    auto chosen = [&]() -> CLI::App* {
        auto selected = app.get_subcommands();
        return selected.empty() ? nullptr : selected.front();
    };
    std::vector<std::string> extras;
    try {
        app.parse(argc, argv);
    } catch (const CLI::CallForHelp&) {
        std::cout << app.help();
        return 0;
    } catch (const CLI::Success& success) {
        return app.exit(success, std::cout, std::cerr);
    } catch (const CLI::ParseError& error) {
        if (auto* extra = first_extra(app, chosen(), extras))
            return report_extra(chosen() && left_over(app).empty() ? *chosen() : app, *extra, std::cerr);
        const CLI::App& where = chosen() ? *chosen() : app;
        return tarvik_tool::usage_error(std::cerr, tarvik_tool::command_path(where), tarvik_tool::parse_error_words(where, error));
    }
    CLI::App* command = chosen();
    if (auto* extra = first_extra(app, command, extras))
        return report_extra(command && left_over(app).empty() ? *command : app, *extra, std::cerr);
    if (!command) {
        std::cerr << app.help();
        return 2;
    }
    if (command == help) {
        // The overview itself: app.help() would describe the help command, the one parsed.
        if (help_topic.empty()) {
            std::cout << app.get_formatter()->make_help(&app, "tarvik", CLI::AppFormatMode::Normal);
            return 0;
        }
        for (auto& [sub, runner] : runners) {
            if (sub->get_name() == help_topic) {
                std::cout << sub->help("tarvik");
                return 0;
            }
        }
        return report_extra(app, help_topic, std::cerr);
    }
    for (auto& [sub, runner] : runners) {
        if (sub == command)
            return runner(std::cout, std::cerr);
    }
    return 2;
}
