// Windows that record the messages they receive: one of an API class (the 16-bit form, after
// the adapter's thunk) and one of a plain system class (the Win32 form).
#pragma once

#include <string>
#include <vector>

#include "platform/win32/win32.h"

namespace wine_tests {

struct ApiRecord {
    win16::UINT message;
    win16::WPARAM wparam;
    win16::LPARAM lparam;
};
struct SysRecord {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
};

// Messages that both recorders ignore, so that a trace holds what a test caused.
bool is_noise(UINT message);

// A window of an API class registered through win16::RegisterClass (4 extra bytes), whose
// procedure records every message and passes it on to win16::DefWindowProc.
class ApiRecorder {
public:
    explicit ApiRecorder(win16::DWORD style = win16::WS_POPUP, win16::HWND parent = nullptr);
    ~ApiRecorder();
    ApiRecorder(const ApiRecorder&) = delete;
    ApiRecorder& operator=(const ApiRecorder&) = delete;

    win16::HWND hwnd() const { return m_hwnd; }
    ::HWND sys_hwnd() const { return reinterpret_cast<::HWND>(m_hwnd); }
    std::vector<ApiRecord>& records();
    static const char* class_name();

private:
    win16::HWND m_hwnd = nullptr;
};

// A window of a plain system class that records every message and calls DefWindowProcA.
class SysRecorder {
public:
    explicit SysRecorder(DWORD style = win16::WS_POPUP, HWND parent = nullptr);
    ~SysRecorder();
    SysRecorder(const SysRecorder&) = delete;
    SysRecorder& operator=(const SysRecorder&) = delete;

    HWND hwnd() const { return m_hwnd; }
    std::vector<SysRecord>& records();

private:
    HWND m_hwnd = nullptr;
};

// The records of one message number, for a test that looks for one kind.
std::vector<ApiRecord> records_of(const std::vector<ApiRecord>& records, win16::UINT message);
std::vector<SysRecord> records_of(const std::vector<SysRecord>& records, UINT message);

// Delivers what is posted to this thread through the API's message loop functions.
int pump_api_messages();

std::string hex(unsigned long long value);

} // namespace wine_tests
