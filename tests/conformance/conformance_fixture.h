// The fixture of the conformance scenarios: the built module loaded by a host, a form with
// Tarvik controls whose menus are set through their properties as a program sets them, and
// the scripted user of the backend (backend.h). Nothing here knows which backend runs.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "control/control_data.h"
#include "host/program.h"
#include "control/menu/menu_item.h"
#include "tests/conformance/backend.h"

namespace conformance {

// One menu entry as a scenario writes it.
struct Entry {
    int indention = 0;
    std::string caption;
    std::string name;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool operator==(const Entry&) const = default;
};

inline std::string describe(const std::vector<Entry>& entries)
{
    std::string text;
    for (const Entry& e : entries)
        text += "{" + std::to_string(e.indention) + " \"" + e.caption + "\" \"" + e.name + "\" " + (e.visible ? "v" : "-")
            + (e.enabled ? "e" : "-") + (e.checked ? "c" : "-") + "} ";
    return text.empty() ? "(none)" : text;
}

// What a Click handler saw.
struct SeenClick {
    std::int32_t index = -1;
    std::string command;
    bool menu_was_open = false;  // a pop-up menu was still open while the handler ran
};

class ConformanceTest : public ::testing::Test {
protected:
    void start(host::Mode mode)
    {
        start_test();
        m_host.emplace(mode == host::Mode::run ? host::Environment::runtime : host::Environment::design);
        host::Status status = m_host->load_module(TARVIK_MODULE_PATH);
        ASSERT_TRUE(status.ok()) << status.message;
        m_form = &m_host->new_form("Form1", mode);
    }
    void SetUp() override { start(host::Mode::run); }
    void TearDown() override { m_host.reset(); }

    host::Form& form() { return *m_form; }

    // A Tarvik control with these entries; its Click events are recorded in clicks().
    host::Control add_tarvik(const std::vector<Entry>& entries)
    {
        auto added = m_form->add_control("Tarvik");
        EXPECT_TRUE(added.ok()) << added.error();
        host::Control control = added.ok() ? added.value() : host::Control {};
        set_entries(control, entries);
        m_form->on_event(control, "Click", [this](host::Control, const std::vector<host::Value>& params) {
            SeenClick seen;
            if (params.size() == 2) {
                seen.index = std::get<std::int32_t>(params[0]);
                seen.command = std::get<std::string>(params[1]);
            }
            seen.menu_was_open = menu_open();
            m_clicks.push_back(seen);
        });
        return control;
    }

    // Gives the control a list block with these entries, as loading a form does (a program
    // cannot add entries one by one: a blank entry ends the list and MenuIndex refuses it).
    static void set_entries(host::Control control, const std::vector<Entry>& entries)
    {
        auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(control.hctl()));
        ASSERT_NE(record, nullptr);
        const auto bytes = static_cast<win16::DWORD>((entries.size() + 1) * sizeof(tarvik::MenuItem));
        win16::HGLOBAL block = win16::GlobalAlloc(win16::GMEM_MOVEABLE | win16::GMEM_ZEROINIT, bytes);
        auto* items = static_cast<tarvik::MenuItem*>(win16::GlobalLock(block));
        ASSERT_NE(items, nullptr);
        for (std::size_t i = 0; i < entries.size(); ++i) {
            tarvik::MenuItem& item = items[i];
            item.indention = static_cast<std::int16_t>(entries[i].indention);
            std::snprintf(item.caption, sizeof item.caption, "%s", entries[i].caption.c_str());
            std::snprintf(item.name, sizeof item.name, "%s", entries[i].name.c_str());
            item.visible = entries[i].visible;
            item.enabled = entries[i].enabled;
            item.checked = entries[i].checked;
        }
        win16::GlobalUnlock(block);
        if (record->menuList != 0)
            win16::GlobalFree(record->menuList);
        record->menuList = block;
    }

    // The control's list as its record holds it, up to the first empty caption.
    static std::vector<Entry> entries_of(host::Control control)
    {
        std::vector<Entry> entries;
        auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(control.hctl()));
        if (record == nullptr || record->menuList == 0)
            return entries;
        auto* items = static_cast<const tarvik::MenuItem*>(win16::GlobalLock(record->menuList));
        const std::size_t capacity = win16::GlobalSize(record->menuList) / sizeof(tarvik::MenuItem);
        for (std::size_t i = 0; items && i < capacity && items[i].caption[0]; ++i) {
            const tarvik::MenuItem& item = items[i];
            entries.push_back({ item.indention, item.caption, item.name, item.visible != 0, item.enabled != 0, item.checked != 0 });
        }
        win16::GlobalUnlock(record->menuList);
        return entries;
    }

    static void set(host::Control control, const char* property, const host::Value& value)
    {
        host::Status status = host::set_property(control, property, value);
        EXPECT_TRUE(status.ok()) << property << " = " << host::describe(value) << ": " << status.message;
    }
    static host::Value get(host::Control control, const char* property)
    {
        auto value = host::get_property(control, property);
        EXPECT_TRUE(value.ok()) << property << ": " << value.error();
        return value.ok() ? value.value() : host::Value {};
    }
    static std::int32_t get_number(host::Control control, const char* property)
    {
        host::Value value = get(control, property);
        return std::holds_alternative<std::int32_t>(value) ? std::get<std::int32_t>(value) : -99999;
    }
    static std::string get_text(host::Control control, const char* property)
    {
        host::Value value = get(control, property);
        return std::holds_alternative<std::string>(value) ? std::get<std::string>(value) : "<not a text>";
    }

    // Opens the control's menu (assigns Action) while the user performs the steps; the
    // run's problems fail the test.
    void show_menu(host::Control control, const std::vector<Step>& steps)
    {
        expect_clean_run(run_with_user(steps, [&] { set(control, "Action", 1); }));
    }
    // Opens the Menu property's editor (design mode) while the user performs the steps.
    void open_designer(host::Control control, const std::vector<Step>& steps)
    {
        expect_clean_run(run_with_user(steps, [&] {
            host::Status status = host::open_editor(control, "Menu");
            EXPECT_TRUE(status.ok()) << status.message;
        }));
    }
    static void expect_clean_run(const std::vector<std::string>& problems)
    {
        for (const std::string& problem : problems)
            ADD_FAILURE() << backend_name() << ": " << problem;
    }

    const std::vector<SeenClick>& clicks() const { return m_clicks; }

private:
    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
    std::vector<SeenClick> m_clicks;
};

// "left,top - right,bottom" for messages.
inline std::string describe(const win16::RECT& r)
{
    return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) + "," + std::to_string(r.bottom);
}

} // namespace conformance
