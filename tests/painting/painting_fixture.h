// Painting arrow buttons in the sim: the module's resources under a test instance, a button
// window of a given client size, a paint request built by hand, and the expected pictures
// drawn from text (one character per pixel).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "control/tarvik.h"
#include "platform/api/platform.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

extern "C" const SimResourceDirectory SIM_RESOURCES;

namespace painting_test {

using namespace win16;
using tarvik::TARVIK;

constexpr COLORREF BLACK = 0x00000000;
constexpr COLORREF WHITE = 0x00FFFFFF;
constexpr COLORREF LIGHT_GRAY = 0x00C0C0C0;
constexpr COLORREF DARK_GRAY = 0x00808080;

inline HINSTANCE test_instance() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x7B00)); }

// 'K' black, 'W' white, 'D' dark grey, '.' light grey.
inline COLORREF colour_of(char c)
{
    switch (c) {
    case 'K': return BLACK;
    case 'W': return WHITE;
    case 'D': return DARK_GRAY;
    case '.': return LIGHT_GRAY;
    default: return 0x00FF00FF;
    }
}
inline char letter_of(COLORREF c)
{
    switch (c) {
    case BLACK: return 'K';
    case WHITE: return 'W';
    case DARK_GRAY: return 'D';
    case LIGHT_GRAY: return '.';
    case LIGHT_GRAY ^ 0x00FFFFFF: return '_'; // inverted light grey
    case DARK_GRAY ^ 0x00FFFFFF: return 'd'; // inverted dark grey
    default: return '?';
    }
}

inline sim::PixelImage image_from_text(const std::vector<std::string>& rows)
{
    sim::PixelImage image;
    image.height = static_cast<int>(rows.size());
    image.width = rows.empty() ? 0 : static_cast<int>(rows[0].size());
    for (const auto& row : rows)
        for (char c : row)
            image.pixels.push_back(colour_of(c));
    return image;
}

inline std::string text_of(const sim::PixelImage& image)
{
    std::string text;
    for (int y = 0; y < image.height; ++y) {
        for (int x = 0; x < image.width; ++x)
            text += letter_of(image.at(x, y));
        text += '\n';
    }
    return text;
}

// Parameterised cases print as their name.
template <typename Case>
requires requires(const Case& c) { c.name; }
std::ostream& operator<<(std::ostream& out, const Case& c)
{
    return out << c.name;
}

class PaintingTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        LIBMAIN(test_instance(), 0, 0, nullptr);
        ASSERT_EQ(sim::register_module_resources(test_instance(), &SIM_RESOURCES).message, "");
        WNDCLASS wc {};
        wc.lpfnWndProc = DefWindowProc;
        wc.lpszClassName = "PAINTING_TEST_BUTTON";
        ASSERT_NE(RegisterClass(&wc), 0);
    }
    void TearDown() override
    {
        sim::unregister_module_resources(test_instance());
        sim::reset();
    }

    // A frameless window whose client area is width x height, standing for the button.
    HWND make_button(int width, int height)
    {
        return CreateWindow("PAINTING_TEST_BUTTON", "Button", WS_POPUP, 0, 0, width, height, nullptr, nullptr, nullptr, nullptr);
    }

    // One paint request as the dialog receives it, on a DC of the button's client area.
    void paint(HWND button, HDC dc, int id, UINT state)
    {
        DRAWITEMSTRUCT item {};
        item.CtlType = ODT_BUTTON;
        item.CtlID = static_cast<UINT>(id);
        item.itemAction = ODA_DRAWENTIRE;
        item.itemState = state;
        item.hwndItem = button;
        item.hDC = dc;
        GetClientRect(button, &item.rcItem);
        TARVIK::DRAWARROWBUTTON(&item);
    }

    // Paints a fresh button of that size once and answers its pixels.
    sim::PixelImage painted(int width, int height, int id, UINT state)
    {
        HWND button = make_button(width, height);
        HDC dc = GetDC(button);
        paint(button, dc, id, state);
        ReleaseDC(button, dc);
        auto pixels = sim::window_pixels(button);
        DestroyWindow(button);
        return pixels ? *pixels : sim::PixelImage {};
    }
};

} // namespace painting_test
