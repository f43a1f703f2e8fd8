// Events: the parameter block decoded by the event's types, the program's handler, the log.
#include "tests/host/host_fixture.h"

#include "platform/api/window.h"

namespace host_test {
namespace {

// Events come from properties that only program code sets, so on a run-mode form.
class EventsTest : public HostFixture {
protected:
    // The base SetUp() runs first, then the switch to the run-mode form. A test added here finds
    // that form in m_form, with no control on it until it calls add().
    void SetUp() override
    {
        HostFixture::SetUp();
        use_run_form();
    }
};

TEST_F(EventsTest, ParametersAreDecodedInProfileOrder)
{
    host::Control control = add();
    ASSERT_TRUE(host::set_property(control, "Label", text("mnuOpen")).ok());
    std::vector<Value> seen;
    host::Control seen_control;
    // The handler is registered as "changed" while the log below answers "Changed", so event names
    // match without regard to case.
    m_form->on_event(control, "changed", [&](host::Control source, const std::vector<Value>& params) {
        seen_control = source;
        seen = params;
    });
    // Setting Fire makes the fake control call fire(), which puts the label's handle in slot 0 and
    // a pointer to -3 in slot 1. The handler still gets -3 first, because the decoder turns the
    // block back into declared order.
    ASSERT_TRUE(host::set_property(control, "Fire", -3).ok());
    EXPECT_EQ(seen_control, control);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], Value(-3));
    EXPECT_EQ(seen[1], text("mnuOpen"));
    ASSERT_EQ(m_form->events().size(), 1u);
    EXPECT_EQ(m_form->events()[0].control, control.name());
    EXPECT_EQ(m_form->events()[0].event, "Changed");
    EXPECT_EQ(m_form->events()[0].params, seen);
}

TEST_F(EventsTest, BlocksAreReadByTheirLayout)
{
    host::Control control = add();
    std::int16_t value = 12;
    const char bytes[] = { 'a', '\0', 'b' }; // a basic string may hold a zero byte
    HLSTR name = VBCreateHlstr(bytes, 3);
    ASSERT_NE(name, 0u);
    // Slots run from the last parameter to the first: Text, then Value. The third slot holds junk
    // that must not show up in the two decoded values.
    EVENTSLOT block[3] = { name, reinterpret_cast<EVENTSLOT>(&value), 0xDEADu };
    EXPECT_EQ(VBFireEvent(control.hctl(), 0, block), 0);
    ASSERT_EQ(m_form->events().size(), 1u);
    EXPECT_EQ(m_form->events()[0].params, (std::vector<Value> { Value(12), Value(std::string("a\0b", 3)) }));
    // Event 1 is Ping, declared with no parameters, so a null block is accepted here, while the
    // next test expects it to be refused for event 0.
    EXPECT_EQ(VBFireEvent(control.hctl(), 1, nullptr), 0) << "an event without parameters needs no block";
    EXPECT_EQ(m_form->events().back().event, "Ping");
    VBDestroyHlstr(name);
}

TEST_F(EventsTest, BadEventsAreRefusedAndRunNothing)
{
    host::Control control = add();
    int runs = 0;
    m_form->on_event(control, "Changed", [&](host::Control, const std::vector<Value>&) { ++runs; });
    std::int16_t value = 1;
    // The integer slot is good here, so only the string handle, which no call created, can cause
    // the refusal.
    EVENTSLOT stale_string[3] = { 0x12345678u, reinterpret_cast<EVENTSLOT>(&value), 0 };
    EVENTSLOT null_integer[3] = { 0, 0, 0 };
    struct Case {
        const char* label;
        HCTL hctl;
        std::uint16_t event;
        void* params;
    };
    // Flipping bit 16 changes the upper word of the handle and keeps the lower one, so the control
    // must be told apart by both. Event 2 is one past the last index, as Changed is 0 and Ping is
    // 1.
    const Case cases[] = {
        { "stale control", control.hctl() ^ 0x00010000u, 0, stale_string },
        { "unknown event", control.hctl(), 2, stale_string },
        { "no block", control.hctl(), 0, nullptr },
        { "invalid string handle", control.hctl(), 0, stale_string },
        { "null integer pointer", control.hctl(), 0, null_integer },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        EXPECT_NE(VBFireEvent(c.hctl, c.event, c.params), 0);
    }
    EXPECT_EQ(runs, 0);
    EXPECT_TRUE(m_form->events().empty());
}

TEST_F(EventsTest, HandlerMayChangeTheControlThatRaisedTheEvent)
{
    host::Control control = add();
    m_form->on_event(control, "Changed", [&](host::Control source, const std::vector<Value>&) {
        EXPECT_TRUE(host::set_property(source, "Counter", 9).ok());
        // The control goes away while its own fire() is still on the stack. The property set that
        // began it all must still answer ok.
        EXPECT_TRUE(m_form->remove_control(source).ok());
    });
    EXPECT_TRUE(host::set_property(control, "Fire", 1).ok());
    EXPECT_FALSE(control.exists());
}

TEST_F(EventsTest, PostedMessagesWaitForTheEndOfTheStatement)
{
    host::Control control = add();
    // A statement inside a handler does not run the message loop; the outer one does.
    int delivered_inside = -1;
    m_form->on_event(control, "Changed", [&](host::Control source, const std::vector<Value>&) {
        win16::PostMessage(source.hwnd(), win16::WM_USER + 9, 0, 0);
        EXPECT_TRUE(host::set_property(source, "Short", 1).ok());
        delivered_inside = 0;
        // The fake control records each message that reaches it, so a count of 0 shows the nested
        // set did not run the loop. The earlier -1 would remain if the handler had never run.
        for (auto& call : fake::calls())
            delivered_inside += call.msg == win16::WM_USER + 9;
    });
    ASSERT_TRUE(host::set_property(control, "Fire", 1).ok());
    EXPECT_EQ(delivered_inside, 0);
    int delivered = 0;
    for (auto& call : fake::calls())
        delivered += call.msg == win16::WM_USER + 9;
    EXPECT_EQ(delivered, 1);
}

} // namespace
} // namespace host_test
