// The control names a load checks: case-insensitive, a name once without an index or once
// for each index, and thousands of them without a false clash.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "base/text.h"
#include "host/name_set.h"
#include "host/names.h"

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

// A name's key is read in one step of 16 bytes where the text holding it has them, else from
// a copy: both give the same hash, one for names that differ only in case, and the rule of
// is_identifier.
TEST(NameSetTest, ANamesKeyIsTheSameWhereverItStands)
{
    const std::string names[] = { "A", "a1", "Tarvik1", "TARVIK1", "tarvik1", "Tarvik_12345678", "Tarvik_123456789", "tarvik_123456789", "Tarvik_1234567890",
        std::string(40, 'n'), std::string(40, 'N'), std::string(41, 'n'), "1A", "_A", "A-B", "A B", "A.B", "\xC3\xA9t\xC3\xA9", "A\x7F", "Z", "z", "@", "[", "`", "{", "A@", "A[", "A`", "A{", "A/", "A:", "" };
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        const std::string within = name + std::string(16, '\n'); // room after the name
        const host::NameSet::Key roomy = host::NameSet::key_of(std::string_view(within).substr(0, name.size()), within);
        const host::NameSet::Key tight = host::NameSet::key_of(name);
        EXPECT_EQ(roomy.hash, tight.hash);
        EXPECT_EQ(roomy.identifier, host::is_identifier(name));
        EXPECT_EQ(tight.identifier, host::is_identifier(name));
        EXPECT_EQ(host::NameSet::key_of(base::lower(name)).hash, tight.hash);
    }
    // Each name is taken unless one before it differs from it only in case.
    host::NameSet set;
    for (std::size_t i = 0; i + 1 < std::size(names); ++i) {
        const bool earlier = std::any_of(names, names + i, [&](const std::string& other) { return base::equal_ignoring_case(other, names[i]); });
        EXPECT_EQ(set.add(names[i], -1), !earlier) << names[i];
    }
}

} // namespace
