// Small text helpers of the tarvik command.
#include "tools/tarvik/text_util.h"

#include <cctype>
#include <charconv>

namespace tarvik_tool {

// Cuts and compares text for the command's parsers. The functions that return a string_view hand
// out parts of the caller's text, which must outlive them, while those that return strings hold
// copies. split_words repeats split_word until no word is left, and lines_of builds on split.
// Characters are cast to unsigned char because std::isspace is undefined for negative values.
std::string_view trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

std::string trim_right(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return std::string(text);
}

bool starts_with_ignoring_case(std::string_view text, std::string_view prefix)
{
    return text.size() >= prefix.size() && equal_ignoring_case(text.substr(0, prefix.size()), prefix);
}

std::pair<std::string_view, std::string_view> split_word(std::string_view text)
{
    text = trim(text);
    std::size_t end = 0;
    while (end < text.size() && !std::isspace(static_cast<unsigned char>(text[end])))
        ++end;
    return { text.substr(0, end), trim(text.substr(end)) };
}

std::vector<std::string> split_words(std::string_view text)
{
    std::vector<std::string> words;
    for (;;) {
        auto [word, rest] = split_word(text);
        if (word.empty())
            return words;
        words.emplace_back(word);
        text = rest;
    }
}

std::vector<std::string> split(std::string_view text, char separator)
{
    std::vector<std::string> parts;
    std::size_t start = 0;
    // The loop runs one step past the last character so that the end closes a part as a separator
    // does: "a//b" gives a, an empty part and b, and empty text gives one empty part.
    for (std::size_t i = 0; i <= text.size(); ++i) {
        if (i == text.size() || text[i] == separator) {
            parts.emplace_back(text.substr(start, i - start));
            start = i + 1;
        }
    }
    return parts;
}

std::optional<int> parse_int(std::string_view text)
{
    int value = 0;
    auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // The whole text must be the number: "12px" stops early, and a leading plus or blank or a
    // value beyond int fails too.
    if (error != std::errc {} || end != text.data() + text.size() || text.empty())
        return std::nullopt;
    return value;
}

std::vector<std::string> lines_of(std::string_view text)
{
    std::vector<std::string> lines = split(text, '\n');
    for (auto& line : lines) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
    }
    // Just one empty line is dropped, the one split makes after a final newline: "a\n\n" gives a
    // and one empty line.
    if (!lines.empty() && lines.back().empty())
        lines.pop_back();
    return lines;
}

} // namespace tarvik_tool
