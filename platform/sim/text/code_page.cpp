// Code page 1252: Latin-1 except for 0x80 to 0x9F, which hold punctuation and letters.
#include "platform/sim/text/code_page.h"

namespace sim::text {

namespace {

// 0x80 to 0x9F; the undefined bytes keep their own value.
constexpr char32_t s_high_controls[32] = {
    0x20AC,
    0x0081,
    0x201A,
    0x0192,
    0x201E,
    0x2026,
    0x2020,
    0x2021,
    0x02C6,
    0x2030,
    0x0160,
    0x2039,
    0x0152,
    0x008D,
    0x017D,
    0x008F,
    0x0090,
    0x2018,
    0x2019,
    0x201C,
    0x201D,
    0x2022,
    0x2013,
    0x2014,
    0x02DC,
    0x2122,
    0x0161,
    0x203A,
    0x0153,
    0x009D,
    0x017E,
    0x0178,
};

} // namespace

char32_t unicode_of(unsigned char byte)
{
    if (byte >= 0x80 && byte < 0xA0)
        return s_high_controls[byte - 0x80];
    return byte;
}

} // namespace sim::text
