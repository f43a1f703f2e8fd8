// The module's allocation sites: a census from its machine code and the caller of a fault.
#include "tests/reliability/allocation_sites.h"

#include <cstdio>
#include <cstdlib>
#include <dlfcn.h>
#include <execinfo.h>
#include <filesystem>
#include <memory>
#include <optional>
#include <regex>
#include <string_view>

namespace reliability {

namespace {

// What the module calls to have something made for it. Names as objdump prints a call's
// target, up to the argument list.
constexpr const char* ALLOCATING_FUNCTIONS[] = {
    "win16::GlobalAlloc",
    "win16::GlobalReAlloc",
    "win16::CreateWindow",
    "win16::CreateWindowEx",
    "win16::CreatePopupMenu",
    "win16::CreateMenu",
    "win16::CreatePen",
    "win16::CreatePenIndirect",
    "win16::CreateSolidBrush",
    "win16::CreateBrushIndirect",
    "win16::CreateCompatibleDC",
    "win16::CreateCompatibleBitmap",
    "win16::CreateBitmap",
    "win16::LoadBitmap",
    "win16::GetDC",
    "win16::BeginPaint",
    "win16::MessageBox",
    "win16::DialogBoxParam",
    "win16::CreateDialogParam",
    "VBCreateHsz",
    "VBCreateHlstr",
    "VBDialogBoxParam",
};

// The whole name must match, so "win16::CreateWindowEx" needs its own entry beside
// "win16::CreateWindow".
bool allocating(std::string_view callee)
{
    for (const char* name : ALLOCATING_FUNCTIONS) {
        if (callee == name)
            return true;
    }
    return false;
}

// Returns the command's standard output. The exit status is dropped, so a command that can't be
// started and one that prints nothing both give an empty string, which callers take as failure.
std::string run(const std::string& command)
{
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe)
        return {};
    std::string out;
    char buffer[4096];
    while (std::size_t n = std::fread(buffer, 1, sizeof buffer, pipe.get()))
        out.append(buffer, n);
    return out;
}

// The error_code overload doesn't throw; a path that can't be resolved is returned unchanged.
std::string canonical(const std::string& path)
{
    std::error_code ignored;
    auto result = std::filesystem::canonical(path, ignored);
    return result.empty() ? path : result.string();
}

} // namespace

// Goes through the disassembly once, remembering the current function and the last allocating
// call. Sites are keyed by return address because that is what innermost_module_site() finds on
// the stack, so the two can be compared directly.
std::map<SiteOffset, Site> allocation_census(const std::string& module_path, std::string* error)
{
    std::map<SiteOffset, Site> sites;
    const std::string listing = run("objdump -d -C --no-show-raw-insn '" + module_path + "' 2>/dev/null");
    if (listing.empty()) {
        *error = "objdump printed nothing for " + module_path + " (is binutils installed?)";
        return sites;
    }
    // "0000000000012340 <tarvik::TARVIK::SHOWMENU()>:" opens a function;
    // "   1234a:\tcall   5678 <win16::CreateWindow(char const*, ...)@plt>" is a call.
    static const std::regex function_line(R"(^[0-9a-f]+ <(.*)>:$)");
    static const std::regex instruction_line(R"(^ *([0-9a-f]+):\s+(\S+)\s*(.*)$)");
    // Only calls through the procedure linkage table match, which are those that may leave the
    // module. The name ends before the argument list: "<win16::CreateWindow(char const*,
    // ...)@plt>" gives "win16::CreateWindow". The list is optional, so C functions match too.
    static const std::regex call_target(R"(<([^(<>@+]+)(\(.*\))?@plt>)");
    std::string function;
    std::optional<Site> pending; // a call whose return address is the next instruction
    std::size_t start = 0;
    while (start < listing.size()) {
        std::size_t end = listing.find('\n', start);
        if (end == std::string::npos)
            end = listing.size();
        const std::string line = listing.substr(start, end - start);
        start = end + 1;
        std::smatch match;
        if (std::regex_match(line, match, function_line)) {
            function = match[1];
            continue;
        }
        if (!std::regex_match(line, match, instruction_line))
            continue;
        const SiteOffset address = std::strtoull(match[1].str().c_str(), nullptr, 16);
        // This comes before the look at the current instruction, so that two allocating calls in a
        // row are both recorded. A five-byte call at 1234a is stored under 1234f, the address of
        // the instruction after it.
        if (pending) {
            pending->offset = address;
            sites[address] = *pending;
            pending.reset();
        }
        const std::string mnemonic = match[2];
        if (mnemonic != "call" && mnemonic != "jmp")
            continue;
        const std::string operands = match[3];
        std::smatch target;
        if (std::regex_search(operands, target, call_target) && allocating(target[1].str()))
            pending = Site { 0, target[1].str(), function };
    }
    if (sites.empty())
        *error = "no allocation call found in " + module_path;
    return sites;
}

// Walks from the innermost frame outwards and stops at the first one in the module. Subtracting
// the load address turns a frame into a census key: 0x7f000001234f with the module loaded at
// 0x7f0000000000 gives 0x1234f.
SiteOffset innermost_module_site(const std::string& module_path)
{
    // Resolved once, from the path of the first call; later calls reuse it.
    static const std::string module = canonical(module_path);
    void* frames[128];
    const int depth = backtrace(frames, 128);
    for (int i = 0; i < depth; ++i) {
        Dl_info info {};
        if (dladdr(frames[i], &info) == 0 || info.dli_fname == nullptr)
            continue;
        // Both sides are canonical, since the loader may report the module through a link or a
        // relative path.
        if (canonical(info.dli_fname) == module)
            return reinterpret_cast<SiteOffset>(frames[i]) - reinterpret_cast<SiteOffset>(info.dli_fbase);
    }
    return 0;
}

std::string source_of(const std::string& module_path, SiteOffset offset)
{
    char address[32];
    // A return address lies after the call and may already belong to the next source line. One
    // byte back is inside the call: 0x1234f is looked up as 0x1234e. The offset must therefore not
    // be 0.
    std::snprintf(address, sizeof address, "0x%zx", static_cast<std::size_t>(offset - 1));
    std::string out = run("addr2line -e '" + module_path + "' " + address + " 2>/dev/null");
    while (!out.empty() && (out.back() == '\n' || out.back() == ' '))
        out.pop_back();
    // Relative to the repository, and without a discriminator.
    const std::size_t root = out.find(TARVIK_SOURCE_DIR "/");
    if (root != std::string::npos)
        out.erase(0, root + std::string_view(TARVIK_SOURCE_DIR "/").size());
    // Cuts "menu_list.cpp:52 (discriminator 3)" down to "menu_list.cpp:52", so that one line
    // always reads the same.
    const std::size_t discriminator = out.find(" (discriminator");
    if (discriminator != std::string::npos)
        out.erase(discriminator);
    return out.empty() ? "?" : out;
}

} // namespace reliability
