// A stream buffer that passes text on with its control characters escaped: "\x1B" for ESC,
// so that bytes from a form or a scenario never reach the terminal as commands. Line breaks
// and tabs pass as they are.
#pragma once

#include <streambuf>

namespace tarvik_tool {

class EscapingBuffer : public std::streambuf {
public:
    explicit EscapingBuffer(std::streambuf* target)
        : m_target(target)
    {
    }

protected:
    int_type overflow(int_type c) override;
    int sync() override { return m_target->pubsync(); }

private:
    std::streambuf* m_target;
};

} // namespace tarvik_tool
