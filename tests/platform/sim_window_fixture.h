// A fixture for window-system tests: a reset sim, one registered class whose procedure
// a test can extend, and short helpers for windows and message records.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/api/window.h"
#include "platform/sim/input.h"
#include "platform/sim/sim.h"
#include "platform/sim/trace.h"

namespace simtest {

using namespace win16;

constexpr const char* test_class = "SimTestWindow";
constexpr int test_extra_bytes = 12;
inline HINSTANCE test_instance() { return reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7000 }); }

// What the test procedure does before default processing; answering true with `result`
// set skips DefWindowProc.
using Behaviour = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT& result)>;

inline Behaviour& behaviour()
{
    static Behaviour b;
    return b;
}

inline LRESULT test_procedure(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam)
{
    LRESULT result = 0;
    if (behaviour() && behaviour()(hwnd, message, wparam, lparam, result))
        return result;
    return DefWindowProc(hwnd, message, wparam, lparam);
}

class WindowTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        behaviour() = nullptr;
        WNDCLASS wc {};
        wc.lpfnWndProc = test_procedure;
        wc.cbWndExtra = test_extra_bytes;
        wc.hInstance = test_instance();
        wc.lpszClassName = test_class;
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override
    {
        behaviour() = nullptr;
        sim::reset();
    }

    static HWND popup(DWORD style = 0, int x = 0, int y = 0, int w = 100, int h = 100, HWND owner = nullptr)
    {
        return CreateWindow(test_class, "", WS_POPUP | style, x, y, w, h, owner, nullptr, test_instance(), nullptr);
    }
    static HWND child(HWND parent, int id, DWORD style = 0, int x = 0, int y = 0, int w = 10, int h = 10)
    {
        return CreateWindow(test_class, "", WS_CHILD | style, x, y, w, h, parent,
            reinterpret_cast<HMENU>(static_cast<std::uintptr_t>(id)), test_instance(), nullptr);
    }

    // The messages window procedures received while `action` ran, in order.
    static std::vector<UINT> messages_during(const std::function<void()>& action)
    {
        sim::start_trace();
        action();
        std::vector<UINT> messages;
        for (const sim::TraceRow& row : sim::stop_trace())
            messages.push_back(row.message);
        return messages;
    }
};

} // namespace simtest
