// The saving process of scripts/soak_forms.sh, which kills it at random moments.
//
//   form_saver save DIR [COUNT]   loads DIR/Form1.frm (first writing it when it is not there: a
//                                 form of the classic designer with other controls, one with a
//                                 blob of its own in the side file, code after the form, and a
//                                 Tarvik control) and saves it COUNT times (default: until
//                                 killed), each a new generation N = 1, 2, ...: the form's
//                                 caption "gN" in the text file, and the Tarvik control's Tag,
//                                 "gN", a line break, N % 700 dots and "x", in the side file;
//                                 then two saves that change one file each: the Tag's "x"
//                                 made "y" (the side file alone), the form's width (the text)
//   form_saver check DIR          loads the form and prints "generation N" (exit 0), "mixed: ..."
//                                 (the two files come from different saves, or the other
//                                 controls' lines or bytes changed, exit 1) or "unloadable: ..."
//                                 (an error or a load warning other than a recovery, exit 2)
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>

#include "host/program.h"
#include "platform/sim/sim.h"

namespace {

constexpr const char* recovered = "was cut short after it was committed";

// The other controls of the form: their lines and their blob must come through every save.
constexpr std::string_view others_text = "   Begin VB.PictureBox Picture1 \r\n"
                                         "      Picture         =   \"Form1.frx\":0000\r\n"
                                         "   End\r\n";
constexpr std::string_view code = "End\r\nAttribute VB_Name = \"Form1\"\r\nPrivate Sub Form_Load()\r\nEnd Sub\r\n";
constexpr std::string_view others_blob { "lt\0\0\10\0\0\0PICTURE!", 16 };

std::string read_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

bool write_file(const std::string& path, std::string_view bytes)
{
    std::ofstream out(path, std::ios::binary);
    out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return out.good();
}

// The form the savers start from, written once.
bool write_seed(const std::string& folder)
{
    const std::string text = "VERSION 5.00\r\nBegin VB.Form Form1 \r\n   Caption         =   \"g0\"\r\n" + std::string(others_text)
        + "   Begin Tarvik.Tarvik Tarvik1 \r\n   End\r\n" + std::string(code);
    return write_file(folder + "/Form1.frx", others_blob) && write_file(folder + "/Form1.frm", text);
}

int save(const std::string& folder, long count)
{
    host::Host host(host::Environment::design);
    if (host::Status status = host.load_module(TARVIK_MODULE_PATH); !status) {
        std::fprintf(stderr, "form_saver: %s\n", status.message.c_str());
        return 2;
    }
    const std::string path = folder + "/Form1.frm";
    if (!std::ifstream(path) && !write_seed(folder)) {
        std::fprintf(stderr, "form_saver: cannot write %s\n", path.c_str());
        return 2;
    }
    auto loaded = host.load_form(path, host::Mode::design);
    if (!loaded) {
        std::fprintf(stderr, "form_saver: %s\n", loaded.error().c_str());
        return 2;
    }
    host::Form& form = *loaded.value();
    auto control = form.control("Tarvik1");
    if (!control) {
        std::fprintf(stderr, "form_saver: %s holds no Tarvik1\n", path.c_str());
        return 2;
    }
    for (long generation = 1; count <= 0 || generation <= count; ++generation) {
        const std::string mark = "g" + std::to_string(generation);
        form.set_caption(mark);
        std::string tag = mark + "\n" + std::string(static_cast<std::size_t>(generation % 700), '.') + "x";
        for (int step = 0; step < 3; ++step) {
            if (step == 1)
                tag.back() = 'y'; // the same size: the side file alone changes
            if (step == 2)
                form.set_client_size(form.client_width() == 4800 ? 4815 : 4800, form.client_height());
            if (host::Status status = host::set_property(*control, "Tag", host::Value { tag }); !status) {
                std::fprintf(stderr, "form_saver: Tag: %s\n", status.message.c_str());
                return 2;
            }
            if (host::Status status = form.save(path); !status) {
                std::fprintf(stderr, "form_saver: %s\n", status.message.c_str());
                return 2;
            }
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
    const bool tag_whole = text.size() == expected_tag.size() + 1 && text.starts_with(expected_tag) && (text.back() == 'x' || text.back() == 'y');
    if (mark != caption || !tag_whole) {
        std::printf("mixed: caption %s, Tag %s (%zu bytes)\n", caption.c_str(), mark.c_str(), text.size());
        return 1;
    }
    const std::string frm = read_file(folder + "/Form1.frm");
    if (frm.find(others_text) == std::string::npos || !frm.ends_with(code) || read_file(folder + "/Form1.frx").substr(0, others_blob.size()) != others_blob) {
        std::printf("mixed: the other controls' lines or bytes changed (generation %ld)\n", generation);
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
