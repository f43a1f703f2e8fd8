// Errors as values, checked by the compiler: a fallible call answers a Status (0 for success,
// else an error number and a message) or a Result<T> (a value, or the Status that says why
// there is none). Both are [[nodiscard]]: a dropped result does not build.
//
// The host hands its error numbers (and a control's) to the program; code whose errors have
// no number of their own (the tools, the window system's file readers) uses Status::error.
#pragma once

#include <optional>
#include <string>
#include <utility>

namespace base {

struct [[nodiscard]] Status {
    // The number of an error known by its message alone.
    static constexpr int unnumbered = -1;

    int number = 0; // 0: success
    std::string message; // empty on success
    bool ok() const { return number == 0; }
    explicit operator bool() const { return ok(); }
    static Status success() { return {}; }
    static Status failure(int number, std::string message) { return { number, std::move(message) }; }
    static Status error(std::string message) { return { unnumbered, std::move(message) }; }
};

template <typename T>
class [[nodiscard]] Result {
public:
    Result(T value)
        : m_value(std::move(value))
    {
    }
    Result(Status status)
        : m_status(std::move(status))
    {
    }
    bool ok() const { return m_value.has_value(); }
    explicit operator bool() const { return ok(); }
    const T& value() const { return *m_value; }
    T& value() { return *m_value; }
    const T& operator*() const { return *m_value; }
    T& operator*() { return *m_value; }
    const T* operator->() const { return &*m_value; }
    T* operator->() { return &*m_value; }
    const Status& status() const { return m_status; }
    int error_number() const { return m_status.number; }
    const std::string& error() const { return m_status.message; }

private:
    std::optional<T> m_value;
    Status m_status;
};

} // namespace base
