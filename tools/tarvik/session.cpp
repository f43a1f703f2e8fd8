// Opening a session: sim, host, module.
#include "tools/tarvik/session.h"

#include <filesystem>
#include <iostream>

#include "host/file_io.h"

#include "platform/sim/sim.h"
#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

namespace {

// Prepares what the subcommands work on: open_session resets the sim, makes a design host and
// loads the module into it, and find_control picks the control out of a form. The two readers load
// text under the same size limit and pass it through this helper, which drops a leading UTF-8
// mark. Failures come back as error results, not as printed messages.
std::string_view without_byte_order_mark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.starts_with(mark))
        text.remove_prefix(mark.size());
    return text;
}

// An empty answer means no module was found, which lets open_session go on to its next choice. The
// error_code overloads turn a file-system failure into that same answer instead of an exception.
std::string module_beside_program()
{
    std::error_code error;
    auto program = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error)
        return {};
    auto candidate = program.parent_path() / "libtarvik.so";
    if (std::filesystem::exists(candidate, error))
        return candidate.string();
#ifdef TARVIK_INSTALLED_MODULE
    // An installed tarvik: the module in the library folder of the same prefix.
    candidate = (program.parent_path() / TARVIK_INSTALLED_MODULE).lexically_normal();
    if (std::filesystem::exists(candidate, error))
        return candidate.string();
#endif
    return {};
}

} // namespace

base::Result<Session> open_session(const std::string& module_option)
{
    // The reset comes before the host is made, so the host starts on a fresh window system.
    sim::reset();
    Session session;
    session.module_path = module_option;
    if (session.module_path.empty()) {
        // A variable that is set but empty leaves the path empty, so the search goes on.
        if (const char* variable = std::getenv("TARVIK_MODULE"))
            session.module_path = variable;
    }
    if (session.module_path.empty())
        session.module_path = module_beside_program();
#ifdef TARVIK_DEFAULT_MODULE
    if (session.module_path.empty())
        session.module_path = TARVIK_DEFAULT_MODULE;
#endif
    session.host = std::make_unique<host::Host>(host::Environment::design);
    auto status = session.host->load_module(session.module_path);
    if (!status)
        return base::Status::error(session.module_path + ": " + status.message);
    return session;
}

base::Result<host::Control> find_control(const host::Form& form, const std::string& name)
{
    // A given name is looked up whatever the control's class; the class is tested just when the
    // name is empty.
    if (!name.empty()) {
        auto control = form.control(name);
        if (!control)
            return base::Status::error("the form has no control named " + name);
        return *control;
    }
    for (auto& control : form.controls()) {
        if (equal_ignoring_case(control.class_name(), "Tarvik"))
            return control;
    }
    return base::Status::error("the form has no Tarvik control");
}

base::Result<std::string> read_file(const std::string& path)
{
    auto bytes = host::read_regular_file(path, max_input_bytes);
    if (!bytes)
        return base::Status::error(bytes.error());
    // The helper returns a view, so the text is copied out before bytes goes away.
    return std::string(without_byte_order_mark(bytes->text()));
}

base::Result<std::string> read_standard_input()
{
    std::string text;
    char buffer[4096];
    // A short last block makes the read fail although it delivered bytes, so gcount is asked too:
    // 5000 bytes arrive as 4096, then 904 with the stream failed, then 0 ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        if (text.size() > max_input_bytes)
            return base::Status::error("cannot read standard input: it holds more than " + std::to_string(max_input_bytes) + " bytes");
    }
    return std::string(without_byte_order_mark(text));
}

} // namespace tarvik_tool
