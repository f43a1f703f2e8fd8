// Edit distance between words, for suggestions.
#include "tools/tarvik/suggest.h"

#include <algorithm>
#include <cctype>

namespace tarvik_tool {

namespace {

char lower(char c) { return static_cast<char>(std::tolower(static_cast<unsigned char>(c))); }

// Insertions, deletions, substitutions and swaps of neighbours (optimal string alignment).
std::size_t distance(const std::string& a, const std::string& b)
{
    std::vector<std::vector<std::size_t>> d(a.size() + 1, std::vector<std::size_t>(b.size() + 1));
    for (std::size_t i = 0; i <= a.size(); ++i)
        d[i][0] = i;
    for (std::size_t j = 0; j <= b.size(); ++j)
        d[0][j] = j;
    for (std::size_t i = 1; i <= a.size(); ++i) {
        for (std::size_t j = 1; j <= b.size(); ++j) {
            std::size_t cost = lower(a[i - 1]) == lower(b[j - 1]) ? 0 : 1;
            d[i][j] = std::min({ d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost });
            if (i > 1 && j > 1 && lower(a[i - 1]) == lower(b[j - 2]) && lower(a[i - 2]) == lower(b[j - 1]))
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    }
    return d[a.size()][b.size()];
}

} // namespace

std::string nearest_word(const std::string& word, const std::vector<std::string>& candidates)
{
    // A word of up to three letters may have one wrong, a longer one two, and from nine
    // letters on a third of them (at most three); an option's dashes are not letters.
    std::size_t dashes = std::min(word.find_first_not_of('-'), word.size());
    std::size_t letters = word.size() - dashes;
    std::size_t allowed = letters <= 3 ? 1 : std::clamp<std::size_t>(letters / 3, 2, 3);
    std::string best;
    std::size_t best_distance = allowed + 1;
    for (auto& candidate : candidates) {
        std::size_t d = distance(word, candidate);
        if (d < best_distance) {
            best = candidate;
            best_distance = d;
        }
    }
    return best;
}

std::string word_list(const std::vector<std::string>& words)
{
    std::string list;
    for (auto& word : words)
        list += (list.empty() ? "" : ", ") + word;
    return list;
}

std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates)
{
    std::string nearest = nearest_word(word, candidates);
    return nearest.empty() ? std::string() : "; did you mean " + nearest + "?";
}

} // namespace tarvik_tool
