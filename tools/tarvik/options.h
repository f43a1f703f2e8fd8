// Command-line options of a subcommand: "--name value" pairs, flags and plain arguments.
#pragma once

#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace tarvik_tool {

struct OptionSpec {
    std::set<std::string> with_value;  // "--x", "--control", ...
    std::set<std::string> flags;  // "--lint", "--dismiss", ...
};

struct Options {
    std::map<std::string, std::string> values;
    std::set<std::string> flags;
    std::vector<std::string> arguments;

    bool has(const std::string& name) const { return values.count(name) || flags.count(name); }
    std::string value(const std::string& name, const std::string& fallback = {}) const
    {
        auto found = values.find(name);
        return found == values.end() ? fallback : found->second;
    }
};

// Nothing, with `error` set, for an unknown option or one missing its value.
std::optional<Options> parse_options(const std::vector<std::string>& args, const OptionSpec& spec, std::string* error);

} // namespace tarvik_tool
