// The nearest known word to a misspelt one, for "did you mean ...?".
#pragma once

#include <string>
#include <vector>

namespace tarvik_tool {

// The candidate closest to `word` in edits (ignoring case) when it is close enough to be a
// likely misspelling, else empty.
std::string nearest_word(const std::string& word, const std::vector<std::string>& candidates);

} // namespace tarvik_tool
