// The saving process of scripts/soak_forms.sh, which kills it at random moments.
//
//   form_saver save DIR [COUNT]   saves DIR/Form1.frm COUNT times (default: until killed), each
//                                 a new generation N = 1, 2, ...: the form's caption "gN" in
//                                 the text file, and a Tarvik control whose Tag, "gN", a line
//                                 break and N % 700 dots, lives in the side file
//   form_saver check DIR          loads the form and prints "generation N" (exit 0), "mixed: ..."
//                                 (the two files come from different saves, exit 1) or
//                                 "unloadable: ..." (an error or a load warning other than a
//                                 recovery, exit 2)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/program.h"
#include "platform/sim/sim.h"

namespace {

constexpr const char* recovered = "was cut short after it was committed";

int save(const std::string& folder, long count)
{
    host::Host host(host::Environment::design);
    if (host::Status status = host.load_module(TARVIK_MODULE_PATH); !status) {
        std::fprintf(stderr, "form_saver: %s\n", status.message.c_str());
        return 2;
    }
    host::Form& form = host.new_form("Form1", host::Mode::design);
    auto control = form.add_control("Tarvik", "Tarvik1");
    if (!control) {
        std::fprintf(stderr, "form_saver: %s\n", control.error().c_str());
        return 2;
    }
    const std::string path = folder + "/Form1.frm";
    for (long generation = 1; count <= 0 || generation <= count; ++generation) {
        const std::string mark = "g" + std::to_string(generation);
        form.set_caption(mark);
        std::string tag = mark + "\n" + std::string(static_cast<std::size_t>(generation % 700), '.');
        if (host::Status status = host::set_property(control.value(), "Tag", host::Value { tag }); !status) {
            std::fprintf(stderr, "form_saver: Tag: %s\n", status.message.c_str());
            return 2;
        }
        if (host::Status status = form.save(path); !status) {
            std::fprintf(stderr, "form_saver: %s\n", status.message.c_str());
            return 2;
        }
    }
    return 0;
}

int check(const std::string& folder)
{
    host::Host host(host::Environment::design);
    if (host::Status status = host.load_module(TARVIK_MODULE_PATH); !status) {
        std::printf("unloadable: %s\n", status.message.c_str());
        return 2;
    }
    auto loaded = host.load_form(folder + "/Form1.frm", host::Mode::design);
    if (!loaded) {
        std::printf("unloadable: %s\n", loaded.error().c_str());
        return 2;
    }
    for (const std::string& warning : loaded.value()->load_warnings()) {
        if (warning.find(recovered) == std::string::npos) {
            std::printf("unloadable: warning: %s\n", warning.c_str());
            return 2;
        }
    }
    auto control = loaded.value()->control("Tarvik1");
    auto tag = control ? host::get_property(*control, "Tag") : host::Result<host::Value>(host::Status::failure(host::ERR_LOAD, "no Tarvik1"));
    if (!tag) {
        std::printf("unloadable: Tag: %s\n", tag.error().c_str());
        return 2;
    }
    const std::string& caption = loaded.value()->caption();
    const std::string& text = std::get<std::string>(tag.value());
    const std::string mark = text.substr(0, text.find('\n'));
    const long generation = std::atol(caption.c_str() + 1);
    const std::string expected_tag = caption + "\n" + std::string(static_cast<std::size_t>(generation % 700), '.');
    if (mark != caption || text != expected_tag) {
        std::printf("mixed: caption %s, Tag %s (%zu bytes)\n", caption.c_str(), mark.c_str(), text.size());
        return 1;
    }
    std::printf("generation %ld%s\n", generation, loaded.value()->load_warnings().empty() ? "" : " (recovered)");
    return 0;
}

} // namespace

int main(int argc, char** argv)
{
    sim::reset();
    if (argc >= 3 && std::strcmp(argv[1], "save") == 0)
        return save(argv[2], argc >= 4 ? std::atol(argv[3]) : 0);
    if (argc == 3 && std::strcmp(argv[1], "check") == 0)
        return check(argv[2]);
    std::fprintf(stderr, "usage: form_saver save DIR [COUNT] | form_saver check DIR\n");
    return 2;
}
