// Opening a session: sim, host, module.
#include "tools/tarvik/session.h"

#include <filesystem>
#include <iostream>

#include "host/file_io.h"
#include "host/form_document.h"

#include "platform/sim/sim.h"
#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

namespace {

// Opens a session by resetting the simulator, settling the module's path and having a new host
// load it, and supplies helpers that find and name controls and read input text. Lookup and labels
// share the form name(index), so a label made here can be given back to find_control. Text from a
// file or standard input is held to the same byte limit and loses a leading UTF-8 byte order mark.
std::string_view without_byte_order_mark(std::string_view text)
{
    constexpr std::string_view mark = "\xEF\xBB\xBF";
    if (text.starts_with(mark))
        text.remove_prefix(mark.size());
    return text;
}

std::string module_beside_program()
{
    std::error_code error;
    // The link gives the program's real location, so the search does not depend on the working
    // directory or on how the program was started.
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
    sim::reset();
    Session session;
    session.module_path = module_option;
    // The first source that gives a path wins: the option, the environment variable, a module
    // found near the program, then the built-in default. An empty variable counts as unset.
    if (session.module_path.empty()) {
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
    // The path is put in front of the message because the user may not have chosen it.
    if (!status)
        return base::Status::error(session.module_path + ": " + status.message);
    return session;
}

namespace {

std::optional<std::int32_t> index_of(host::Control control)
{
    auto index = host::get_property(control, "Index");
    if (!index)
        return std::nullopt;
    // An Index that can be read must hold a 32-bit integer; std::get throws for another type.
    return std::get<std::int32_t>(index.value());
}

// "Popup(2)" -> Popup and 2; "Popup" -> Popup and no index.
std::pair<std::string, std::optional<std::int32_t>> split_index(const std::string& name)
{
    // The shortest name with an index has four characters, as in "A(0)". For "Popup(2)" the
    // bracket is at 5, so one character from 6 on is parsed. Brackets without a number stay part
    // of the name.
    if (name.size() < 4 || name.back() != ')')
        return { name, std::nullopt };
    std::size_t open = name.rfind('(');
    auto index = open == std::string::npos ? std::nullopt : parse_int(name.substr(open + 1, name.size() - open - 2));
    if (!index)
        return { name, std::nullopt };
    return { name.substr(0, open), *index };
}

} // namespace

std::string control_label(host::Control control)
{
    auto index = index_of(control);
    return control.name() + (index ? "(" + std::to_string(*index) + ")" : std::string());
}

std::string control_place(const host::Form& form, host::Control control)
{
    const host::LiveControl* live = form.document() ? form.document()->live_control(control.hctl()) : nullptr;
    // A control without a parent block, or one the document does not know, is placed on the form
    // itself.
    if (!live || !live->block->parent)
        return form.name();
    return host::block_path(*live->block->parent);
}

std::vector<host::Control> tarvik_controls(const host::Form& form)
{
    std::vector<host::Control> found;
    for (auto& control : form.controls()) {
        if (equal_ignoring_case(control.class_name(), "Tarvik"))
            found.push_back(control);
    }
    return found;
}

base::Result<host::Control> find_control(const host::Form& form, const std::string& name)
{
    if (name.empty()) {
        auto found = tarvik_controls(form);
        if (found.empty())
            return base::Status::error("the form has no Tarvik control");
        return found.front();
    }
    auto [wanted, index] = split_index(name);
    std::vector<host::Control> named;
    for (auto& control : form.controls()) {
        // Without an index every element of an array matches; with one, a control that has no
        // Index does not, not even for "Popup(0)".
        if (equal_ignoring_case(control.name(), wanted) && (!index || index_of(control) == index))
            named.push_back(control);
    }
    if (named.empty())
        return base::Status::error("the form has no control named " + name);
    // An array with a single element passes without an index, since there is nothing to choose
    // between.
    if (named.size() > 1) {
        std::string elements;
        for (auto& control : named)
            elements += (elements.empty() ? "" : ", ") + control_label(control);
        return base::Status::error(name + " is a control array of " + std::to_string(named.size()) + " (" + elements + "): name one of them");
    }
    return named.front();
}

std::string unloaded_properties(const host::Form& form)
{
    std::string list;
    for (const auto& unloaded : form.unloaded_properties())
        list += (list.empty() ? "" : ", ") + unloaded.control + "." + unloaded.property;
    return list;
}

base::Result<std::string> read_file(const std::string& path)
{
    auto bytes = host::read_regular_file(path, max_input_bytes);
    if (!bytes)
        return base::Status::error(bytes.error());
    return std::string(without_byte_order_mark(bytes->text()));
}

base::Result<std::string> read_standard_input()
{
    std::string text;
    char buffer[4096];
    // The last block is usually short: read() then fails although gcount() is above 0. Input of
    // 5000 bytes comes as 4096 and 904, and the next try gives 0 and ends the loop.
    while (std::cin.read(buffer, sizeof buffer) || std::cin.gcount() > 0) {
        text.append(buffer, static_cast<std::size_t>(std::cin.gcount()));
        // Checked after each block, so endless input is refused at most one buffer past the limit.
        if (text.size() > max_input_bytes)
            return base::Status::error("cannot read standard input: it holds more than " + std::to_string(max_input_bytes) + " bytes");
    }
    return std::string(without_byte_order_mark(text));
}

} // namespace tarvik_tool
