// The control names a load checks: case-insensitive, a name once without an index or once
// for each index, and thousands of them without a false clash.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "host/name_set.h"

namespace {

TEST(NameSetTest, ANameIsTakenOnceWithoutAnIndexOrOnceForEachIndex)
{
    struct Case {
        const char* label;
        std::vector<std::pair<const char*, int>> names; // the last one is the one asked about
        bool taken;
    };
    const Case cases[] = {
        { "a fresh name", { { "A", -1 }, { "B", -1 } }, false },
        { "the same name", { { "Menu1", -1 }, { "Menu1", -1 } }, true },
        { "another case", { { "Menu1", -1 }, { "mENU1", -1 } }, true },
        { "a prefix", { { "Menu1", -1 }, { "Menu", -1 } }, false },
        { "two indices", { { "Arr", 0 }, { "arr", 1 } }, false },
        { "one index twice", { { "Arr", 3 }, { "ARR", 3 } }, true },
        { "an index after none", { { "Arr", -1 }, { "Arr", 0 } }, true },
        { "none after an index", { { "Arr", 5 }, { "Arr", -1 } }, true },
        { "none after two indices", { { "Arr", 0 }, { "Arr", 1 }, { "arr", -1 } }, true },
        { "an index of another name", { { "Arr", 0 }, { "Other", 0 } }, false },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        host::NameSet names;
        for (std::size_t i = 0; i + 1 < c.names.size(); ++i)
            ASSERT_TRUE(names.add(c.names[i].first, c.names[i].second));
        EXPECT_EQ(!names.add(c.names.back().first, c.names.back().second), c.taken);
    }
}

TEST(NameSetTest, ManyNamesAndIndicesThroughTheTablesGrowth)
{
    std::vector<std::string> texts;
    for (int i = 0; i < 3000; ++i)
        texts.push_back("Control" + std::to_string(i));
    host::NameSet names;
    for (const std::string& text : texts)
        ASSERT_TRUE(names.add(text, -1)) << text;
    for (int index = 0; index < 3000; ++index)
        ASSERT_TRUE(names.add("Arr", index)) << index;
    for (const std::string& text : texts)
        ASSERT_FALSE(names.add(text, -1)) << text;
    EXPECT_FALSE(names.add("arr", 2999));
    EXPECT_FALSE(names.add("ARR", -1));
    EXPECT_TRUE(names.add("Arr", 3000));
}

} // namespace
