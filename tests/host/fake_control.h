// A small control of the tests' own, registered straight into a host: every kind of
// property the host handles (data properties of each width, message properties, a property
// saved by message with a counted blob, an editor) and two events.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "host/api/control_api.h"

namespace fake {

// Property indices.
enum : std::uint16_t {
    P_SHORT = 9, // DT_SHORT data at 0
    P_CHOICE = 10, // DT_ENUM data at 2: Red, Green, Blue
    P_FLAG = 11, // DT_BOOL data at 4
    P_LONG = 12, // DT_LONG data at 6
    P_TITLE = 13, // DT_HSZ data at 10
    P_COUNTER = 14, // DT_SHORT by message; negative values rejected with 30001
    P_LABEL = 15, // DT_HSZ by message
    P_BLOB = 16, // saved by message: int16 count, then count bytes; property-window text
    P_FIRE = 17, // set by message: fires Changed(value, label)
    P_WRITEONLY = 18, // DT_SHORT set into offset 14, never read
    P_READONLY = 19, // DT_SHORT read from offset 14, never set
    P_FAILING = 20, // by message: get answers 30005, set 30006
};

constexpr std::uint16_t RECORD_BYTES = 16;
constexpr std::int16_t MAX_BLOB = 100; // a saved count above it is rejected with 30010
constexpr win16::LONG ERR_NEGATIVE = 30001;
constexpr win16::LONG ERR_GET_FAILS = 30005;
constexpr win16::LONG ERR_SET_FAILS = 30006;
constexpr win16::LONG ERR_BAD_COUNT = 30010;
constexpr win16::LONG ERR_UNSAVEABLE = 30020; // VBM_SAVEPROPERTY of a blob "unsaveable"
constexpr win16::UINT WM_EDITOR_OPEN = 0x0401; // posted by the editor window to itself

// What the control keeps outside the record, per instance.
struct State {
    std::int16_t counter = 0;
    std::string label;
    bool has_blob = false;
    std::string blob;
};

struct Call {
    HCTL hctl;
    std::uint16_t msg;
    std::uint16_t wparam;
};

// The model of class "Fake" (invisible at run time) and of class "FakeVisible".
MODEL* model();
MODEL* visible_model();
// The property list and event list, for tests that build altered models from them.
const PPROPINFO* property_list();
const PEVENTINFO* event_list();

// Forgets every instance's state and the recorded calls; registers the editor's class.
void reset();
std::map<HCTL, State>& states();
std::vector<Call>& calls();
int editor_openings(); // how many times the editor window's posted message ran

} // namespace fake
