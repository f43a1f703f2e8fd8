// The design dialog in the sim, from the test's own copy of the control: the module's
// resources registered under a test instance, helpers that read and set the list box and the
// fields, and two ways to run the dialog:
//   - with_dialog: a body runs inside the DESIGN dialog before it is shown, with a procedure
//     that routes nothing, so that a command's own effect shows alone;
//   - run_design: TARVIK's own procedure, driven by the scripted user, with a snapshot of the
//     lines and fields taken when the Cancel command arrives.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "control/model.h"
#include "control/tarvik.h"
#include "control/designer/designer.h"
#include "control/designer/list_line.h"
#include "host/program.h"
#include "control/menu/menu_list.h"
#include "platform/api/platform.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"
#include "tests/support/menu_entries.h"

extern "C" const SimResourceDirectory SIM_RESOURCES;

namespace designer_test {

using tarvik::LineEntry;
using tarvik::MenuItem;
using tarvik::TARVIK;
using namespace win16;

inline HINSTANCE test_instance() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7A00)); }

inline LineEntry entry(int level, const std::string& caption, const std::string& name, int checked = 0, int enabled = 1, int visible = 1)
{
    LineEntry e;
    e.level = static_cast<std::int16_t>(level);
    tarvik::copy_bounded(e.caption, caption.c_str(), sizeof e.caption);
    tarvik::copy_bounded(e.name, name.c_str(), sizeof e.name);
    e.checked = static_cast<std::int16_t>(checked);
    e.enabled = static_cast<std::int16_t>(enabled);
    e.visible = static_cast<std::int16_t>(visible);
    return e;
}
inline LineEntry at_level(LineEntry e, int level)
{
    e.level = static_cast<std::int16_t>(level);
    return e;
}
inline LineEntry blank(int level) { return entry(level, "", " ", 0, 1, 1); }

inline std::string line_of(const LineEntry& e)
{
    char line[tarvik::LINE_BUFFER_SIZE];
    tarvik::format_line(e, line);
    return line;
}
inline std::vector<std::string> lines_of(const std::vector<LineEntry>& entries)
{
    std::vector<std::string> result;
    for (const LineEntry& e : entries)
        result.push_back(line_of(e));
    return result;
}

// The list box and the fields.
inline std::vector<std::string> lines(HWND dialog)
{
    std::vector<std::string> result;
    const int n = static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        char text[tarvik::LINE_BUFFER_SIZE] = {};
        SendDlgItemMessage(dialog, IDC_LIST, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(text));
        result.push_back(text);
    }
    return result;
}
inline void fill(HWND dialog, const std::vector<LineEntry>& entries)
{
    for (const std::string& text : lines_of(entries))
        SendDlgItemMessage(dialog, IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text.c_str()));
}
inline int selection(HWND dialog) { return static_cast<int>(SendDlgItemMessage(dialog, IDC_LIST, LB_GETCURSEL, 0, 0)); }
inline void select(HWND dialog, int index) { SendDlgItemMessage(dialog, IDC_LIST, LB_SETCURSEL, static_cast<WPARAM>(index), 0); }

struct Fields {
    std::string caption;
    std::string name;
    int checked = 0;
    int enabled = 0;
    int visible = 0;
    bool operator==(const Fields&) const = default;
};
inline std::string describe(const Fields& f)
{
    return "caption \"" + f.caption + "\" name \"" + f.name + "\" checks " + std::to_string(f.checked) + std::to_string(f.enabled) + std::to_string(f.visible);
}
inline Fields fields_of(const LineEntry& e) { return { e.caption, e.name, e.checked, e.enabled, e.visible }; }
inline Fields fields(HWND dialog)
{
    char caption[256] = {};
    char name[256] = {};
    SendDlgItemMessage(dialog, IDC_CAPTION, WM_GETTEXT, sizeof caption, reinterpret_cast<LPARAM>(caption));
    SendDlgItemMessage(dialog, IDC_NAME, WM_GETTEXT, sizeof name, reinterpret_cast<LPARAM>(name));
    auto check = [dialog](int id) { return static_cast<int>(SendDlgItemMessage(dialog, id, BM_GETCHECK, 0, 0)); };
    return { caption, name, check(IDC_CHECKED), check(IDC_ENABLED), check(IDC_VISIBLE) };
}
inline void set_fields(HWND dialog, const Fields& f)
{
    SendDlgItemMessage(dialog, IDC_CAPTION, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(f.caption.c_str()));
    SendDlgItemMessage(dialog, IDC_NAME, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(f.name.c_str()));
    SendDlgItemMessage(dialog, IDC_CHECKED, BM_SETCHECK, static_cast<WPARAM>(f.checked), 0);
    SendDlgItemMessage(dialog, IDC_ENABLED, BM_SETCHECK, static_cast<WPARAM>(f.enabled), 0);
    SendDlgItemMessage(dialog, IDC_VISIBLE, BM_SETCHECK, static_cast<WPARAM>(f.visible), 0);
}

// The command a button sends: WM_COMMAND packed the 16-bit way.
inline LRESULT send_command(HWND dialog, int id, WORD code)
{
    const WORD control = window_handle_to_word(GetDlgItem(dialog, id));
    return TARVIK::DLGPROC(dialog, WM_COMMAND, static_cast<WPARAM>(id), MAKELPARAM(control, code));
}

inline std::function<void(HWND)>& dialog_body()
{
    static std::function<void(HWND)> body;
    return body;
}

inline LRESULT body_procedure(HWND dialog, UINT message, WPARAM, LPARAM)
{
    if (message != WM_INITDIALOG)
        return 0;
    dialog_body()(dialog);
    EndDialog(dialog, 0);
    return 1;
}

// Runs `body` inside the DESIGN dialog; messages the dialog sends go nowhere.
inline void with_dialog(const std::function<void(HWND)>& body)
{
    dialog_body() = body;
    const int result = DialogBoxParam(test_instance(), "DESIGN", nullptr, body_procedure, 0);
    dialog_body() = nullptr;
    ASSERT_EQ(result, 0) << "the DESIGN dialog did not run";
}

// What the dialog showed when the Cancel command reached it.
struct Snapshot {
    std::vector<std::string> lines;
    int selection = -1;
    Fields fields;
    int focus_id = 0;
    RECT rect {};
};

inline std::optional<Snapshot>& cancel_snapshot()
{
    static std::optional<Snapshot> snapshot;
    return snapshot;
}

inline Snapshot take_snapshot(HWND dialog)
{
    Snapshot s;
    s.lines = lines(dialog);
    s.selection = selection(dialog);
    s.fields = fields(dialog);
    HWND focus = GetFocus();
    s.focus_id = focus != nullptr && GetParent(focus) == dialog ? GetDlgCtrlID(focus) : 0;
    GetWindowRect(dialog, &s.rect);
    return s;
}

inline LRESULT snapshot_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND && wparam == IDCANCEL)
        cancel_snapshot() = take_snapshot(dialog);
    return TARVIK::DLGPROC(dialog, message, wparam, lparam);
}

// Queues the actions and runs the design dialog with TARVIK's procedure; answers the
// dialog's result. The snapshot is the state at Cancel, if Cancel came.
inline int run_design(const std::vector<sim::Action>& actions)
{
    cancel_snapshot().reset();
    for (const sim::Action& action : actions)
        sim::queue_action(action);
    return DialogBoxParam(test_instance(), "DESIGN", nullptr, snapshot_procedure, 0);
}

inline std::string failures_text()
{
    std::string text;
    for (const std::string& failure : sim::failures())
        text += failure + "\n";
    return text;
}

class DesignFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        ASSERT_EQ(sim::register_module_resources(test_instance(), &SIM_RESOURCES).message, "");
        LIBMAIN(test_instance(), 0, 0, nullptr);
        tarvik::set_designer_control(0);
    }
    void TearDown() override
    {
        EXPECT_TRUE(sim::failures().empty()) << failures_text();
        sim::unregister_module_resources(test_instance());
        sim::reset();
    }
};

// A list block holding the entries, as a stored menu would.
inline HGLOBAL make_list(const std::vector<LineEntry>& entries)
{
    std::vector<support::Entry> list;
    for (const LineEntry& entry : entries)
        list.push_back({ entry.level, entry.caption, entry.name, entry.visible, entry.enabled, entry.checked });
    return support::make_list(list);
}

// The entries of a list block, up to its first empty caption.
inline std::vector<LineEntry> entries_of(HGLOBAL block)
{
    std::vector<LineEntry> result;
    const tarvik::MenuBlock menu = tarvik::menu_block(block);
    for (int i = 0; i < menu.capacity && menu.items[i].caption[0] != '\0'; ++i) {
        const MenuItem& item = menu.items[i];
        result.push_back(entry(item.indention, std::string(item.caption, strnlen(item.caption, sizeof item.caption)),
            std::string(item.name, strnlen(item.name, sizeof item.name)), item.checked, item.enabled, item.visible));
    }
    return result;
}

inline std::string describe(const LineEntry& e)
{
    return "{" + std::to_string(e.level) + " \"" + e.caption + "\" \"" + e.name + "\" " + std::to_string(e.checked) + std::to_string(e.enabled) + std::to_string(e.visible) + "}";
}
inline std::string describe(const std::vector<LineEntry>& entries)
{
    std::string text;
    for (const LineEntry& e : entries)
        text += describe(e) + "\n";
    return text;
}

// A design-mode form with one Tarvik control of the test's own model; the design dialog
// edits that control.
class HostedDesignFixture : public DesignFixture {
protected:
    void SetUp() override
    {
        DesignFixture::SetUp();
        m_host.emplace(host::Environment::design);
        host::Status status = m_host->register_model(test_instance(), tarvik::control_model());
        ASSERT_TRUE(status.ok()) << status.message;
        m_form = &m_host->new_form("Form1", host::Mode::design);
        auto control = m_form->add_control("Tarvik");
        ASSERT_TRUE(control.ok()) << control.error();
        m_hctl = control->hctl();
        tarvik::set_designer_control(m_hctl);
        m_form->set_changed(false);
    }
    void TearDown() override
    {
        m_host.reset();
        DesignFixture::TearDown();
    }

    tarvik::ControlData* record() { return static_cast<tarvik::ControlData*>(VBDerefControl(m_hctl)); }
    void store_menu(const std::vector<LineEntry>& entries) { record()->menuList = make_list(entries); }
    // Frees the control's list, if it has one, and stores the entries in its place.
    void replace_menu(const std::vector<LineEntry>& entries)
    {
        if (record()->menuList != 0)
            GlobalFree(record()->menuList);
        store_menu(entries);
    }
    host::Form& form() { return *m_form; }
    HCTL hctl() const { return m_hctl; }

    // Stores `menu`, runs the dialog with the edits and then OK, and expects OK to refuse: one
    // message box in the dialog's error style with `message`, line `line` selected, the
    // dialog open (closed by Esc), and the control, the form and the heap as they were.
    // Answers what the dialog showed when Esc came.
    std::optional<Snapshot> expect_ok_refused(const std::vector<LineEntry>& menu, std::vector<sim::Action> edits, const std::string& message, int line)
    {
        replace_menu(menu);
        const tarvik::ControlData before = *record();
        const int blocks = sim::accounting().heap_blocks;
        form().set_changed(false);
        sim::clear_message_boxes();
        edits.insert(edits.end(), { sim::ClickControl { "OK" }, sim::AnswerMessageBox { IDOK }, sim::Key { "Esc" } });
        EXPECT_EQ(run_design(edits), 0) << "OK ended the dialog";
        const auto& shown = sim::message_boxes();
        EXPECT_EQ(shown.size(), 1u) << "expected one message box";
        for (const auto& box : shown) {
            EXPECT_EQ(box.text, message);
            EXPECT_EQ(box.caption, "Tarvik Error");
            EXPECT_EQ(box.type, MB_OK | MB_ICONHAND);
        }
        EXPECT_TRUE(cancel_snapshot().has_value()) << "Esc did not reach the dialog";
        if (cancel_snapshot()) {
            EXPECT_EQ(cancel_snapshot()->selection, line);
        }
        EXPECT_EQ(std::memcmp(record(), &before, sizeof before), 0) << "the control's record changed";
        EXPECT_EQ(describe(entries_of(record()->menuList)), describe(menu));
        EXPECT_FALSE(form().changed());
        EXPECT_EQ(sim::accounting().heap_blocks, blocks) << "a refused candidate list was not freed";
        return cancel_snapshot();
    }

private:
    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
    HCTL m_hctl = 0;
};

} // namespace designer_test
