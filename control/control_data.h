// ControlData: the 28-byte per-instance record the host keeps for every Tarvik control and
// whose data properties it reads and writes at fixed offsets.
#pragma once

#include <cstddef>
#include <cstdint>

namespace tarvik {

struct ControlData {
    std::uint32_t menuList; // heap handle of the instance's MenuItemList; 0 means no menu
    std::int16_t menuX; // twips
    std::int16_t menuY; // twips
    std::uint16_t menuHWnd; // low 16 bits of a window handle, 0 for the screen
    std::uint8_t menuAlignment; // 0 left, 1 right, 2 centred
    std::uint8_t mouseButton; // 0 left button, 1 right button
    std::int16_t useClickRegion; // non-zero is true
    std::int16_t clickLeft; // twips
    std::int16_t clickTop; // twips
    std::int16_t clickRight; // twips
    std::int16_t clickBottom; // twips
    std::int16_t menuIndex; // position of the current entry
    std::uint8_t reserved[4]; // never written
};

static_assert(sizeof(ControlData) == 28);
static_assert(offsetof(ControlData, menuList) == 0);
static_assert(offsetof(ControlData, menuX) == 4);
static_assert(offsetof(ControlData, menuY) == 6);
static_assert(offsetof(ControlData, menuHWnd) == 8);
static_assert(offsetof(ControlData, menuAlignment) == 10);
static_assert(offsetof(ControlData, mouseButton) == 11);
static_assert(offsetof(ControlData, useClickRegion) == 12);
static_assert(offsetof(ControlData, clickLeft) == 14);
static_assert(offsetof(ControlData, clickTop) == 16);
static_assert(offsetof(ControlData, clickRight) == 18);
static_assert(offsetof(ControlData, clickBottom) == 20);
static_assert(offsetof(ControlData, menuIndex) == 22);
static_assert(offsetof(ControlData, reserved) == 24);

} // namespace tarvik
