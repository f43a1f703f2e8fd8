// A lock on one form's files: the file <form>.lock, made with O_EXCL and holding the taker's
// process id. A second taker waits a bounded time, then gives up with an error naming the
// holder; a lock whose process is gone (killed in a save) is removed and taken.
#pragma once

#include <string>

#include "host/program.h"

namespace host {

// How long a taker waits for another process's lock, in milliseconds (10 s unless a test
// set it otherwise).
int lock_wait_ms();

class FormLock {
public:
    explicit FormLock(std::string frm_path)
        : m_path(std::move(frm_path) + ".lock")
    {
    }
    ~FormLock();
    FormLock(const FormLock&) = delete;
    FormLock& operator=(const FormLock&) = delete;

    // The error is ERR_SAVE; busy() then says whether another process holds the lock (rather
    // than the folder refusing a new file).
    Status take();
    bool held() const { return m_held; }
    bool busy() const { return m_busy; }
    const std::string& path() const { return m_path; }

private:
    std::string m_path;
    bool m_held = false;
    bool m_busy = false;
};

} // namespace host
