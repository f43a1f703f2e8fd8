// A TARVIK object of the test's own serving a working copy the test sets up, with helpers
// that read and assign properties through the control's handlers.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "control/menu/menu_list.h"
#include "control/tarvik.h"
#include "platform/sim/sim.h"
#include "tests/support/menu_entries.h"

namespace menu_test {

using support::Entry;
using support::item_of;
using support::make_block;
using support::make_list;
using tarvik::MenuItem;
using tarvik::TARVIK;

// The records of a block, terminating record included, as bytes.
inline std::vector<unsigned char> block_bytes(win16::HGLOBAL block)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(tarvik::menu_list(block));
    if (bytes == nullptr)
        return {};
    return std::vector<unsigned char>(bytes, bytes + win16::GlobalSize(block));
}

inline std::vector<unsigned char> item_bytes(const MenuItem& item)
{
    const auto* bytes = reinterpret_cast<const unsigned char*>(&item);
    return std::vector<unsigned char>(bytes, bytes + sizeof item);
}

constexpr std::int16_t POISON16 = 0x5A5A;
constexpr HSZ POISON_HSZ = 0x5A5A5A5A;

class MenuFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        m_control.emplace(nullptr);
        m_control->hctl = 0x00420001; // a segment in the high half, as the host's handles carry
    }

    void TearDown() override
    {
        m_control->FREEMENULIST();
        m_control.reset();
        EXPECT_EQ(sim::accounting().heap_blocks, 0) << "expected no heap block left, got " << sim::describe(sim::accounting());
    }

    TARVIK& control() { return *m_control; }
    tarvik::ControlData& data() { return m_control->data; }

    void give_list(win16::HGLOBAL block) { data().menuList = block; }
    MenuItem* items() { return tarvik::menu_list(data().menuList); }

    win16::LONG set(std::uint16_t index, std::int32_t value)
    {
        return m_control->SETPROPERTY(nullptr, index, static_cast<win16::LPARAM>(value));
    }
    win16::LONG set_text(std::uint16_t index, const std::string& text)
    {
        return m_control->SETPROPERTY(nullptr, index, reinterpret_cast<win16::LPARAM>(text.c_str()));
    }

    // The answer and the int16 written into a poisoned slot.
    std::pair<win16::LONG, std::int16_t> get(std::uint16_t index)
    {
        std::int16_t slot = POISON16;
        win16::LONG answer = m_control->GETPROPERTY(index, reinterpret_cast<win16::LPARAM>(&slot));
        return { answer, slot };
    }

    // The answer and the text of the string handle written into a poisoned slot; the slot's
    // value itself when no readable handle came back.
    std::pair<win16::LONG, std::string> get_text(std::uint16_t index)
    {
        HSZ slot = POISON_HSZ;
        win16::LONG answer = m_control->GETPROPERTY(index, reinterpret_cast<win16::LPARAM>(&slot));
        return { answer, hsz_text(slot) };
    }

    static std::string hsz_text(HSZ slot)
    {
        if (slot == POISON_HSZ)
            return "<slot not written>";
        const char* text = VBDerefHsz(slot);
        std::string result = text != nullptr ? text : "<invalid string handle>";
        VBDestroyHsz(slot);
        return result;
    }

private:
    std::optional<TARVIK> m_control;
};

} // namespace menu_test
