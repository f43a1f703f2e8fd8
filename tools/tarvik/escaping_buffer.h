// A stream buffer that passes text on with its control characters escaped: "\x1B" for ESC,
// so that bytes from a form or a scenario never reach the terminal as commands. Line breaks
// and tabs pass as they are (texts of a form escape their own line breaks before they are
// printed: see escaped() in text_util.h). The text is kept in a block and passed on a block
// at a time, never a byte a call.
#pragma once

#include <array>
#include <streambuf>

namespace tarvik_tool {

class EscapingBuffer : public std::streambuf {
public:
    explicit EscapingBuffer(std::streambuf* target)
        : m_target(target)
    {
        setp(m_block.data(), m_block.data() + m_block.size());
    }
    ~EscapingBuffer() override { (void)pass_on(); }

protected:
    int_type overflow(int_type c) override;
    int sync() override { return pass_on() && m_target->pubsync() == 0 ? 0 : -1; }

private:
    // Escapes what the block holds onto the target and empties it; false when the target
    // took less.
    bool pass_on();

    std::streambuf* m_target;
    std::array<char, 4096> m_block {};
};

} // namespace tarvik_tool
