// The tarvik command: the control, the host and the window system from a terminal.
#include <cstring>
#include <iostream>

#include "tools/tarvik/commands.h"

namespace {

void print_overview(std::ostream& out)
{
    out << "usage: tarvik COMMAND [ARGS...]   (tarvik COMMAND --help for a command's help)\n\ncommands:\n";
    for (auto* command = tarvik_tool::commands(); command->name; ++command)
        out << "  " << command->name << std::string(10 - std::strlen(command->name), ' ') << command->summary << "\n";
}

} // namespace

int main(int argc, char** argv)
{
    if (argc < 2 || std::strcmp(argv[1], "--help") == 0 || std::strcmp(argv[1], "help") == 0) {
        print_overview(std::cout);
        return argc < 2 ? 2 : 0;
    }
    for (auto* command = tarvik_tool::commands(); command->name; ++command) {
        if (std::strcmp(argv[1], command->name) != 0)
            continue;
        tarvik_tool::Arguments args(argv + 2, argv + argc);
        for (auto& arg : args) {
            if (arg == "--help" || arg == "-h") {
                std::cout << command->usage;
                return 0;
            }
        }
        return command->run(args, std::cout, std::cerr);
    }
    std::cerr << "tarvik: unknown command '" << argv[1] << "'\n";
    print_overview(std::cerr);
    return 2;
}
