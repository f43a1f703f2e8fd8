// Host strings: zero-terminated texts (HSZ) and counted basic strings (HLSTR), each in a
// table of validated handles. All live strings share one string space; a string that does
// not fit, or whose creation a test made fail, is not made and its handle is 0.
#include <cstring>
#include <memory>
#include <string>

#include "base/handle_table.h"
#include "host/api/control_api.h"
#include "host/strings.h"
#include "host/testing.h"

namespace host {

namespace {

constexpr std::uint32_t hsz_kind = 0x5;
constexpr std::uint32_t hlstr_kind = 0x6;

struct StringState {
    base::HandleTable<std::string> hsz { hsz_kind };
    base::HandleTable<std::string> hlstr { hlstr_kind };
    std::size_t bytes_in_use = 0;
    std::size_t space = 1024 * 1024;
    int fail_countdown = 0; // 0: no fault armed
    testing::StringFaultHook fault_hook = nullptr; // told of every armed fault that strikes
};

StringState& state()
{
    static StringState s;
    return s;
}

// Answers whether a string of `length` bytes may be made now.
bool reserve(std::size_t length)
{
    StringState& s = state();
    if (s.fail_countdown > 0 && --s.fail_countdown == 0) {
        if (s.fault_hook)
            s.fault_hook();
        return false;
    }
    if (length > s.space || s.bytes_in_use > s.space - length)
        return false;
    s.bytes_in_use += length;
    return true;
}

void release(std::size_t length) { state().bytes_in_use -= length; }

std::uint32_t add(base::HandleTable<std::string>& table, std::string text)
{
    std::size_t length = text.size();
    if (!reserve(length))
        return 0;
    std::uint32_t handle = table.add(std::make_unique<std::string>(std::move(text)));
    if (!handle)
        release(length);
    return handle;
}

void destroy(base::HandleTable<std::string>& table, std::uint32_t handle)
{
    if (auto text = table.remove(handle))
        release(text->size());
}

} // namespace

std::optional<std::string> hsz_text(HSZ hsz)
{
    if (auto* text = state().hsz.find(hsz))
        return *text;
    return std::nullopt;
}

std::optional<std::string> hlstr_bytes(HLSTR hlstr)
{
    if (auto* bytes = state().hlstr.find(hlstr))
        return *bytes;
    return std::nullopt;
}

namespace testing {

LiveStrings live_strings() { return { state().hsz.live(), state().hlstr.live() }; }
void set_string_space(std::size_t bytes) { state().space = bytes; }
void fail_nth_string(int n) { state().fail_countdown = n > 0 ? n : 0; }
void set_string_fault_hook(StringFaultHook hook) { state().fault_hook = hook; }

} // namespace testing

} // namespace host

extern "C" {

// The segment names the caller's data segment on the 16-bit host; the text is copied, so
// it plays no part here.
HSZ VBCreateHsz(std::uint16_t, const char* text)
{
    if (!text)
        return 0;
    return host::add(host::state().hsz, std::string(text));
}

void VBDestroyHsz(HSZ hsz) { host::destroy(host::state().hsz, hsz); }

const char* VBDerefHsz(HSZ hsz)
{
    auto* text = host::state().hsz.find(hsz);
    return text ? text->c_str() : nullptr;
}

HLSTR VBCreateHlstr(const void* bytes, std::uint16_t length)
{
    if (!bytes && length > 0)
        return 0;
    std::string text;
    if (length > 0)
        text.assign(static_cast<const char*>(bytes), length);
    return host::add(host::state().hlstr, std::move(text));
}

void VBDestroyHlstr(HLSTR hlstr) { host::destroy(host::state().hlstr, hlstr); }

const char* VBDerefHlstrLen(HLSTR hlstr, std::uint16_t* length)
{
    auto* bytes = host::state().hlstr.find(hlstr);
    if (length)
        *length = bytes ? static_cast<std::uint16_t>(bytes->size()) : 0;
    return bytes ? bytes->c_str() : nullptr;
}
}
