// The commit record's text and the hash of the files it names; see commit_record.h.
#include "host/commit_record.h"

#include <bit>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <vector>

namespace host {

namespace {

constexpr std::string_view headers[] = { "tarvik form commit 1", "tarvik form commit 2" };

constexpr std::uint64_t rotate(std::uint64_t value, int bits) { return (value << bits) | (value >> (64 - bits)); }

// The finaliser of splitmix64: every bit of the result depends on every bit of the value.
constexpr std::uint64_t mixed(std::uint64_t value)
{
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}

// The eight bytes at `bytes` as a little-endian number, whatever the processor's order.
std::uint64_t word_at(const std::uint8_t* bytes)
{
    std::uint64_t word;
    std::memcpy(&word, bytes, sizeof word);
    if constexpr (std::endian::native == std::endian::big)
        word = __builtin_bswap64(word);
    return word;
}

constexpr std::uint64_t prime1 = 0x87c37b91114253d5ULL, prime2 = 0x4cf5ad432745937fULL;

constexpr std::uint64_t step(std::uint64_t lane, std::uint64_t word) { return rotate(lane ^ (word * prime1), 29) * prime2; }

// "<name>" (version 1) or "<name> <size> <hash in 16 hex digits>" (version 2).
std::optional<RecordedFile> parse_file(std::string_view text, int version)
{
    RecordedFile file;
    if (version == 1) {
        if (text.empty() || text.find(' ') != std::string_view::npos)
            return std::nullopt;
        file.name = std::string(text);
        return file;
    }
    std::size_t first = text.find(' ');
    std::size_t second = first == std::string_view::npos ? first : text.find(' ', first + 1);
    if (first == 0 || second == std::string_view::npos)
        return std::nullopt;
    std::string_view size = text.substr(first + 1, second - first - 1), hash = text.substr(second + 1);
    auto whole = [](std::string_view digits, std::uint64_t& value, int base) {
        auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value, base);
        return !digits.empty() && error == std::errc {} && end == digits.data() + digits.size();
    };
    if (!whole(size, file.size, 10) || hash.size() != 16 || !whole(hash, file.hash, 16))
        return std::nullopt;
    file.name = std::string(text.substr(0, first));
    return file;
}

std::string file_text(const RecordedFile& file)
{
    char numbers[48];
    std::snprintf(numbers, sizeof numbers, " %llu %016llx", static_cast<unsigned long long>(file.size), static_cast<unsigned long long>(file.hash));
    return file.name + numbers;
}

} // namespace

// Four lanes of eight bytes a step, each word spread over its lane before the next is added;
// the lanes do not wait for each other, so the processor runs them side by side.
std::uint64_t content_hash(std::span<const std::uint8_t> bytes)
{
    const std::uint64_t size = bytes.size();
    std::uint64_t lanes[4] = { 0x9e3779b97f4a7c15ULL ^ size, 0xc2b2ae3d27d4eb4fULL ^ size, 0x165667b19e3779f9ULL ^ size, 0x27d4eb2f165667c5ULL ^ size };
    std::size_t at = 0;
    for (; at + 32 <= bytes.size(); at += 32) {
        for (std::size_t lane = 0; lane < 4; ++lane)
            lanes[lane] = step(lanes[lane], word_at(bytes.data() + at + 8 * lane));
    }
    std::uint64_t state = mixed(lanes[0]) ^ rotate(mixed(lanes[1]), 16) ^ rotate(mixed(lanes[2]), 32) ^ rotate(mixed(lanes[3]), 48);
    for (; at + 8 <= bytes.size(); at += 8)
        state = step(state, word_at(bytes.data() + at));
    std::uint8_t tail[8] = {};
    if (at < bytes.size())
        std::memcpy(tail, bytes.data() + at, bytes.size() - at);
    return mixed(step(state, word_at(tail)) ^ size);
}

std::string record_text(const CommitRecord& record)
{
    return std::string(headers[1]) + "\nfrm " + file_text(record.frm) + "\nfrx " + (record.frx ? file_text(*record.frx) : "-") + "\nend\n";
}

std::optional<CommitRecord> parse_record(std::string_view text)
{
    std::vector<std::string_view> lines;
    while (!text.empty() && lines.size() <= 4) {
        std::size_t end = text.find('\n');
        if (end == std::string_view::npos)
            return std::nullopt; // a record always ends with a line break
        lines.push_back(text.substr(0, end));
        text.remove_prefix(end + 1);
    }
    if (lines.size() != 4 || !text.empty() || !lines[1].starts_with("frm ") || !lines[2].starts_with("frx ") || lines[3] != "end")
        return std::nullopt;
    CommitRecord record;
    record.version = lines[0] == headers[0] ? 1 : lines[0] == headers[1] ? 2
                                                                         : 0;
    if (record.version == 0)
        return std::nullopt;
    auto frm = parse_file(lines[1].substr(4), record.version);
    if (!frm)
        return std::nullopt;
    record.frm = std::move(*frm);
    if (lines[2] != "frx -") {
        record.frx = parse_file(lines[2].substr(4), record.version);
        if (!record.frx)
            return std::nullopt;
    }
    return record;
}

} // namespace host
