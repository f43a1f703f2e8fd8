// Parsing a subcommand's options.
#include "tools/tarvik/options.h"

namespace tarvik_tool {

// Sorts a subcommand's words into flags, valued options and plain arguments in one pass; the spec
// decides whether an option consumes the word after it.
std::optional<Options> parse_options(const std::vector<std::string>& args, const OptionSpec& spec, std::string* error)
{
    Options options;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (arg.size() < 2 || arg.compare(0, 2, "--") != 0 || arg == "-") {
            options.arguments.push_back(arg);
            continue;
        }
        if (spec.flags.count(arg)) {
            options.flags.insert(arg);
            continue;
        }
        if (!spec.with_value.count(arg)) {
            *error = "unknown option " + arg;
            return std::nullopt;
        }
        if (i + 1 >= args.size()) {
            *error = "option " + arg + " needs a value";
            return std::nullopt;
        }
        // The next word is taken whatever it looks like, even with leading dashes; a repeated
        // option keeps its last value.
        options.values[arg] = args[++i];
    }
    return options;
}

} // namespace tarvik_tool
