// Small text helpers of the tarvik command.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace tarvik_tool {

std::string_view trim(std::string_view text);
std::string trim_right(std::string_view text);
bool equals_ignoring_case(std::string_view a, std::string_view b);
bool starts_with_ignoring_case(std::string_view text, std::string_view prefix);
// The first blank-separated word and the trimmed rest.
std::pair<std::string_view, std::string_view> split_word(std::string_view text);
std::vector<std::string> split_words(std::string_view text);
std::vector<std::string> split(std::string_view text, char separator);
std::optional<int> parse_int(std::string_view text);
std::vector<std::string> lines_of(std::string_view text);
// The caption without its '&' markers ("&&" stays one '&').
std::string without_mnemonics(std::string_view caption);

} // namespace tarvik_tool
