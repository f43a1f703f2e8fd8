// Running a scenario: the statements against a host, the user actions into the sim's
// script, a transcript on `out`, failures as "file:line: ..." on `err`.
#pragma once

#include <filesystem>
#include <iosfwd>

#include "tools/tarvik/scenario.h"
#include "tools/tarvik/session.h"

namespace tarvik_tool {

struct RunOptions {
    std::filesystem::path load_directory; // relative load paths start here, after save_directory
    std::filesystem::path save_directory; // relative save paths start here
};

// Answers 0 when every statement ran and every expectation held, 1 otherwise.
int run_scenario(Session& session, const Scenario& scenario, const RunOptions& options, std::ostream& out, std::ostream& err);

} // namespace tarvik_tool
