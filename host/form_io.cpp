// Form-file handles: while the host saves or loads one property that the control keeps
// itself, the control writes or reads that property's bytes through VBWriteFormFile /
// VBReadFormFile with the handle the host passed in lParam. A read never goes past the
// property's bytes: what is missing is zero-filled, the session records a short read and the
// call answers ERR_INPUT_PAST_END.
#include <algorithm>
#include <cstring>
#include <vector>

#include "base/same_bytes.h"
#include "host/api/control_api.h"
#include "host/form_io.h"
#include "host/program.h"

namespace host {

namespace {

constexpr ERR ERR_BAD_FILE = 52; // the handle names no open form file

struct Session {
    FormFileWriteSession* write = nullptr;
    FormFileReadSession* read = nullptr;
};

struct OpenSession {
    HFORMFILE file;
    Session session;
};
// The sessions open now, the newest last: one for the property being saved or loaded,
// rarely more (a control that saves another while it saves), so a short list searched from
// its end. A load opens one for every control it records.
std::vector<OpenSession> s_sessions;
HFORMFILE s_next = 1;

const Session* session_of(HFORMFILE file)
{
    for (auto open = s_sessions.rbegin(); open != s_sessions.rend(); ++open) {
        if (open->file == file)
            return &open->session;
    }
    return nullptr;
}

// With others open: a handle none of them has.
[[gnu::noinline]] HFORMFILE open_among_others(Session session)
{
    while (s_next == 0 || session_of(s_next))
        ++s_next;
    HFORMFILE file = s_next++;
    s_sessions.push_back({ file, session });
    return file;
}

HFORMFILE open(Session session)
{
    // The usual: none open, and room for one (kept from the first), so no call at all.
    if (s_sessions.empty() && s_sessions.capacity() > 0 && s_next != 0) [[likely]] {
        HFORMFILE file = s_next++;
        s_sessions.push_back({ file, session });
        return file;
    }
    return open_among_others(session);
}

// Whether a write repeats the next expected bytes: then it is only counted.
bool repeats(FormFileWriteSession& session, const void* buffer, std::uint16_t count)
{
    if (!session.comparing || count > session.expected.size() - session.repeated || buffer == nullptr
        || std::memcmp(session.expected.data() + session.repeated, buffer, count) != 0)
        return false;
    session.repeated += count;
    return true;
}

// Any write but a short one that repeats the expected bytes: the bytes repeated so far are
// copied first when it does not.
[[gnu::noinline]] ERR write(FormFileWriteSession& session, const void* buffer, std::uint16_t count)
{
    if (count == 0)
        return 0;
    if (!buffer)
        return ERR_BAD_FILE;
    if (repeats(session, buffer, count))
        return 0;
    session.settle();
    auto& bytes = session.bytes;
    if (bytes.size() + count > max_blob_bytes)
        return ERR_BAD_FILE;
    const auto* begin = static_cast<const std::uint8_t*>(buffer);
    bytes.insert(bytes.end(), begin, begin + count);
    return 0;
}

} // namespace

HFORMFILE open_write_session(FormFileWriteSession& session) { return open({ &session, nullptr }); }
HFORMFILE open_read_session(FormFileReadSession& session) { return open({ nullptr, &session }); }
HFORMFILE renew_session(HFORMFILE file)
{
    // The usual: it is the only one open.
    if (!s_sessions.empty() && &s_sessions.back() == s_sessions.data() && s_sessions.back().file == file && s_next != 0) [[likely]]
        return s_sessions.back().file = s_next++;
    const Session* found = session_of(file);
    if (!found)
        return 0;
    const Session session = *found;
    close_session(file);
    return open(session);
}

// A session that is not the newest.
[[gnu::noinline]] void close_among_others(HFORMFILE file)
{
    std::erase_if(s_sessions, [file](const OpenSession& open) { return open.file == file; });
}

void close_session(HFORMFILE file)
{
    if (!s_sessions.empty() && s_sessions.back().file == file) [[likely]]
        s_sessions.pop_back();
    else
        close_among_others(file);
}

} // namespace host

extern "C" {

ERR VBReadFormFile(HFORMFILE file, void* buffer, std::uint16_t count)
{
    const host::Session* found = host::session_of(file);
    if (!found || !found->read) {
        if (buffer && count > 0)
            std::memset(buffer, 0, count);
        return host::ERR_BAD_FILE;
    }
    host::FormFileReadSession& session = *found->read;
    session.requested += count;
    if (count == 0)
        return 0;
    if (!buffer)
        return host::ERR_BAD_FILE;
    std::size_t available = session.bytes.size() - session.position;
    std::size_t taken = std::min<std::size_t>(count, available);
    if (taken > 0)
        std::memcpy(buffer, session.bytes.data() + session.position, taken);
    session.position += taken;
    if (taken < count) {
        std::memset(static_cast<std::uint8_t*>(buffer) + taken, 0, count - taken); // only what the blob cannot supply
        session.short_read = true;
        return host::ERR_INPUT_PAST_END;
    }
    return 0;
}

ERR VBWriteFormFile(HFORMFILE file, const void* buffer, std::uint16_t count)
{
    const host::Session* found = host::session_of(file);
    if (!found || !found->write)
        return host::ERR_BAD_FILE;
    // The usual while a load records: a count, repeating what a control like this one wrote,
    // compared inline.
    host::FormFileWriteSession& session = *found->write;
    if (count <= 8 && session.comparing && count > 0 && count <= session.expected.size() - session.repeated && buffer
        && base::same_bytes(reinterpret_cast<const char*>(session.expected.data() + session.repeated), static_cast<const char*>(buffer), count)) {
        session.repeated += count;
        return 0;
    }
    return host::write(session, buffer, count);
}
}
