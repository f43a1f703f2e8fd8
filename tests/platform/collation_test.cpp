// The sim's collation compares in one walk, starting after the bytes two strings share. Here
// it is held to the comparison as its levels define it: each string's whole sequence of
// primary weights, then accents, then capitals, then set-aside marks with their positions,
// compared one level after the other. Random strings from an alphabet of the characters that
// make the levels differ (ligatures, accents, capitals, marks, the soft hyphen), many of them
// sharing a start, must get the same answer both ways.
#include <gtest/gtest.h>

#include <random>
#include <string>
#include <utility>
#include <vector>

#include "platform/sim/collation.h"

namespace {

struct LevelKeys {
    std::vector<int> primary;
    std::vector<int> accent;
    std::vector<int> capital;
    std::vector<std::pair<int, int>> marks; // (byte position, weight)
};

LevelKeys keys_of(const std::string& text)
{
    LevelKeys keys;
    auto add_letter = [&](const sim::CollationWeight& w) {
        keys.primary.push_back(w.primary);
        keys.accent.push_back(w.accent);
        keys.capital.push_back(w.capital);
    };
    for (std::size_t i = 0; i < text.size(); ++i) {
        const sim::CollationWeight& w = sim::collation_weight(static_cast<unsigned char>(text[i]));
        if (w.ignored)
            continue;
        if (w.expansion != nullptr) {
            for (const char* e = w.expansion; *e != '\0'; ++e)
                add_letter(sim::collation_weight(static_cast<unsigned char>(*e)));
        } else if (w.punctuation != 0) {
            keys.marks.emplace_back(static_cast<int>(i), w.punctuation);
        } else {
            add_letter(w);
        }
    }
    return keys;
}

template <typename T>
int compare_sequence(const std::vector<T>& a, const std::vector<T>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i] != b[i])
            return a[i] < b[i] ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

// More marks sort later; else the first differing mark: the earlier one sorts later, at the
// same place the heavier one.
int compare_marks(const std::vector<std::pair<int, int>>& a, const std::vector<std::pair<int, int>>& b)
{
    for (std::size_t i = 0; i < a.size() && i < b.size(); ++i) {
        if (a[i].first != b[i].first)
            return a[i].first < b[i].first ? 1 : -1;
        if (a[i].second != b[i].second)
            return a[i].second < b[i].second ? -1 : 1;
    }
    return a.size() == b.size() ? 0 : (a.size() < b.size() ? -1 : 1);
}

int compare_by_levels(const std::string& a, const std::string& b)
{
    const LevelKeys ka = keys_of(a);
    const LevelKeys kb = keys_of(b);
    if (int r = compare_sequence(ka.primary, kb.primary))
        return r;
    if (int r = compare_sequence(ka.accent, kb.accent))
        return r;
    if (int r = compare_sequence(ka.capital, kb.capital))
        return r;
    return compare_marks(ka.marks, kb.marks);
}

// Letters with their accented and capital forms, ligatures and what they expand to, marks,
// the soft hyphen, digits and symbols that share or neighbour a weight.
const std::string s_alphabet = "aAeE\xe9\xc9\xe0sS\xdf\xe6\xc6oO\x9c-'\x96\xad"
                               "1\xb9 ^\x88\x01z";

std::string random_text(std::mt19937& random, int max_length)
{
    std::string text(std::uniform_int_distribution<std::size_t>(0, static_cast<std::size_t>(max_length))(random), 'a');
    for (char& c : text)
        c = s_alphabet[random() % s_alphabet.size()];
    return text;
}

TEST(CollationTest, OneWalkAnswersAsTheLevelsOneAfterAnother)
{
    std::mt19937 random(20270102);
    int equal = 0;
    for (int round = 0; round < 40000; ++round) {
        // Half of the pairs share a start, so the walk begins in the middle of a string.
        const std::string start = round % 2 == 0 ? random_text(random, 4) : std::string();
        const std::string a = start + random_text(random, 5);
        const std::string b = start + random_text(random, 5);
        const int expected = compare_by_levels(a, b);
        equal += expected == 0 && a != b ? 1 : 0;
        ASSERT_EQ(sim::collate(a.c_str(), b.c_str()), expected) << '"' << a << "\" vs \"" << b << '"';
        ASSERT_EQ(sim::collate(b.c_str(), a.c_str()), -expected) << '"' << b << "\" vs \"" << a << '"';
    }
    // Equal pairs of different bytes are among them, not only identical strings.
    EXPECT_GT(equal, 50);
}

} // namespace
