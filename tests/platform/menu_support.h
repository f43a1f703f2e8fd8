// Helpers of the menu tests: a fixture with an owner window that records the commands it
// receives, a menu built from a compact description, and readable action lists.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "platform/api/platform.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/sim.h"

namespace menu_test {

using namespace win16;

// A message the owner window received.
struct Received {
    UINT message;
    WPARAM wparam;
    LPARAM lparam;
    bool operator==(const Received&) const = default;
};

// Asks the owner window to destroy the menu named by lParam.
constexpr UINT WM_TEST_DESTROY_MENU = WM_USER + 50;

inline std::vector<Received>& received()
{
    static std::vector<Received> s_received;
    return s_received;
}

inline LRESULT owner_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_COMMAND)
        received().push_back({ message, wparam, lparam });
    if (message == WM_TEST_DESTROY_MENU) {
        DestroyMenu(reinterpret_cast<HMENU>(lparam));
        return 0;
    }
    return DefWindowProc(hwnd, message, wparam, lparam);
}

// One item of a menu description: a caption and flags; children make it a popup item.
struct Item {
    std::string text;
    UINT flags = MF_STRING;
    UINT id = 0;
    std::vector<Item> children {};
};
inline Item separator() { return Item { "", MF_SEPARATOR, 0, {} }; }

inline HMENU build(const std::vector<Item>& items)
{
    HMENU menu = CreatePopupMenu();
    for (const Item& item : items) {
        if (!item.children.empty() || (item.flags & MF_POPUP)) {
            HMENU submenu = build(item.children);
            AppendMenu(menu, item.flags | MF_POPUP, reinterpret_cast<UINT_PTR>(submenu), item.text.c_str());
        } else {
            AppendMenu(menu, item.flags, item.id, (item.flags & MF_SEPARATOR) ? nullptr : item.text.c_str());
        }
    }
    return menu;
}

inline void queue(std::initializer_list<sim::Action> actions)
{
    for (const auto& action : actions)
        sim::queue_action(action);
}

inline std::string failures_text()
{
    std::string text;
    for (const auto& failure : sim::failures())
        text += failure + "\n";
    return text;
}

class MenuTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        received().clear();
        WNDCLASS wc {};
        wc.lpfnWndProc = owner_procedure;
        wc.lpszClassName = "MENU_TEST_OWNER";
        ASSERT_NE(RegisterClass(&wc), 0);
        m_owner = CreateWindow("MENU_TEST_OWNER", nullptr, WS_POPUP, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        ASSERT_NE(m_owner, nullptr);
    }
    void TearDown() override { sim::reset(); }

    HWND m_owner = nullptr;
};

} // namespace menu_test
