// Running the built tarvik command for tests.
#include "tests/tools/tool_runner.h"

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

namespace tool_test {

namespace {

ToolRun run_command(const std::string& command)
{
    ToolRun run;
    // The shell's standard output alone comes through the pipe, so callers redirect standard error
    // themselves; if popen fails, the exit code stays -1.
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe)
        return run;
    std::array<char, 4096> buffer {};
    std::size_t count;
    while ((count = std::fread(buffer.data(), 1, buffer.size(), pipe)) > 0)
        run.output.append(buffer.data(), count);
    int status = pclose(pipe);
    // An exit status is 0 to 255, so -1 can only mean that the shell did not start or did not exit
    // normally.
    run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

std::string tool_command(const std::string& arguments, const std::string& directory, const std::string& before = "")
{
    // A failed cd or `before` stops the chain, and its status becomes the exit code. The directory
    // is single-quoted and so must hold no single quote; `arguments` stays bare for the shell to
    // split.
    return "cd '" + directory + "' && " + (before.empty() ? "" : before + " && ") + "'" TARVIK_BINARY_DIR "/bin/tarvik' " + arguments;
}

} // namespace

ToolRun run_tool(const std::string& arguments, const std::string& directory, const std::string& before)
{
    // The parentheses make the redirection cover cd and `before` too, not just the last command.
    return run_command("(" + tool_command(arguments, directory, before) + ") 2>&1");
}

ToolRun run_tool_split(const std::string& arguments, const std::string& directory)
{
    // The process id keeps test processes running in parallel apart; calls within one process
    // share the name and must not overlap.
    auto errors = std::filesystem::path(TARVIK_BINARY_DIR) / "tests" / ("tool-errors-" + std::to_string(::getpid()) + ".txt");
    std::filesystem::create_directories(errors.parent_path());
    ToolRun run = run_command(tool_command(arguments, directory) + " 2>'" + errors.string() + "'");
    run.errors = read_text(errors.string());
    std::filesystem::remove(errors);
    return run;
}

std::string scratch_directory(const std::string& name)
{
    auto path = std::filesystem::path(TARVIK_BINARY_DIR) / "tests" / "tools-scratch" / name;
    // Asking for a name again wipes what the earlier call's user left there.
    std::filesystem::remove_all(path);
    std::filesystem::create_directories(path);
    return path.string();
}

void write_text(const std::string& path, const std::string& text)
{
    std::ofstream out(path, std::ios::binary);
    out << text;
}

std::string read_text(const std::string& path)
{
    // A file that cannot be opened reads as "", just like an empty one.
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace tool_test
