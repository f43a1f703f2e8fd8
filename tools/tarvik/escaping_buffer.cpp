// Escaping control characters on their way out; see escaping_buffer.h.
#include "tools/tarvik/escaping_buffer.h"

#include <cstdio>
#include <string>

namespace tarvik_tool {

namespace {

// Holds output in a block and, when it fills or is flushed, sends it to the target with control
// bytes other than line break and tab spelled out; bytes from 0x80 up pass, so UTF-8 stays
// readable.
bool passes(unsigned char byte) { return (byte >= 0x20 && byte != 0x7F) || byte == '\n' || byte == '\t'; }

} // namespace

bool EscapingBuffer::pass_on()
{
    std::string out;
    out.reserve(static_cast<std::size_t>(pptr() - pbase()) + 16);
    for (const char* at = pbase(); at < pptr(); ++at) {
        auto byte = static_cast<unsigned char>(*at);
        if (passes(byte)) {
            out += *at;
            continue;
        }
        char escaped[8];
        // Byte 0x07 becomes the four characters \x07, which fit in escaped with the closing zero.
        int length = std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
        out.append(escaped, static_cast<std::size_t>(length));
    }
    // Emptied before the write, so a block the target took only in part is not sent again.
    setp(m_block.data(), m_block.data() + m_block.size());
    return m_target->sputn(out.data(), static_cast<std::streamsize>(out.size())) == static_cast<std::streamsize>(out.size());
}

std::streambuf::int_type EscapingBuffer::overflow(int_type c)
{
    if (!pass_on())
        return traits_type::eof();
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    *pptr() = traits_type::to_char_type(c);
    pbump(1);
    return c;
}

} // namespace tarvik_tool
