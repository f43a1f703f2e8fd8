// Figures read from the platform, kept in the repository: tests/conformance/platform/<name>.txt
// holds the lines a case printed on the Win32 backend under Wine. A case prints its figures
// as lines on whichever backend runs it and compares them with the record, so the sim is
// checked against the platform's own numbers. The Wine suite writes the record instead of
// comparing when TARVIK_RECORD_PLATFORM is set (scripts/test_wine.sh, then commit the files).
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/conformance/backend.h"

namespace conformance {

inline std::string platform_record_path(const std::string& name)
{
    return std::string(TARVIK_SOURCE_DIR) + "/tests/conformance/platform/" + name + ".txt";
}

inline std::vector<std::string> read_lines(const std::string& path)
{
    std::vector<std::string> lines;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

// Writes beside the record and renames, so no half-written record stays.
inline bool write_record(const std::string& path, const std::vector<std::string>& lines)
{
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        for (const std::string& line : lines)
            out << line << '\n';
        if (!out.flush())
            return false;
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    return !error;
}

// Every line of `seen` must equal the record's line; a difference names the first lines
// that differ, up to ten.
inline void expect_platform_record(const std::string& name, const std::vector<std::string>& seen)
{
    const std::string path = platform_record_path(name);
    if (std::string(backend_name()) == "win32" && std::getenv("TARVIK_RECORD_PLATFORM") != nullptr) {
        EXPECT_TRUE(write_record(path, seen)) << "cannot write " << path;
        return;
    }
    const std::vector<std::string> recorded = read_lines(path);
    ASSERT_FALSE(recorded.empty()) << "no platform record " << path
                                   << " (TARVIK_RECORD_PLATFORM=1 scripts/test_wine.sh writes it)";
    int reported = 0;
    for (std::size_t i = 0; i < std::max(seen.size(), recorded.size()) && reported < 10; ++i) {
        const std::string mine = i < seen.size() ? seen[i] : "(none)";
        const std::string platform = i < recorded.size() ? recorded[i] : "(none)";
        if (mine != platform) {
            ADD_FAILURE() << backend_name() << " line " << i + 1 << ": " << mine << "\n  platform: " << platform;
            ++reported;
        }
    }
}

} // namespace conformance
