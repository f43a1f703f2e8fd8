// Helpers of the pop-up tests: list blocks written as tables of entries, a menu tree read back
// through the platform's menu functions as one line of text, and a fixture with a host, a
// form, real instances and a TARVIK object of the test's own.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "control/model.h"
#include "control/tarvik.h"
#include "host/program.h"
#include "control/menu/menu_list.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"
#include "platform/sim/trace.h"

namespace popup_test {

using namespace win16;
using tarvik::MenuItem;
using tarvik::TARVIK;

// One entry as a test writes it.
struct Entry {
    std::int16_t indention = 0;
    const char* caption = "";
    const char* name = "";
    std::int16_t visible = 1;
    std::int16_t enabled = 1;
    std::int16_t checked = 0;
};

// A list block holding the entries, then the terminating record.
inline HGLOBAL make_list(const std::vector<Entry>& entries)
{
    HGLOBAL block = tarvik::allocate_menu_list(static_cast<int>(entries.size()));
    MenuItem* items = tarvik::menu_list(block);
    for (std::size_t i = 0; i < entries.size() && items; ++i) {
        MenuItem& item = items[i];
        item.indention = entries[i].indention;
        std::snprintf(item.caption, sizeof item.caption, "%s", entries[i].caption);
        std::snprintf(item.name, sizeof item.name, "%s", entries[i].name);
        item.visible = entries[i].visible;
        item.enabled = entries[i].enabled;
        item.checked = entries[i].checked;
    }
    return block;
}

// The tree as the platform reports it, one item after another:
//   a leaf     "caption=id", with '~' for MF_GRAYED and '*' for MF_CHECKED after the caption
//   a popup    "caption{items}", with the same marks
//   separator  "---"
// Any other state bit shows as "?0xNN"; a popup whose count byte disagrees with its item
// count shows "?count".
inline std::string tree_text(HMENU menu)
{
    std::string text;
    const int count = GetMenuItemCount(menu);
    for (int i = 0; i < count; ++i) {
        if (i > 0)
            text += ' ';
        const UINT state = GetMenuState(menu, static_cast<UINT>(i), MF_BYPOSITION);
        if (state & MF_SEPARATOR) {
            text += "---";
            continue;
        }
        char caption[64] {};
        GetMenuString(menu, static_cast<UINT>(i), caption, sizeof caption, MF_BYPOSITION);
        text += caption;
        HMENU submenu = GetSubMenu(menu, i);
        const UINT flags = submenu ? (state & 0xFF) : state;
        if (flags & MF_GRAYED)
            text += '~';
        if (flags & MF_CHECKED)
            text += '*';
        const UINT known = MF_GRAYED | MF_CHECKED | (submenu ? MF_POPUP : 0);
        if (flags & ~known) {
            char bits[16];
            std::snprintf(bits, sizeof bits, "?0x%02X", flags & ~known);
            text += bits;
        }
        if (submenu) {
            if ((state >> 8) != (GetMenuItemCount(submenu) & 0xFF))
                text += "?count";
            text += "{" + tree_text(submenu) + "}";
        } else {
            text += "=" + std::to_string(GetMenuItemID(menu, i));
        }
    }
    return text;
}

// A host with the control's model, a run-mode form, instances on it, and a TARVIK object of
// the test's own whose working copy the test fills.
class PopupFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        m_host.emplace(host::Environment::runtime);
        host::Status status = m_host->register_model(nullptr, tarvik::control_model());
        ASSERT_TRUE(status.ok()) << status.message;
        m_form = &m_host->new_form("Form1", host::Mode::run);
        m_object.emplace(nullptr);
        m_baseline = sim::accounting();
    }

    void TearDown() override
    {
        for (HGLOBAL block : m_blocks)
            GlobalFree(block);
        m_object.reset();
        m_host.reset();
        sim::reset();
    }

    host::Control add_instance(const char* name = "Tarvik1")
    {
        auto control = m_form->add_control("Tarvik", name);
        EXPECT_TRUE(control.ok()) << control.error();
        return control.ok() ? control.value() : host::Control {};
    }

    // Serves `control` with `entries` in the working copy, as the control procedure does.
    void load(host::Control control, const std::vector<Entry>& entries)
    {
        object().hctl = control.hctl();
        object().data = tarvik::ControlData {};
        if (!entries.empty()) {
            object().data.menuList = make_list(entries);
            m_blocks.push_back(object().data.menuList);
        }
    }

    TARVIK& object() { return *m_object; }
    host::Form& form() { return *m_form; }
    const sim::Accounting& baseline() const { return m_baseline; }

    // The WM_POPUPCHOICE messages delivered while the posted messages are pumped.
    std::vector<sim::TraceRow> pump_choices()
    {
        sim::start_trace();
        sim::pump_messages();
        std::vector<sim::TraceRow> choices;
        for (const auto& row : sim::stop_trace()) {
            if (row.message == tarvik::WM_POPUPCHOICE)
                choices.push_back(row);
        }
        return choices;
    }

private:
    std::optional<host::Host> m_host;
    host::Form* m_form = nullptr;
    std::optional<TARVIK> m_object;
    std::vector<HGLOBAL> m_blocks;
    sim::Accounting m_baseline;
};

} // namespace popup_test
