// The nearest known word to a misspelt one, for "did you mean ...?".
#pragma once

#include <string>
#include <vector>

namespace tarvik_tool {

// The candidate closest to `word` in edits (ignoring case) when it is close enough to be a
// likely misspelling, else empty.
std::string nearest_word(const std::string& word, const std::vector<std::string>& candidates);

// The words separated by ", ", for a message that lists them.
std::string word_list(const std::vector<std::string>& words);

// "; did you mean CANDIDATE?" for the nearest candidate, or empty when none is close.
std::string did_you_mean(const std::string& word, const std::vector<std::string>& candidates);

} // namespace tarvik_tool
