// The system colours the sim paints with, compared with what the platform answers for every
// index of its default setup (platform_record.h).
#include <cstdio>
#include <string>
#include <vector>

#include "tests/conformance/platform_record.h"

namespace conformance {
namespace {

constexpr int kColorIndices = 31; // COLOR_SCROLLBAR to COLOR_MENUBAR

TEST(SystemColors, EveryIndexAnswersThePlatformsColour)
{
    start_test();
    std::vector<std::string> lines;
    for (int index = 0; index < kColorIndices; ++index) {
        const std::uint32_t c = system_color(index);
        char line[64];
        std::snprintf(line, sizeof line, "color %d: %u %u %u", index, c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF);
        lines.push_back(line);
    }
    expect_platform_record("system_colors", lines);
}

} // namespace
} // namespace conformance
