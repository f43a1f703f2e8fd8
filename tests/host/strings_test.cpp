// Host strings: validated handles, accounting, string space and injected failures.
#include "tests/host/host_fixture.h"

namespace host_test {
namespace {

using StringsTest = HostFixture;

// Both kinds of handle are checked for kind as well as for liveness, so handing one kind to the
// other kind's functions gives null or is ignored, and the live counts stay at one each.
TEST_F(StringsTest, HandlesAreCountedAndGoStaleWhenDestroyed)
{
    HSZ hsz = VBCreateHsz(0, "Defined");
    HLSTR hlstr = VBCreateHlstr("abc", 3);
    ASSERT_NE(hsz, 0u);
    ASSERT_NE(hlstr, 0u);
    EXPECT_EQ(host::testing::live_strings(), (host::testing::LiveStrings { 1, 1 }));
    EXPECT_STREQ(VBDerefHsz(hsz), "Defined");
    std::uint16_t length = 0;
    ASSERT_NE(VBDerefHlstrLen(hlstr, &length), nullptr);
    EXPECT_EQ(std::string(VBDerefHlstrLen(hlstr, &length), length), "abc");

    EXPECT_EQ(VBDerefHsz(hlstr), nullptr) << "an HLSTR is no HSZ";
    EXPECT_EQ(VBDerefHlstrLen(hsz, &length), nullptr) << "an HSZ is no HLSTR";
    VBDestroyHsz(hlstr); // refused: the wrong kind
    EXPECT_EQ(host::testing::live_strings(), (host::testing::LiveStrings { 1, 1 }));

    VBDestroyHsz(hsz);
    VBDestroyHlstr(hlstr);
    EXPECT_EQ(VBDerefHsz(hsz), nullptr);
    // The preset 77 makes the next check meaningful: a 0 afterwards can only come from the failing
    // call, which clears the length as well as returning null.
    length = 77;
    EXPECT_EQ(VBDerefHlstrLen(hlstr, &length), nullptr);
    EXPECT_EQ(length, 0);
    VBDestroyHlstr(hlstr); // a second destroy is refused, not a double free
    EXPECT_EQ(host::testing::live_strings(), (host::testing::LiveStrings { 0, 0 }));
}

TEST_F(StringsTest, EmptyStringsAreStrings)
{
    HLSTR empty = VBCreateHlstr(nullptr, 0);
    ASSERT_NE(empty, 0u);
    // Starting at 9 shows that the call really writes a length of 0. An empty string is a live
    // handle with a non-null pointer, unlike a failed creation, which is handle 0.
    std::uint16_t length = 9;
    ASSERT_NE(VBDerefHlstrLen(empty, &length), nullptr);
    EXPECT_EQ(length, 0);
    VBDestroyHlstr(empty);
    EXPECT_EQ(VBCreateHlstr(nullptr, 4), 0u) << "no bytes for a length of 4";
    EXPECT_EQ(VBCreateHsz(0, nullptr), 0u);
}

TEST_F(StringsTest, StringsThatDoNotFitAreNotMade)
{
    // The limit is inclusive: 6 + 4 fills the 10 bytes exactly and succeeds. Once the six bytes
    // are released, 4 + 5 = 9 fits, although the same five bytes were refused before.
    host::testing::set_string_space(10);
    HLSTR six = VBCreateHlstr("123456", 6);
    ASSERT_NE(six, 0u);
    EXPECT_EQ(VBCreateHlstr("12345", 5), 0u) << "6 + 5 bytes exceed the space of 10";
    HLSTR four = VBCreateHlstr("1234", 4);
    EXPECT_NE(four, 0u);
    VBDestroyHlstr(six);
    HLSTR again = VBCreateHlstr("12345", 5);
    EXPECT_NE(again, 0u) << "destroying a string gives its space back";
    VBDestroyHlstr(four);
    VBDestroyHlstr(again);
}

TEST_F(StringsTest, InjectedFailureHitsTheNthCreation)
{
    // One counter covers both kinds: the HSZ is creation 1 and the HLSTR is creation 2, which
    // fails. The third succeeds, so the injected failure strikes once.
    host::testing::fail_nth_string(2);
    HSZ first = VBCreateHsz(0, "one");
    HLSTR second = VBCreateHlstr("two", 3);
    HSZ third = VBCreateHsz(0, "three");
    EXPECT_NE(first, 0u);
    EXPECT_EQ(second, 0u);
    EXPECT_NE(third, 0u);
    VBDestroyHsz(first);
    VBDestroyHsz(third);
}

TEST_F(StringsTest, AFailedStringIsAnErrorForTheProgram)
{
    host::Control control = add();
    // Armed only after the control exists, so the failure lands on a string needed by the
    // assignment. The old empty title must survive it.
    host::testing::fail_nth_string(1);
    host::Status status = host::set_property(control, "Title", text("x"));
    EXPECT_EQ(status.number, host::ERR_OUT_OF_STRING_SPACE) << status.message;
    EXPECT_EQ(host::get_property(control, "Title").value(), text(""));
}

} // namespace
} // namespace host_test
