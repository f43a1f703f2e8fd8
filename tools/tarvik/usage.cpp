// Usage errors: the message, the help hint, exit code 2.
#include "tools/tarvik/usage.h"

#include <ostream>
#include <regex>

namespace tarvik_tool {

std::string command_path(const CLI::App& app) { return app.get_parent() ? "tarvik " + app.get_name() : std::string("tarvik"); }

int usage_error(std::ostream& err, const std::string& command, const std::string& message)
{
    bool top = command == "tarvik";
    err << command << ": " << message << "\nRun '" << command << " --help' for " << (top ? "the commands" : "its options") << ".\n";
    return 2;
}

std::string parse_error_words(const CLI::App& app, const CLI::ParseError& error)
{
    const std::string what = error.what();
    // CLI11 words its errors "NAME: 1 required TEXT missing" and "NAME: At Most 1 required
    // but received 2"; the option's own value name says what it needs.
    static const std::regex missing("^(\\S+): \\d+ required \\S+ missing$");
    static const std::regex repeated("^(\\S+): At Most 1 required but received (\\d+)$");
    std::smatch match;
    if (std::regex_match(what, match, missing)) {
        const CLI::Option* option = app.get_option_no_throw(match[1].str());
        std::string value = option && !option->get_option_text().empty() ? option->get_option_text() : "TEXT";
        return match[1].str() + " needs a value (" + value + ")";
    }
    if (std::regex_match(what, match, repeated))
        return match[1].str() + " was given " + match[2].str() + " times; give it once";
    return what;
}

} // namespace tarvik_tool
