// MessageBox: recorded and answered by the scripted user. The box is no window of its own;
// while it is up, posted messages are delivered and the script's next action answers it:
// AnswerMessageBox with one of its buttons, a ClickControl naming a button (its text, with
// or without '&', or its id), or a Key: Enter (the default button), Escape (Cancel, or OK
// on a box with OK alone), Alt+letter (a button's mnemonic). An action
// that does not fit the box is reported and skipped. With no action left the box answers
// its cancel answer (Cancel, else OK for MB_OK, No for Yes/No, Abort for
// Abort/Retry/Ignore), and the run records the failure.
#include <string>
#include <vector>

#include "base/text.h"
#include "platform/api/dialog.h"
#include "platform/sim/control_classes.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/messagebox_layout.h"
#include "platform/sim/sim.h"

namespace sim::controls {

using namespace win16;

namespace {

// The buttons of each MB_ type (the low 4 bits), left to right, and the answers of Escape
// (0: Escape does nothing) and of an empty script.
struct BoxKind {
    std::vector<BoxButton> buttons;
    int escape_answer;
    int fallback_answer;
};

const BoxKind& kind_of(UINT type)
{
    static const BoxKind kinds[] = {
        { { { IDOK, "OK" } }, IDOK, IDOK }, // MB_OK
        { { { IDOK, "OK" }, { IDCANCEL, "Cancel" } }, IDCANCEL, IDCANCEL }, // MB_OKCANCEL
        { { { IDABORT, "&Abort" }, { IDRETRY, "&Retry" }, { IDIGNORE, "&Ignore" } }, 0, IDABORT }, // MB_ABORTRETRYIGNORE
        { { { IDYES, "&Yes" }, { IDNO, "&No" }, { IDCANCEL, "Cancel" } }, IDCANCEL, IDCANCEL }, // MB_YESNOCANCEL
        { { { IDYES, "&Yes" }, { IDNO, "&No" } }, 0, IDNO }, // MB_YESNO
        { { { IDRETRY, "&Retry" }, { IDCANCEL, "Cancel" } }, IDCANCEL, IDCANCEL }, // MB_RETRYCANCEL
    };
    std::size_t index = type & 0x000F;
    return kinds[index < std::size(kinds) ? index : 0];
}

// The box whose modal loop runs now, or null.
const MessageBoxRecord* s_open_box = nullptr;

std::vector<MessageBoxRecord>& history()
{
    static std::vector<MessageBoxRecord> records;
    return records;
}

struct Registration {
    Registration()
    {
        add_reset_hook([] { history().clear(); });
    }
};
const Registration s_registration;

bool has_button(UINT type, int id)
{
    for (const auto& button : kind_of(type).buttons) {
        if (button.id == id)
            return true;
    }
    return false;
}

int button_named(UINT type, const std::string& name)
{
    for (const auto& button : kind_of(type).buttons) {
        if (name == button.text || name == base::without_mnemonics(button.text) || name == std::to_string(button.id))
            return button.id;
    }
    return 0;
}

int button_with_mnemonic(UINT type, char letter)
{
    for (const auto& button : kind_of(type).buttons) {
        if (base::has_mnemonic(button.text, letter))
            return button.id;
    }
    return 0;
}

int answer_for_key(UINT type, const base::KeyStroke& stroke)
{
    using base::KeyCode;
    if (stroke.is(KeyCode::enter) || stroke.is(KeyCode::space))
        return default_answer(type);
    if (stroke.is(KeyCode::escape))
        return kind_of(type).escape_answer;
    if (stroke.alt && !stroke.shift && stroke.key == KeyCode::none)
        return button_with_mnemonic(type, stroke.character);
    return 0;
}

// The answer an action gives to the box, or 0 when it does not fit.
int answer_for(UINT type, const Action& action)
{
    if (auto* answer = std::get_if<AnswerMessageBox>(&action))
        return has_button(type, answer->result) ? answer->result : 0;
    if (auto* click = std::get_if<ClickControl>(&action))
        return button_named(type, click->text_or_id);
    if (auto* key = std::get_if<Key>(&action))
        return answer_for_key(type, key->stroke);
    return 0;
}

} // namespace

const std::vector<BoxButton>& box_buttons(UINT type) { return kind_of(type).buttons; }

// MB_DEFBUTTON2 and MB_DEFBUTTON3 (bits 8 and 9) choose the default button.
int default_answer(UINT type)
{
    const auto& buttons = kind_of(type).buttons;
    std::size_t index = (type >> 8) & 0x3;
    return buttons[index < buttons.size() ? index : 0].id;
}

} // namespace sim::controls

namespace sim {

const MessageBoxRecord* open_message_box() { return controls::s_open_box; }

const std::vector<MessageBoxRecord>& message_boxes() { return controls::history(); }
void clear_message_boxes() { controls::history().clear(); }

} // namespace sim

namespace win16 {

int MessageBox(HWND owner, const char* text, const char* caption, UINT type)
{
    using namespace sim::controls;
    // No window is made here, but the box stands for one: a window fault armed by a test makes
    // it fail with MessageBox's failure answer (0, nothing shown).
    if (sim::should_fail(sim::Resource::window))
        return 0;
    sim::MessageBoxRecord record;
    record.owner = owner;
    record.text = text ? text : "";
    record.caption = caption ? caption : "Error";
    record.type = type;
    std::string what = "message box \"" + record.caption + "\"";
    int answer = 0;
    const sim::MessageBoxRecord* outer = s_open_box;
    s_open_box = &record;
    bool scripted = sim::run_modal_loop(
        what.c_str(), [&answer] { return answer != 0; }, [&](const sim::Action& action) {
        if (std::holds_alternative<sim::MovePointer>(action))
            return; // the pointer over the box answers nothing
        answer = answer_for(type, action);
        if (answer == 0)
            sim::report_failure(what + ": the action \"" + sim::describe(action) + "\" does not answer it"); });
    s_open_box = outer;
    record.answered_by_script = scripted;
    record.answer = scripted ? answer : kind_of(type).fallback_answer;
    history().push_back(record);
    return record.answer;
}

} // namespace win16
