// Escaping control characters on their way out; see escaping_buffer.h.
#include "tools/tarvik/escaping_buffer.h"

#include <cstdio>

namespace tarvik_tool {

// Receives each character written, since the class sets up no put area, and sends it on unchanged
// or as four characters such as \x1B.
std::streambuf::int_type EscapingBuffer::overflow(int_type c)
{
    if (traits_type::eq_int_type(c, traits_type::eof()))
        return traits_type::not_eof(c);
    auto byte = static_cast<unsigned char>(traits_type::to_char_type(c));
    // Bytes from 0x80 up pass too, which keeps UTF-8 text whole.
    if ((byte >= 0x20 && byte != 0x7F) || byte == '\n' || byte == '\t')
        return m_target->sputc(static_cast<char>(byte));
    char escaped[8];
    int length = std::snprintf(escaped, sizeof escaped, "\\x%02X", byte);
    return m_target->sputn(escaped, length) == length ? c : traits_type::eof();
}

} // namespace tarvik_tool
