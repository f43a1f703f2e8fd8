// A programmer designs a menu in the loaded module's design window with the keyboard and the
// buttons, meets each validation message once on the way, saves the form, and finds the menu
// in the form loaded again.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "control/resource_ids.h"
#include "host/program.h"
#include "platform/api/dialog.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"
#include "tests/support/module_form.h"

namespace {

using sim::ClickControl;
using sim::Key;
using sim::TypeText;

using support::Entry;

std::int32_t number(const host::Result<host::Value>& value)
{
    EXPECT_TRUE(value.ok()) << value.error();
    return value.ok() ? std::get<std::int32_t>(value.value()) : -999;
}
std::string text(const host::Result<host::Value>& value)
{
    EXPECT_TRUE(value.ok()) << value.error();
    return value.ok() ? std::get<std::string>(value.value()) : "<none>";
}

// Replaces the caption field's text (the focus is there) and the name field's.
void type_entry(std::vector<sim::Action>& script, const std::string& caption, const std::string& name)
{
    script.push_back(Key { "End" });
    script.push_back(Key { "Shift+Home" });
    script.push_back(TypeText { caption });
    script.push_back(Key { "Tab" });
    script.push_back(TypeText { name });
}

TEST(DesignScenario, MenuDesignedWithKeyboardAndButtonsSurvivesSaveAndLoad)
{
    sim::reset();
    sim::clear_message_boxes();
    const std::filesystem::path folder = std::filesystem::path(TARVIK_BINARY_DIR) / "designer_scenario";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "Form1.frm").string();

    {
        support::ModuleForm saving;
        ASSERT_TRUE(saving.open(host::Mode::design).ok());
        ASSERT_TRUE(saving.form().add_control("Tarvik", "Popup").ok());
        ASSERT_TRUE(saving.form().save(path).ok());
    }

    support::ModuleForm world;
    ASSERT_TRUE(world.load(host::Environment::design).ok());
    host::Host& host = world.host();
    auto loaded = host.load_form(path, host::Mode::design);
    ASSERT_TRUE(loaded.ok()) << loaded.error();
    host::Form& form = *loaded.value();
    auto control = form.control("Popup");
    ASSERT_TRUE(control.has_value());
    ASSERT_FALSE(form.changed());

    std::vector<sim::Action> script;
    // File, at level 0; Next leaves a blank line at the same level.
    script.push_back(TypeText { "File" });
    script.push_back(Key { "Tab" });
    script.push_back(TypeText { "mnuFile" });
    script.push_back(Key { "Enter" });
    // Open, one level deeper (right arrow).
    type_entry(script, "Open", "mnuOpen");
    script.push_back(ClickControl { std::to_string(IDC_INDENT) });
    script.push_back(ClickControl { "Next" });
    // Recent, deeper still.
    type_entry(script, "Recent", "mnuRecent");
    script.push_back(ClickControl { std::to_string(IDC_INDENT) });
    script.push_back(ClickControl { "Next" });
    // Exit, back to level 1 (left arrow).
    type_entry(script, "Exit", "mnuExit");
    script.push_back(ClickControl { std::to_string(IDC_OUTDENT) });
    script.push_back(ClickControl { "Next" });
    // Help, pushed two levels too deep: OK refuses it.
    type_entry(script, "Help", "mnuHelp");
    script.push_back(ClickControl { std::to_string(IDC_INDENT) });
    script.push_back(ClickControl { std::to_string(IDC_INDENT) });
    script.push_back(Key { "Alt+O" });
    script.push_back(sim::AnswerMessageBox { win16::IDOK });
    // Back to level 0, but with the name cleared: refused again.
    for (int i = 0; i < 3; ++i)
        script.push_back(ClickControl { std::to_string(IDC_OUTDENT) });
    script.push_back(Key { "Alt+M" });
    script.push_back(Key { "Delete" });
    script.push_back(Key { "Alt+O" });
    script.push_back(sim::AnswerMessageBox { win16::IDOK });
    // A name that File already has: refused, and File's line is the one shown.
    script.push_back(Key { "Alt+M" });
    script.push_back(TypeText { "mnuFile" });
    script.push_back(Key { "Alt+O" });
    script.push_back(sim::AnswerMessageBox { win16::IDOK });
    // Down the list to Help and give it its own name; now OK stores the menu.
    script.push_back(Key { "Shift+Tab" });
    for (int i = 0; i < 4; ++i)
        script.push_back(Key { "Down" });
    script.push_back(Key { "Alt+M" });
    script.push_back(TypeText { "mnuHelp" });
    script.push_back(Key { "Alt+O" });
    for (const sim::Action& action : script)
        sim::queue_action(action);

    const host::Status opened = host::open_editor(*control, "Menu");
    ASSERT_TRUE(opened.ok()) << opened.message;
    EXPECT_EQ(sim::pending_actions(), 0u);
    EXPECT_TRUE(sim::failures().empty()) << (sim::failures().empty() ? "" : sim::failures().front());

    const std::vector<std::string> messages = [] {
        std::vector<std::string> texts;
        for (const sim::MessageBoxRecord& box : sim::message_boxes()) {
            EXPECT_EQ(box.caption, "Tarvik Error");
            EXPECT_EQ(box.type, win16::MB_OK | win16::MB_ICONHAND);
            texts.push_back(box.text);
        }
        return texts;
    }();
    EXPECT_EQ(messages, (std::vector<std::string> { "Invalid indention level for menu", "All menu items must have names", "All menu items must have unique names" }));
    EXPECT_TRUE(form.changed());
    ASSERT_TRUE(form.save(path).ok());

    support::ModuleForm reader;
    ASSERT_TRUE(reader.load(host::Environment::runtime).ok());
    auto running = reader.host().load_form(path, host::Mode::run);
    ASSERT_TRUE(running.ok()) << running.error();
    auto popup = running.value()->control("Popup");
    ASSERT_TRUE(popup.has_value());

    const Entry menu[] = {
        { 0, "File", "mnuFile" },
        { 1, "Open", "mnuOpen" },
        { 2, "Recent", "mnuRecent" },
        { 1, "Exit", "mnuExit" },
        { 0, "Help", "mnuHelp" },
    };
    EXPECT_EQ(number(host::get_property(*popup, "MenuItems")), 5);
    for (int i = 0; i < 5; ++i) {
        SCOPED_TRACE("entry " + std::to_string(i));
        ASSERT_TRUE(host::set_property(*popup, "MenuIndex", i).ok());
        EXPECT_EQ(number(host::get_property(*popup, "MenuIndention")), menu[i].indention);
        EXPECT_EQ(text(host::get_property(*popup, "MenuCaption")), menu[i].caption);
        EXPECT_EQ(text(host::get_property(*popup, "MenuName")), menu[i].name);
        EXPECT_EQ(number(host::get_property(*popup, "MenuEnabled")), -1);
        EXPECT_EQ(number(host::get_property(*popup, "MenuVisible")), -1);
        EXPECT_EQ(number(host::get_property(*popup, "MenuChecked")), 0);
    }
}

} // namespace
