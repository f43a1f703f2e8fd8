// The platform's text functions: wsprintf with the platform's conversions and its
// 1024-byte limit, and the lstr* family (lstrcmp collates as the platform does; see
// collation.cpp).
//
// wsprintf as on the platform (TextTest.WsprintfFormats and
// TextTest.WsprintfStopsAt1024BytesWithTheTerminator pin it on both backends):
// - a conversion is %[-][#][0][width][.precision][l|h]type with type one of c d i u x X s;
//   other flags ('+', ' ') and unknown types print the type character itself and take no
//   argument; a lone '%' at the end prints nothing;
// - '0' pads numbers only and '-' overrides it; '#' prefixes x with 0x and X with 0X, and
//   the prefix does not count in the width (the sign does);
// - near the limit a field's width is cut to the room left, so its text still comes out;
// - the precision cuts a string and gives the least number of digits of a number; a
//   precision of 0 means none ("%.0s" prints the whole string);
// - a null string prints "(null)";
// - integers are 32-bit: %d, %i, %u, %x, %X and %c take an int, and so do %ld, %lu, %lx:
//   pass a LONG or DWORD (not a 64-bit long);
// - the output is cut to 1023 characters and always terminated; the answer is the number
//   of characters written (at most 1023).
#include <algorithm>
#include <cstdarg>
#include <cstdint>
#include <cstring>

#include "platform/api/text.h"
#include "platform/sim/collation.h"

namespace win16 {

namespace {

constexpr std::size_t s_limit = 1024; // bytes, terminator included

class Output {
public:
    explicit Output(char* buffer)
        : m_buffer(buffer)
    {
    }
    void put(char c)
    {
        if (m_length + 1 < s_limit)
            m_buffer[m_length++] = c;
    }
    void put(const char* text, std::size_t count)
    {
        for (std::size_t i = 0; i < count; ++i)
            put(text[i]);
    }
    void repeat(char c, int count)
    {
        for (int i = 0; i < count; ++i)
            put(c);
    }
    // The characters that still fit before the limit.
    int room() const { return static_cast<int>(s_limit - 1 - m_length); }
    int finish()
    {
        m_buffer[m_length] = '\0';
        return static_cast<int>(m_length);
    }

private:
    char* m_buffer;
    std::size_t m_length = 0;
};

struct Conversion {
    bool left = false; // '-'
    bool prefix = false; // '#'
    bool zero = false; // '0'
    int width = 0;
    int precision = 0; // 0: none
    char type = 0;
};

const char* parse_conversion(const char* f, Conversion& conversion)
{
    if (*f == '-') {
        conversion.left = true;
        ++f;
    }
    if (*f == '#') {
        conversion.prefix = true;
        ++f;
    }
    if (*f == '0') {
        conversion.zero = true;
        ++f;
    }
    while (*f >= '0' && *f <= '9') {
        if (conversion.width < 10000)
            conversion.width = conversion.width * 10 + (*f - '0');
        ++f;
    }
    if (*f == '.') {
        ++f;
        while (*f >= '0' && *f <= '9') {
            if (conversion.precision < 10000)
                conversion.precision = conversion.precision * 10 + (*f - '0');
            ++f;
        }
    }
    if (*f == 'l' || *f == 'h')
        ++f;
    conversion.type = *f;
    return *f ? f + 1 : f;
}

// A field's width is cut to the room left, so that near the limit the padding gives way to
// the field's text rather than push it out.
int field_width(const Output& out, const Conversion& conversion) { return std::min(conversion.width, out.room()); }

void put_padded(Output& out, const Conversion& conversion, const char* text, std::size_t length)
{
    const int width = field_width(out, conversion);
    int pad = width > static_cast<int>(length) ? width - static_cast<int>(length) : 0;
    if (!conversion.left)
        out.repeat(' ', pad);
    out.put(text, length);
    if (conversion.left)
        out.repeat(' ', pad);
}

void put_number(Output& out, const Conversion& conversion, std::uint32_t magnitude, bool negative, unsigned base, bool upper)
{
    char digits[16];
    int count = 0;
    const char* alphabet = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    do {
        digits[count++] = alphabet[magnitude % base];
        magnitude /= base;
    } while (magnitude != 0);
    int zeros = conversion.precision > count ? conversion.precision - count : 0;
    const char* prefix = "";
    if (negative)
        prefix = "-";
    else if (conversion.prefix && base == 16)
        prefix = upper ? "0X" : "0x";
    // The sign counts in the width, the hex prefix does not.
    int length = (negative ? 1 : 0) + zeros + count;
    const int width = field_width(out, conversion);
    int pad = width > length ? width - length : 0;
    if (!conversion.left && !conversion.zero)
        out.repeat(' ', pad);
    out.put(prefix, std::strlen(prefix));
    if (!conversion.left && conversion.zero)
        out.repeat('0', pad);
    out.repeat('0', zeros);
    while (count > 0)
        out.put(digits[--count]);
    if (conversion.left)
        out.repeat(' ', pad);
}

int format(char* buffer, const char* f, va_list args)
{
    Output out(buffer);
    while (*f) {
        if (*f != '%') {
            out.put(*f++);
            continue;
        }
        Conversion conversion;
        f = parse_conversion(f + 1, conversion);
        switch (conversion.type) {
        case 'c': {
            char c = static_cast<char>(va_arg(args, int));
            put_padded(out, conversion, &c, 1);
            break;
        }
        case 's': {
            const char* text = va_arg(args, const char*);
            if (!text)
                text = "(null)";
            std::size_t length = std::strlen(text);
            if (conversion.precision > 0 && static_cast<std::size_t>(conversion.precision) < length)
                length = static_cast<std::size_t>(conversion.precision);
            put_padded(out, conversion, text, length);
            break;
        }
        case 'd':
        case 'i': {
            std::int32_t value = va_arg(args, int);
            std::uint32_t magnitude = value < 0 ? 0u - static_cast<std::uint32_t>(value) : static_cast<std::uint32_t>(value);
            put_number(out, conversion, magnitude, value < 0, 10, false);
            break;
        }
        case 'u':
            put_number(out, conversion, static_cast<std::uint32_t>(va_arg(args, int)), false, 10, false);
            break;
        case 'x':
        case 'X':
            put_number(out, conversion, static_cast<std::uint32_t>(va_arg(args, int)), false, 16, conversion.type == 'X');
            break;
        case '\0':
            break; // a '%' at the end prints nothing
        default:
            out.put(conversion.type); // "%%", and unknown types, print the character
            break;
        }
    }
    return out.finish();
}

} // namespace

int wsprintf(char* buffer, const char* format_text, ...)
{
    if (!buffer)
        return 0;
    if (!format_text) {
        buffer[0] = '\0';
        return 0;
    }
    va_list args;
    va_start(args, format_text);
    int length = format(buffer, format_text, args);
    va_end(args);
    return length;
}

// A null string sorts before every string (TextTest.NullStringsSortFirstAndCountZero).
int lstrcmp(const char* a, const char* b)
{
    if (!a || !b)
        return a == b ? 0 : (a ? 1 : -1);
    return sim::collate(a, b);
}

// A null string on either side answers null and changes nothing.
char* lstrcpy(char* dest, const char* source)
{
    if (!dest || !source)
        return nullptr;
    std::strcpy(dest, source);
    return dest;
}

char* lstrcat(char* dest, const char* source)
{
    if (!dest || !source)
        return nullptr;
    std::strcat(dest, source);
    return dest;
}

int lstrlen(const char* text) { return text ? static_cast<int>(std::strlen(text)) : 0; }

} // namespace win16
