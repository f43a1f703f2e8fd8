// The platform's word-sort collation of Windows-1252 text, rebuilt from lstrcmp's answers
// on the platform: single characters sorted against each other
// (TextTest.LstrcmpSortsSingleCharactersInThePlatformsOrder) and pairs that separate the
// levels (TextTest.LstrcmpOrders).
//
// Strings are compared level by level, each over the whole string:
// 1. the primary weights: symbols, then digits, then letters; a letter's primary weight is
//    its base letter, so case and accents do not count here ("ab" > "Aa", "\xe9b" > "ea");
//    "\xe6" and "\xdf" count as "ae" and "ss", "\x9c" as "oe";
// 2. the accents ("\xe9" > "e", and accents weigh more than case: "\xe9" > "E");
// 3. the case: a capital sorts after its small letter ("a" < "A", "Ab" > "aB");
// 4. the punctuation that word sort sets aside (apostrophe, hyphen, dashes and control
//    characters): a string with more of it sorts later ("co-op" > "coop"), at the same
//    count the one whose first differing mark stands earlier sorts later ("a-b" > "ab-"),
//    at the same place the heavier mark wins ("a-b" > "a'b").
// The soft hyphen (0xAD) weighs nothing, so a few different strings compare equal
// ("a\xad" "b" and "ab", "\xe6" and "ae", "^" and "\x88": TextTest.LstrcmpOrders).
#include <array>
#include <string_view>

#include "platform/sim/collation.h"

namespace sim {

namespace {

using Weight = CollationWeight;

// Set-aside punctuation, lightest first.
constexpr std::string_view s_punctuation = "\x01\x02\x03\x04\x05\x06\x07\x08\x0e\x0f\x10\x11\x12\x13\x14\x15\x16\x17\x18\x19\x1a\x1b\x1c\x1d\x1e\x1f\x7f"
                                           "'-\x96\x97";

// Symbols in the platform's order, each with a primary weight of its own.
constexpr std::string_view s_symbols = " \xa0\t\n\v\f\r!\"#$%&()*,./:;?@[\\]^_`{|}~\xa1\xa6\xa8\xaf\xb4\xb8\xbf\x98\x91\x92\x82\x93\x94\x84\x8b\x9b"
                                       "\xa2\xa3\xa4\xa5\x80+<=>\xb1\xab\xbb\xd7\xf7\xa7\xa9\xac\xae\xb0\xb5\xb6\xb7\x85\x86\x87\x95\x89\x81\x8d\x8f\x90\x9d";

// Digits and the characters that sort among them; a space-separated group shares a
// primary weight and its members take accents 0, 1, ...
constexpr std::string_view s_digit_groups[] = { "0", "\xbc", "\xbd", "\xbe", "1\xb9", "2\xb2", "3\xb3", "4", "5", "6", "7", "8", "9" };

// Letters: each group is small/capital pairs of one base letter, the plain pair first and
// the accented ones in the platform's order; a group's n-th pair takes accent n.
struct LetterGroup {
    std::string_view pairs; // small, capital, small, capital, ...; '\0' stands for "none"
};
constexpr LetterGroup s_letter_groups[] = {
    { std::string_view("aA\xaa\0\xe1\xc1\xe0\xc0\xe2\xc2\xe4\xc4\xe3\xc3\xe5\xc5", 16) },
    { "bB" },
    { "cC\xe7\xc7" },
    { "dD\xf0\xd0" },
    { "eE\xe9\xc9\xe8\xc8\xea\xca\xeb\xcb" },
    { std::string_view("fF\x83\0", 4) },
    { "gG" },
    { "hH" },
    { "iI\xed\xcd\xec\xcc\xee\xce\xef\xcf" },
    { "jJ" },
    { "kK" },
    { "lL" },
    { "mM" },
    { "nN\xf1\xd1" },
    { std::string_view("oO\xba\0\xf3\xd3\xf2\xd2\xf4\xd4\xf6\xd6\xf5\xd5\xf8\xd8", 16) },
    { "pP" },
    { "qQ" },
    { "rR" },
    { "sS\x9a\x8a" },
    { "tT" },
    { "\xfe\xde" }, // thorn: a letter of its own after t
    { std::string_view("\x99\0", 2) }, // the trade mark sign sorts after thorn
    { "uU\xfa\xda\xf9\xd9\xfb\xdb\xfc\xdc" },
    { "vV" },
    { "wW" },
    { "xX" },
    { "yY\xfd\xdd\xff\x9f" },
    { "zZ\x9e\x8e" },
};

struct Expansion {
    unsigned char character;
    const char* sorts_as;
};
constexpr Expansion s_expansions[] = {
    { 0xe6, "ae" },
    { 0xc6, "AE" },
    { 0x9c, "oe" },
    { 0x8c, "OE" },
    { 0xdf, "ss" },
};

constexpr unsigned char s_ignored = 0xad; // soft hyphen

std::array<Weight, 256> build_table()
{
    std::array<Weight, 256> table {};
    auto at = [&](char c) -> Weight& { return table[static_cast<unsigned char>(c)]; };
    for (std::size_t i = 0; i < s_punctuation.size(); ++i)
        at(s_punctuation[i]).punctuation = static_cast<unsigned char>(i + 1);
    unsigned short primary = 1;
    for (char c : s_symbols)
        at(c).primary = primary++;
    at('\x88') = at('^'); // the modifier circumflex sorts as '^'
    for (auto group : s_digit_groups) {
        for (std::size_t i = 0; i < group.size(); ++i) {
            at(group[i]).primary = primary;
            at(group[i]).accent = static_cast<unsigned char>(i);
        }
        ++primary;
    }
    for (const auto& group : s_letter_groups) {
        for (std::size_t i = 0; i < group.pairs.size(); i += 2) {
            for (std::size_t k = 0; k < 2 && i + k < group.pairs.size(); ++k) {
                char c = group.pairs[i + k];
                if (c == '\0')
                    continue;
                at(c).primary = primary;
                at(c).accent = static_cast<unsigned char>(i / 2);
                at(c).capital = static_cast<unsigned char>(k);
            }
        }
        ++primary;
    }
    for (const auto& e : s_expansions)
        table[e.character].expansion = e.sorts_as;
    table[s_ignored].ignored = true;
    return table;
}

const std::array<Weight, 256>& weights()
{
    static const auto table = build_table();
    return table;
}

// A string's letters in order: every character that is not set-aside punctuation or the
// soft hyphen, a ligature as the letters it sorts as. Answers null after the last.
class Letters {
public:
    explicit Letters(const char* text)
        : m_text(text)
    {
    }

    const Weight* next()
    {
        const auto& table = weights();
        for (;;) {
            if (m_expansion != nullptr && *m_expansion != '\0')
                return &table[static_cast<unsigned char>(*m_expansion++)];
            m_expansion = nullptr;
            const auto c = static_cast<unsigned char>(*m_text);
            if (c == 0)
                return nullptr;
            ++m_text;
            const Weight& w = table[c];
            if (w.ignored)
                continue;
            if (w.expansion != nullptr)
                m_expansion = w.expansion;
            else if (w.punctuation == 0)
                return &w;
        }
    }

private:
    const char* m_text;
    const char* m_expansion = nullptr;
};

int sign(int difference) { return difference < 0 ? -1 : (difference > 0 ? 1 : 0); }

// The first three levels in one walk: the primary weights decide at their first difference
// or, when one string's letters are a prefix of the other's, by length; only when the
// letters' primary weights are all equal (so the two have as many letters) do the first
// differing accent and, after it, capital decide.
int compare_letters(const char* a, const char* b)
{
    Letters la(a);
    Letters lb(b);
    int accent = 0;
    int capital = 0;
    for (;;) {
        const Weight* wa = la.next();
        const Weight* wb = lb.next();
        if (wa == nullptr || wb == nullptr) {
            if (wa != wb)
                return wa != nullptr ? 1 : -1;
            return accent != 0 ? accent : capital;
        }
        if (wa->primary != wb->primary)
            return wa->primary < wb->primary ? -1 : 1;
        if (accent == 0)
            accent = sign(wa->accent - wb->accent);
        if (capital == 0)
            capital = sign(wa->capital - wb->capital);
    }
}

// The set-aside punctuation of a string in order, each with its byte position counted from
// `origin`. Answers false after the last.
class Marks {
public:
    Marks(const char* origin, const char* from)
        : m_origin(origin)
        , m_text(from)
    {
    }

    bool next(int& position, unsigned char& weight)
    {
        const auto& table = weights();
        for (; *m_text != '\0'; ++m_text) {
            const Weight& w = table[static_cast<unsigned char>(*m_text)];
            if (!w.ignored && w.expansion == nullptr && w.punctuation != 0) {
                position = static_cast<int>(m_text - m_origin);
                weight = w.punctuation;
                ++m_text;
                return true;
            }
        }
        return false;
    }

private:
    const char* m_origin;
    const char* m_text;
};

// More marks sort later; at the same count the first differing mark decides, the one that
// stands earlier sorting later and, at the same place, the heavier one.
int compare_punctuation(const char* a, const char* b, int from)
{
    Marks ma(a, a + from);
    Marks mb(b, b + from);
    for (;;) {
        int pa = 0;
        int pb = 0;
        unsigned char wa = 0;
        unsigned char wb = 0;
        const bool more_a = ma.next(pa, wa);
        const bool more_b = mb.next(pb, wb);
        if (!more_a || !more_b)
            return more_a == more_b ? 0 : (more_a ? 1 : -1);
        if (pa != pb)
            return pa < pb ? 1 : -1;
        if (wa != wb)
            return wa < wb ? -1 : 1;
    }
}

} // namespace

const CollationWeight& collation_weight(unsigned char c) { return weights()[c]; }

// Bytes the two strings share at their start add the same letters and marks to both at the
// same places, so the comparison begins after them; the marks keep their positions.
int collate(const char* a, const char* b)
{
    int common = 0;
    while (a[common] != '\0' && a[common] == b[common])
        ++common;
    if (a[common] == b[common])
        return 0;
    if (int r = compare_letters(a + common, b + common))
        return r;
    return compare_punctuation(a, b, common);
}

} // namespace sim
