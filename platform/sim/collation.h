// The platform's case-sensitive collation of the ANSI code page (Windows-1252), as lstrcmp
// applies it.
#pragma once

namespace sim {

// What one character weighs at each level of the comparison.
struct CollationWeight {
    unsigned short primary = 0; // 0: no primary weight (punctuation or ignorable)
    unsigned char accent = 0;
    unsigned char capital = 0; // 1 for a capital letter
    unsigned char punctuation = 0; // weight of set-aside punctuation, 0 when not
    const char* expansion = nullptr; // characters this one sorts as (ligatures)
    bool ignored = false; // weighs nothing at any level (the soft hyphen)
};

const CollationWeight& collation_weight(unsigned char c);

// Answers -1, 0 or 1.
int collate(const char* a, const char* b);

} // namespace sim
