// tarvik run and tarvik demo.
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "tools/tarvik/commands.h"
#include "tools/tarvik/scratch_folder.h"
#include "tools/tarvik/scenario_runner.h"
#include "tools/tarvik/session.h"

namespace tarvik_tool {

namespace {

// Plays a scenario for two commands, with its saved files going to a chosen or a temporary folder.
// A declare function binds the options to shared storage and answers a Runner; once the command
// line is parsed, that Runner calls run or demo, which picks the save folder and the transcript
// stream and hands over to run_file. There the text is read, parsed and checked for statements
// before a session is opened, so an unusable scenario answers 1 without one.
int run_file(const std::string& path, const std::string& module, const std::filesystem::path& save_directory, std::ostream& out, std::ostream& err)
{
    auto text = read_file(path);
    if (!text) {
        err << text.error() << "\n";
        return 1;
    }
    auto scenario = parse_scenario(*text, path);
    if (!scenario) {
        err << scenario.error() << "\n";
        return 1;
    }
    if (scenario->lines.empty()) {
        err << path << ": the scenario holds no statement; nothing was run\n";
        return 1;
    }
    auto session = open_session(module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    RunOptions options;
    options.load_directory = std::filesystem::path(path).parent_path();
    options.save_directory = save_directory.empty() ? options.load_directory : save_directory;
    return run_scenario(*session, *scenario, options, out, err);
}

// Searches from the running program's own place, so the demo does not depend on the directory it
// is started in. The last fallback is answered without a check; run_file then reports a file it
// cannot read.
std::filesystem::path examples_directory()
{
    std::error_code error;
    // The error_code overload keeps a failed read from throwing: the path comes back empty, and
    // the loop below then ends at once.
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
#ifdef TARVIK_INSTALLED_EXAMPLES
    // An installed tarvik: bin/ beside share/tarvik/examples.
    auto installed = program.parent_path().parent_path() / TARVIK_INSTALLED_EXAMPLES;
    if (std::filesystem::exists(installed / "demo.scn", error))
        return installed;
#endif
    // The build's bin/ folder, two levels below the source tree's build folder.
    for (auto folder = program.parent_path(); !folder.empty() && folder != folder.root_path(); folder = folder.parent_path()) {
        // For /src/build/bin/tarvik this tries /src/build/bin, /src/build and then /src, and takes
        // the first that has examples/demo.scn.
        if (std::filesystem::exists(folder / "examples" / "demo.scn", error))
            return folder / "examples";
    }
#ifdef TARVIK_SOURCE_DIR
    return std::filesystem::path(TARVIK_SOURCE_DIR) / "examples";
#else
    return "examples";
#endif
}

struct RunCommandOptions {
    std::string scenario;
    std::string out;
    bool quiet = false;
    std::string module;
};

// Swallows the transcript of a quiet run.
class NullBuffer : public std::streambuf {
protected:
    // With no put area each character lands here; answering c counts as written, so the stream
    // does not turn bad.
    int overflow(int c) override { return c; }
};

int run(const RunCommandOptions& options, std::ostream& out, std::ostream& err)
{
    NullBuffer nothing;
    std::ostream silent(&nothing);
    std::ostream& transcript = options.quiet ? silent : out;
    if (!options.out.empty()) {
        std::error_code error;
        std::filesystem::create_directories(options.out, error);
        // An existing folder is no error, so the code is tested and not the call's result, which
        // is false for it.
        if (error) {
            err << options.out << ": cannot create the folder: " << error.message() << "\n";
            return 1;
        }
        return run_file(options.scenario, options.module, options.out, transcript, err);
    }
    // Without --out the files a run saves go to a temporary folder, never beside the scenario
    // (which may be in a checkout). The folder stays when it holds something and the
    // transcript names it; a quiet run names nothing, so it keeps nothing either.
    auto scratch = ScratchFolder::make("tarvik-run", err);
    if (!scratch)
        return 1;
    int exit = run_file(options.scenario, options.module, scratch->path(), transcript, err);
    if (options.quiet)
        scratch->remove_all();
    else if (!scratch->empty())
        transcript << "saved files are in " << scratch->path().string() << "\n";
    return exit;
}

int demo(const std::string& module, std::ostream& out, std::ostream& err)
{
    auto scratch = ScratchFolder::make("tarvik-demo", err);
    if (!scratch)
        return 1;
    int exit = run_file((examples_directory() / "demo.scn").string(), module, scratch->path(), out, err);
    // Removed whatever the exit code, unlike a plain run, which keeps a folder holding files.
    scratch->remove_all();
    return exit;
}

} // namespace

Runner declare_run(CLI::App& app)
{
    // CLI11 keeps references to these fields and fills them during parsing, after this function
    // has returned; the Runner's copy of the pointer keeps them alive.
    auto options = std::make_shared<RunCommandOptions>();
    app.add_option("SCENARIO", options->scenario, "the scenario file (.scn)")->required()->type_name("");
    app.add_option("--out", options->out, "the folder relative save paths start at, made when missing (default: a new temporary folder)")->option_text("DIR");
    app.add_flag("-q,--quiet", options->quiet, "print no transcript, only errors; the exit code tells the result");
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return run(*options, out, err); };
}

Runner declare_demo(CLI::App& app)
{
    auto module = std::make_shared<std::string>();
    add_module_option(app, *module);
    return [module](std::ostream& out, std::ostream& err) { return demo(*module, out, err); };
}

} // namespace tarvik_tool
