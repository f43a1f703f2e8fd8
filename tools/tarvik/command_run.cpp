// tarvik run and tarvik demo.
#include <filesystem>
#include <ostream>

#include <unistd.h>

#include "tools/tarvik/commands.h"
#include "tools/tarvik/options.h"
#include "tools/tarvik/scenario_runner.h"
#include "tools/tarvik/session.h"

namespace tarvik_tool {

namespace {

int run_file(const std::string& path, const std::string& module, const std::filesystem::path& save_directory, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto text = read_file(path, &error);
    if (!text) {
        err << error << "\n";
        return 1;
    }
    auto scenario = parse_scenario(*text, path, &error);
    if (!scenario) {
        err << error << "\n";
        return 1;
    }
    auto session = open_session(module, &error);
    if (!session) {
        err << error << "\n";
        return 1;
    }
    RunOptions options;
    options.load_directory = std::filesystem::path(path).parent_path();
    options.save_directory = save_directory.empty() ? options.load_directory : save_directory;
    return run_scenario(*session, *scenario, options, out, err);
}

std::filesystem::path examples_directory()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    // The build's bin/ folder, two levels below the source tree's build folder.
    for (auto folder = program.parent_path(); !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        if (std::filesystem::exists(folder / "examples" / "demo.scn", error))
            return folder / "examples";
    }
#ifdef TARVIK_SOURCE_DIR
    return std::filesystem::path(TARVIK_SOURCE_DIR) / "examples";
#else
    return "examples";
#endif
}

} // namespace

int command_run(const Arguments& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto options = parse_options(args, { { "--module", "--out" }, {} }, &error);
    if (!options || options->arguments.size() != 1) {
        err << "tarvik run: " << (options ? "expected one scenario file" : error) << "\n";
        return 2;
    }
    return run_file(options->arguments[0], options->value("--module"), options->value("--out"), out, err);
}

int command_demo(const Arguments& args, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto options = parse_options(args, { { "--module" }, {} }, &error);
    if (!options || !options->arguments.empty()) {
        err << "tarvik demo: " << (options ? "expected no arguments" : error) << "\n";
        return 2;
    }
    auto scratch = std::filesystem::temp_directory_path() / ("tarvik-demo-" + std::to_string(::getpid()));
    std::filesystem::create_directories(scratch);
    int exit = run_file((examples_directory() / "demo.scn").string(), options->value("--module"), scratch, out, err);
    std::error_code ignored;
    std::filesystem::remove_all(scratch, ignored);
    return exit;
}

} // namespace tarvik_tool
