// Embedding the Tarvik control in a program: the host loads the control module and a form
// in run mode, the program assigns Action = 1 to open the control's menu and its Click
// handler prints what the user picked. Headless, the window system's script plays the user:
// it picks the entry named on the command line.
//
//   embed FORM.frm PICK [MODULE]      PICK: captions such as "File/Open", or "#0/#2"
#include <iostream>
#include <string>
#include <vector>

#include "host/program.h"
#include "platform/sim/input.h"

namespace {

std::vector<std::string> split_path(const std::string& text)
{
    std::vector<std::string> steps;
    std::size_t start = 0;
    for (std::size_t slash; (slash = text.find('/', start)) != std::string::npos; start = slash + 1)
        steps.push_back(text.substr(start, slash - start));
    steps.push_back(text.substr(start));
    return steps;
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3 && argc != 4) {
        std::cerr << "usage: embed FORM.frm PICK [MODULE]\n";
        return 2;
    }
    host::Host host(host::Environment::runtime);
    if (auto status = host.load_module(argc == 4 ? argv[3] : TARVIK_MODULE_FILE); !status) {
        std::cerr << "embed: " << status.message << "\n";
        return 1;
    }
    auto form = host.load_form(argv[1], host::Mode::run);
    if (!form) {
        std::cerr << "embed: " << form.error() << "\n";
        return 1;
    }
    std::optional<host::Control> menu;
    for (auto& control : form.value()->controls()) {
        if (control.class_name() == "Tarvik") {
            menu = control;
            break;
        }
    }
    if (!menu) {
        std::cerr << "embed: " << argv[1] << " holds no Tarvik control\n";
        return 1;
    }
    bool clicked = false;
    form.value()->on_event(*menu, "Click", [&clicked](host::Control control, const std::vector<host::Value>& params) {
        std::cout << control.name() << "_Click " << host::describe(params.at(0)) << ", " << host::describe(params.at(1)) << "\n";
        clicked = true;
    });

    sim::queue_action(sim::PickPath { split_path(argv[2]) });
    if (auto status = host::set_property(*menu, "Action", host::Value { 1 }); !status) {
        std::cerr << "embed: " << menu->name() << ".Action: " << status.message << "\n";
        return 1;
    }
    host::pump();
    if (!clicked) {
        std::cout << "no Click\n";
        return 1;
    }
    return 0;
}
