// Control instances: handles, records, names, windows.
#include "tests/host/host_fixture.h"

#include <vector>

#include "platform/api/window.h"

namespace host_test {
namespace {

using InstanceTest = HostFixture;

// Checks a live handle first, then changed copies of it, then the same handle after its control is
// gone and its slot is taken again. The null answers prove something only because the live handle
// resolves at the start.
TEST_F(InstanceTest, StaleAndForgedHandlesAreRefused)
{
    host::Control control = add();
    HCTL hctl = control.hctl();
    ASSERT_NE(VBDerefControl(hctl), nullptr);
    ASSERT_NE(VBGetControlHwnd(hctl), nullptr);

    struct Case {
        const char* label;
        HCTL hctl;
    };
    // Each of the first derived cases changes one part of the live value and keeps the rest. A
    // handle of 0x10010001, for example, would give 0x10000001, 0x10010002 and 0x00010001. The
    // other slot case needs this to be the only control, since hctl + 1 could otherwise name a
    // live neighbour.
    const Case forged[] = {
        { "zero", 0 },
        { "other generation", hctl ^ 0x00010000u },
        { "other slot", hctl + 1 },
        { "other kind", hctl ^ 0x10000000u },
        { "all ones", 0xFFFFFFFFu },
    };
    for (const Case& c : forged) {
        SCOPED_TRACE(c.label);
        EXPECT_EQ(VBDerefControl(c.hctl), nullptr);
        EXPECT_EQ(VBGetControlHwnd(c.hctl), nullptr);
        EXPECT_EQ(host::Control(c.hctl).exists(), false);
    }

    // Both control and hctl still hold the old value after this, so the calls below go through a
    // handle whose instance has ended. The property read must answer with an error number, not
    // just fail.
    ASSERT_TRUE(m_form->remove_control(control).ok());
    EXPECT_EQ(VBDerefControl(hctl), nullptr) << "a destroyed instance's handle must be stale";
    EXPECT_EQ(VBGetControlHwnd(hctl), nullptr);
    EXPECT_EQ(host::get_property(control, "Short").error_number(), host::ERR_NO_SUCH_CONTROL);

    // The slot is reused with a new generation: the old handle stays stale.
    host::Control next = add();
    EXPECT_NE(next.hctl(), hctl);
    EXPECT_EQ(VBDerefControl(hctl), nullptr);
    EXPECT_NE(VBDerefControl(next.hctl()), nullptr);
}

TEST_F(InstanceTest, EachInstanceHasItsOwnZeroedRecord)
{
    host::Control a = add();
    host::Control b = add();
    auto* ra = static_cast<std::uint8_t*>(VBDerefControl(a.hctl()));
    auto* rb = static_cast<std::uint8_t*>(VBDerefControl(b.hctl()));
    ASSERT_NE(ra, nullptr);
    ASSERT_NE(rb, nullptr);
    // Runs before any property is set, so every byte still has the value the host gave it at
    // creation.
    for (std::size_t i = 0; i < fake::RECORD_BYTES; ++i) {
        EXPECT_EQ(ra[i], 0) << "byte " << i;
        EXPECT_EQ(rb[i], 0) << "byte " << i;
    }
    // Short sits in the first two bytes of the record, so 1234 set by name is read back as a
    // 16-bit value at offset 0. record_field also gives 0 for a handle that does not resolve; the
    // earlier check on rb is what makes b's zero meaningful.
    ASSERT_TRUE(host::set_property(a, "Short", 1234).ok());
    EXPECT_EQ(record_field<std::int16_t>(a, 0), 1234);
    EXPECT_EQ(record_field<std::int16_t>(b, 0), 0) << "the second instance saw the first one's change";
}

TEST_F(InstanceTest, DefaultNamesTakeTheFirstFreeNumber)
{
    host::Control first = add();
    host::Control second = add();
    EXPECT_EQ(first.name(), "Fake1");
    EXPECT_EQ(second.name(), "Fake2");
    // Frees number 1 while Fake2 lives on, so the next default name is Fake1 and not Fake3.
    ASSERT_TRUE(m_form->remove_control(first).ok());
    EXPECT_EQ(add().name(), "Fake1");
    // The stem comes from the model, not from its class name, and each stem has its own numbers:
    // Visible1 is given although Fake1 is in use.
    EXPECT_EQ(add("", "FakeVisible").name(), "Visible1");
    EXPECT_EQ(m_form->control("fake2"), second) << "names are found without regard to case";
}

TEST_F(InstanceTest, NamesMustBeValidAndUnique)
{
    add("Menu1");
    // Differs from the existing name only in case. The error must quote the name as asked for,
    // MENU1, and the search is case-sensitive, so quoting Menu1 would fail.
    auto duplicate = m_form->add_control("Fake", "MENU1");
    EXPECT_EQ(duplicate.error_number(), host::ERR_BAD_PROPERTY_VALUE);
    EXPECT_NE(duplicate.error().find("MENU1"), std::string::npos) << duplicate.error();
    EXPECT_FALSE(m_form->add_control("Fake", "1abc").ok());
    auto unknown = m_form->add_control("Nothing");
    EXPECT_FALSE(unknown.ok());
    EXPECT_NE(unknown.error().find("Nothing"), std::string::npos) << unknown.error();
    EXPECT_EQ(host::testing::live_instances(), 1u) << "a refused control must leave no instance";
}

TEST_F(InstanceTest, WindowIsAChildOfTheFormAndRoutesToTheControlProcedure)
{
    host::Control control = add();
    win16::HWND hwnd = control.hwnd();
    ASSERT_NE(hwnd, nullptr);
    EXPECT_EQ(win16::GetParent(hwnd), m_form->hwnd());
    // Drops the creation messages, so that the last call recorded is the one sent here.
    // SendMessage returns only after the window procedure has run, so no message loop is needed.
    fake::calls().clear();
    win16::SendMessage(hwnd, win16::WM_USER + 7, 3, 0);
    ASSERT_FALSE(fake::calls().empty());
    EXPECT_EQ(fake::calls().back().hctl, control.hctl());
    EXPECT_EQ(fake::calls().back().msg, win16::WM_USER + 7);
    EXPECT_EQ(fake::calls().back().wparam, 3);
}

// The messages of a window's creation come before CreateWindow answers; each must reach the
// control being made, in the platform's order. A bare window of the same class reaches none.
TEST_F(InstanceTest, CreationMessagesReachTheControlBeingMadeAndBareWindowsNone)
{
    // A control that already exists, so that a creation message routed to the wrong instance would
    // show up under this handle.
    host::Control first = add();
    fake::calls().clear();
    host::Control second = add();
    std::vector<std::uint16_t> seen;
    for (const fake::Call& call : fake::calls()) {
        EXPECT_EQ(call.hctl, second.hctl()) << "message " << call.msg;
        seen.push_back(call.msg);
    }
    const std::vector<std::uint16_t> expected { win16::WM_CREATE, win16::WM_SIZE, win16::WM_MOVE, win16::WM_SHOWWINDOW };
    EXPECT_EQ(seen, expected);

    char class_name[128] = {};
    // Takes the class name from a live window, so the bare window below shares the control's
    // window class and procedure but has no instance.
    ASSERT_GT(win16::GetClassName(first.hwnd(), class_name, sizeof class_name), 0);
    fake::calls().clear();
    win16::HWND bare = win16::CreateWindow(class_name, "", win16::WS_CHILD | win16::WS_VISIBLE, 0, 0, 10, 10, m_form->hwnd(), nullptr, nullptr, nullptr);
    ASSERT_NE(bare, nullptr);
    win16::SendMessage(bare, win16::WM_USER + 7, 3, 0);
    win16::DestroyWindow(bare);
    // The streamed text is evaluated only when the check fails, so front() is never called on an
    // empty list.
    EXPECT_TRUE(fake::calls().empty()) << "a bare window reached control " << fake::calls().front().hctl;
    win16::SendMessage(first.hwnd(), win16::WM_USER + 7, 3, 0);
    ASSERT_EQ(fake::calls().size(), 1u);
    EXPECT_EQ(fake::calls().back().hctl, first.hctl());
}

// A control may make a bare window of its own class while its own window is being made:
// that window's creation is not taken for the control's, and the control still gets the
// rest of its own creation messages.
struct NestedCall {
    HCTL hctl;
    win16::HWND hwnd;
    std::uint16_t msg;
};
// Kept at namespace scope because the control procedure is a plain function pointer and cannot
// carry test state. The test resets both variables before it adds the control.
std::vector<NestedCall> s_nested_calls;
win16::HWND s_nested_bare = nullptr;
win16::LONG nesting_procedure(HCTL hctl, win16::HWND hwnd, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam)
{
    s_nested_calls.push_back({ hctl, hwnd, msg });
    // Without this guard, a WM_CREATE of the inner window that arrived here would make another
    // window, and so on without end.
    static bool making = false;
    if (msg == win16::WM_CREATE && !making) {
        making = true;
        char class_name[128] = {};
        if (win16::GetClassName(hwnd, class_name, sizeof class_name) > 0)
            s_nested_bare = win16::CreateWindow(class_name, "", win16::WS_CHILD | win16::WS_VISIBLE, 0, 0, 10, 10, win16::GetParent(hwnd), nullptr, nullptr, nullptr);
        making = false;
    }
    return VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
}

TEST_F(InstanceTest, ABareWindowMadeInsideACreationIsNotTakenForTheControl)
{
    // A copy, so the shared fake model keeps its own name and procedure. It is static so that the
    // pointer given to register_model stays valid until TearDown ends the host, after the test
    // body has returned.
    static MODEL model = *fake::model();
    model.npszClassName = "Nesting";
    model.pctlproc = nesting_procedure;
    ASSERT_TRUE(m_host->register_model(nullptr, &model).ok());
    s_nested_calls.clear();
    s_nested_bare = nullptr;

    host::Control control = add("", "Nesting");

    ASSERT_NE(s_nested_bare, nullptr) << "expected the bare window made";
    std::vector<std::uint16_t> seen;
    for (const NestedCall& call : s_nested_calls) {
        EXPECT_EQ(call.hctl, control.hctl()) << "message " << call.msg;
        // The handle alone would not expose a message of the inner window delivered under the
        // control's handle; the window tells them apart.
        EXPECT_EQ(call.hwnd, control.hwnd()) << "expected no message of the bare window, got " << call.msg;
        seen.push_back(call.msg);
    }
    const std::vector<std::uint16_t> expected { win16::WM_CREATE, win16::WM_SIZE, win16::WM_MOVE, win16::WM_SHOWWINDOW };
    EXPECT_EQ(seen, expected);
    EXPECT_EQ(VBGetControlHwnd(control.hctl()), control.hwnd());
    // No control owns this window, so the test destroys it itself.
    win16::DestroyWindow(s_nested_bare);
}

TEST_F(InstanceTest, DestroyingAnInstanceSendsWmDestroyWhileItsRecordIsThere)
{
    host::Control control = add();
    host::Status status = host::set_property(control, "Counter", 5);
    ASSERT_TRUE(status.ok()) << status.message;
    // Setting Counter has given the control an entry in the fake's states; its absence after
    // removal shows that the control cleaned up.
    ASSERT_EQ(fake::states().count(control.hctl()), 1u);
    ASSERT_TRUE(m_form->remove_control(control).ok());
    EXPECT_EQ(fake::states().count(control.hctl()), 0u) << "the control did not see WM_DESTROY";
    bool destroyed = false;
    for (auto& call : fake::calls())
        destroyed |= call.hctl == control.hctl() && call.msg == win16::WM_DESTROY;
    EXPECT_TRUE(destroyed);
}

TEST_F(InstanceTest, InvisibleAtRunTimeModelsShowOnlyInDesignMode)
{
    host::Form& running = m_host->new_form("Form2", host::Mode::run);
    struct Case {
        host::Form* form;
        const char* class_name;
        bool visible;
    };
    // Only Fake on the running form is hidden. FakeVisible on that same form must show, which
    // proves that the form itself does not hide its children.
    const Case cases[] = {
        { m_form, "Fake", true },
        { m_form, "FakeVisible", true },
        { &running, "Fake", false },
        { &running, "FakeVisible", true },
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.class_name) + (c.form == m_form ? " in design mode" : " at run time"));
        auto made = c.form->add_control(c.class_name);
        ASSERT_TRUE(made.ok()) << made.error();
        EXPECT_EQ(win16::IsWindowVisible(made->hwnd()) != 0, c.visible);
    }
}

TEST_F(InstanceTest, ClosingTheHostEndsEveryInstance)
{
    add();
    add();
    // Puts the third instance on another form and of another model, so closing the host must clear
    // more than one form. None is removed here.
    ASSERT_TRUE(m_host->new_form("Form2").add_control("FakeVisible").ok());
    EXPECT_EQ(host::testing::live_instances(), 3u);
    // TearDown checks that nothing is left.
}

} // namespace
} // namespace host_test
