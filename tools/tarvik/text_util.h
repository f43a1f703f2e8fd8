// Small text helpers of the tarvik command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "base/text.h"

namespace tarvik_tool {

using base::equal_ignoring_case;
using base::escaped;

std::string_view trim(std::string_view text);
std::string trim_right(std::string_view text);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
// The first blank-separated word and the trimmed rest.
std::pair<std::string_view, std::string_view> split_word(std::string_view text);
std::vector<std::string> split_words(std::string_view text);
std::vector<std::string> split(std::string_view text, char separator);
std::optional<int> parse_int(std::string_view text);
std::vector<std::string> lines_of(std::string_view text);

} // namespace tarvik_tool
