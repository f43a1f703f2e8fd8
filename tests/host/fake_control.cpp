// The tests' own control; see fake_control.h.
#include "tests/host/fake_control.h"

#include <cstring>

#include "platform/api/window.h"

namespace fake {

namespace {

using namespace win16;

// reset() registers the class under this name and VBM_INITPROPPOPUP creates the window by it, so
// both must use the same constant.
constexpr const char* editor_class = "FAKE_EDITOR";

// For data properties the number after the flags is the byte offset in the instance's record: 0,
// 2, 4, 6, 10 and 14. Fields must not overlap by accident and must end within RECORD_BYTES.
// Properties handled by message leave it 0.
PROPINFO p_short { "Short", DT_SHORT | PF_fGetData | PF_fSetData | PF_fSaveData, 0, 0, 0, nullptr, 0 };
// The choices are zero-terminated strings one after another, and the literal's own final zero
// makes the empty string that ends the list. The closing 2 is the highest valid value, so 5 is
// refused with "expected 0 to 2".
PROPINFO p_choice { "Choice", DT_ENUM | PF_fGetData | PF_fSetData | PF_fSaveData, 2, 0, 0, "0 - Red\0"
                                                                                           "1 - Green\0"
                                                                                           "2 - Blue\0",
    2 };
PROPINFO p_flag { "Flag", DT_BOOL | PF_fGetData | PF_fSetData | PF_fSaveData, 4, 0, 0, nullptr, 0 };
PROPINFO p_long { "Long", DT_LONG | PF_fGetData | PF_fSetData | PF_fSaveData, 6, 0, 0, nullptr, 0 };
PROPINFO p_title { "Title", DT_HSZ | PF_fGetData | PF_fSetData | PF_fSaveData, 10, 0, 0, nullptr, 0 };
PROPINFO p_counter { "Counter", DT_SHORT | PF_fGetMsg | PF_fSetMsg, 0, 0, 0, nullptr, 0 };
PROPINFO p_label { "Label", DT_HSZ | PF_fGetMsg | PF_fSetMsg | PF_fNoShow, 0, 0, 0, nullptr, 0 };
// Blob has neither a get nor a set flag. Its bytes travel only through the save and load messages,
// and the property window gets a text made for display.
PROPINFO p_blob { "Blob", DT_HLSTR | PF_fSaveMsg | PF_fGetHszMsg, 0, 0, 0, nullptr, 0 };
PROPINFO p_fire { "Fire", DT_SHORT | PF_fSetMsg | PF_fNoShow, 0, 0, 0, nullptr, 0 };
// WriteOnly and ReadOnly share offset 14 on purpose: a value set through the first can be checked
// through the second.
PROPINFO p_writeonly { "WriteOnly", DT_SHORT | PF_fSetData | PF_fNoShow, 14, 0, 0, nullptr, 0 };
PROPINFO p_readonly { "ReadOnly", DT_SHORT | PF_fGetData, 14, 0, 0, nullptr, 0 };
PROPINFO p_failing { "Failing", DT_SHORT | PF_fGetMsg | PF_fSetMsg | PF_fNoShow, 0, 0, 0, nullptr, 0 };

// A property's position here is the number that arrives in wparam. The nine standard entries take
// 0 to 8, which is why P_SHORT is 9. Inserting or moving an entry means renumbering the enum in
// the header. The null entry ends the list.
const PPROPINFO s_properties[] = {
    standard_property_entry(PPROPINFO_STD_CTLNAME),
    standard_property_entry(PPROPINFO_STD_HEIGHT),
    standard_property_entry(PPROPINFO_STD_HWND),
    standard_property_entry(PPROPINFO_STD_INDEX),
    standard_property_entry(PPROPINFO_STD_LEFT),
    standard_property_entry(PPROPINFO_STD_PARENT),
    standard_property_entry(PPROPINFO_STD_TAG),
    standard_property_entry(PPROPINFO_STD_TOP),
    standard_property_entry(PPROPINFO_STD_WIDTH),
    &p_short,
    &p_choice,
    &p_flag,
    &p_long,
    &p_title,
    &p_counter,
    &p_label,
    &p_blob,
    &p_fire,
    &p_writeonly,
    &p_readonly,
    &p_failing,
    nullptr,
};

// Types stand in declared order, integer then string, although the block passed to VBFireEvent
// holds the slots the other way round.
const std::uint16_t s_changed_types[] = { ET_I2, ET_SD };
EVENTINFO e_changed { "Changed", 2, 4, s_changed_types, "Value As Integer, Text As String", 0 };
EVENTINFO e_ping { "Ping", 0, 0, nullptr, "", 0 };
// The position in this list is the event number given to VBFireEvent: 0 for Changed, 1 for Ping.
const PEVENTINFO s_events[] = { &e_changed, &e_ping, nullptr };

LONG control_procedure(HCTL hctl, HWND hwnd, std::uint16_t msg, std::uint16_t wparam, LPARAM lparam);

// Both models share one procedure, property list and event list. They differ in their names and in
// MODEL_fInvisAtRun.
MODEL s_model { VB_VERSION, MODEL_fInvisAtRun, control_procedure, 0, 0, RECORD_BYTES, 8000, "Fake", "Fake", nullptr, s_properties, s_events, 0xFF, 0, 0, 0 };
MODEL s_visible_model { VB_VERSION, 0, control_procedure, 0, 0, RECORD_BYTES, 8000, "Visible", "FakeVisible", nullptr, s_properties, s_events, 0xFF, 0, 0, 0 };

// The editor window does not carry its control's handle, so VBM_INITPROPPOPUP leaves it here for
// WM_EDITOR_OPEN. There is room for one: opening a second editor redirects the edit to the newer
// control.
HCTL s_editor_hctl = 0;
int s_editor_openings = 0;

LRESULT editor_procedure(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam)
{
    if (msg == WM_SHOWWINDOW && wparam) {
        PostMessage(hwnd, WM_EDITOR_OPEN, 0, 0); // runs the edit once the host's loop is idle
        return 0;
    }
    if (msg == WM_EDITOR_OPEN) {
        ++s_editor_openings;
        State& state = states()[s_editor_hctl];
        state.has_blob = true;
        state.blob = "edited";
        // The blob was written straight into the state, past any property set, so the host has to
        // be told that the form changed.
        VBDirtyForm(s_editor_hctl);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wparam, lparam);
}

// Writes an int16 count and then that many bytes, so "ok" becomes 02 00 6F 6B. The refusal comes
// before the first write, so an unsaveable blob puts nothing in the file. The size must fit an
// int16.
LONG save_blob(const State& state, HFORMFILE file)
{
    if (state.blob == "unsaveable")
        return ERR_UNSAVEABLE;
    auto count = static_cast<std::int16_t>(state.blob.size());
    VBWriteFormFile(file, &count, sizeof count);
    if (count > 0)
        VBWriteFormFile(file, state.blob.data(), static_cast<std::uint16_t>(count));
    return 0;
}

// Keeps what it read even after a short read: the host must not let such bytes stay.
LONG load_blob(State& state, HFORMFILE file)
{
    std::int16_t count = 0;
    VBReadFormFile(file, &count, sizeof count);
    // The count is checked before it sizes the string: a negative one would turn into a huge size.
    // A refused count leaves the state as it was.
    if (count < 0 || count > MAX_BLOB)
        return ERR_BAD_COUNT;
    std::string bytes(static_cast<std::size_t>(count), '\0');
    if (count > 0)
        VBReadFormFile(file, bytes.data(), static_cast<std::uint16_t>(count));
    state.blob = bytes;
    state.has_blob = true;
    return 0;
}

// Copies the label first, because the handler may remove the control, and WM_DESTROY then erases
// its state. After the event only locals are touched. The slot for Value points at the parameter
// itself, which lives until this function returns. The string handle is created and destroyed
// here, and the event's own result is not passed on.
LONG fire(HCTL hctl, std::int16_t value)
{
    std::string label = states()[hctl].label;
    HLSTR text = VBCreateHlstr(label.data(), static_cast<std::uint16_t>(label.size()));
    EVENTSLOT block[3] = { text, reinterpret_cast<EVENTSLOT>(&value), 0 };
    VBFireEvent(hctl, 0, block);
    VBDestroyHlstr(text);
    return 0;
}

// Answers -1 for whatever the control does not settle itself, and control_procedure() then hands
// the message to the default procedure. Any other value is the final answer, with 0 for success
// and the ERR_ numbers for errors.
LONG handle(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, LPARAM lparam)
{
    // The lookup is put off until a branch needs it, because states()[hctl] creates a missing
    // entry. Messages that need no state therefore leave the map alone.
    auto state_of = [hctl]() -> State& { return states()[hctl]; };
    switch (msg) {
    case VBM_GETPROPERTY:
        if (wparam == P_COUNTER) {
            std::memcpy(reinterpret_cast<void*>(lparam), &state_of().counter, sizeof(std::int16_t)); // 16 bits only
            return 0;
        }
        if (wparam == P_LABEL) {
            HSZ hsz = VBCreateHsz(static_cast<std::uint16_t>(hctl >> 16), state_of().label.c_str());
            std::memcpy(reinterpret_cast<void*>(lparam), &hsz, sizeof hsz);
            return 0;
        }
        if (wparam == P_FAILING)
            return ERR_GET_FAILS;
        return -1;
    case VBM_SETPROPERTY:
        if (wparam == P_COUNTER) {
            // Tested on the full 32-bit value before it is narrowed, and before the store, so a
            // rejected value leaves the old counter in place.
            if (static_cast<LONG>(lparam) < 0)
                return ERR_NEGATIVE;
            state_of().counter = static_cast<std::int16_t>(lparam);
            return 0;
        }
        if (wparam == P_LABEL) {
            // The text is copied into the state, so the caller's buffer need not outlive the
            // message.
            state_of().label = reinterpret_cast<const char*>(lparam);
            return 0;
        }
        if (wparam == P_FIRE)
            return fire(hctl, static_cast<std::int16_t>(lparam));
        if (wparam == P_FAILING)
            return ERR_SET_FAILS;
        return -1;
    case VBM_SAVEPROPERTY:
        // The low word of lparam is the form file handle that VBWriteFormFile takes, and
        // VBReadFormFile in the load case below.
        return wparam == P_BLOB ? save_blob(state_of(), LOWORD(static_cast<DWORD>(lparam))) : -1;
    case VBM_LOADPROPERTY:
        return wparam == P_BLOB ? load_blob(state_of(), LOWORD(static_cast<DWORD>(lparam))) : -1;
    case VBM_GETPROPERTYHSZ:
        if (wparam == P_BLOB) {
            HSZ hsz = VBCreateHsz(0, state_of().has_blob ? "Defined" : "Undefined");
            std::memcpy(reinterpret_cast<void*>(lparam), &hsz, sizeof hsz);
        }
        return 0;
    case VBM_QUERYPROPEDITOR:
        return wparam == P_BLOB ? 0 : -1;
    case VBM_INITPROPPOPUP: {
        if (wparam != P_BLOB)
            return -1;
        // Stored before the window exists, so the handle is in place for any message the window
        // gets. The window is created hidden; the edit starts only once it is shown. If creation
        // fails, -1 passes the message on to the default procedure.
        s_editor_hctl = hctl;
        HWND editor = CreateWindow(editor_class, "", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        return editor ? window_handle_to_word(editor) : -1;
    }
    case WM_DESTROY:
        // Drops the instance's state but still answers -1, so that the default procedure sees the
        // destruction too.
        states().erase(hctl);
        return -1;
    default:
        return -1;
    }
}

LONG control_procedure(HCTL hctl, HWND hwnd, std::uint16_t msg, std::uint16_t wparam, LPARAM lparam)
{
    // Recorded before the message is handled, so an outer message stands ahead of those it causes,
    // and stays listed even if handling it destroys the control.
    calls().push_back({ hctl, msg, wparam });
    LONG answer = handle(hctl, msg, wparam, lparam);
    if (answer == -1)
        answer = VBDefControlProc(hctl, hwnd, msg, wparam, lparam);
    return answer;
}

} // namespace

MODEL* model() { return &s_model; }
MODEL* visible_model() { return &s_visible_model; }
const PPROPINFO* property_list() { return s_properties; }
const PEVENTINFO* event_list() { return s_events; }

// Call before each test that uses the control: states and calls live in statics and would
// otherwise carry over. The class must be registered before VBM_INITPROPPOPUP can create the
// editor.
void reset()
{
    states().clear();
    calls().clear();
    s_editor_openings = 0;
    WNDCLASS wc {};
    wc.lpfnWndProc = editor_procedure;
    wc.lpszClassName = editor_class;
    RegisterClass(&wc);
}

// A reference to one entry stays valid while others are added, but not after that control's
// WM_DESTROY.
std::map<HCTL, State>& states()
{
    static std::map<HCTL, State> s;
    return s;
}

// A message that arrives while a caller walks this vector appends to it and may move its elements,
// so send none from inside such a loop.
std::vector<Call>& calls()
{
    static std::vector<Call> c;
    return c;
}

int editor_openings() { return s_editor_openings; }

} // namespace fake
