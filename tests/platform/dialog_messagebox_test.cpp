// Message boxes: what is recorded, how the scripted user answers, and the answer when the
// script has nothing left.
#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

// One message box and the script that meets it. An action that does not apply counts as a failure
// and leaves the box open, so such rows carry a further action that does answer.
struct AnswerCase {
    const char* label;
    UINT type;
    std::vector<sim::Action> actions;
    int expected_answer;
    // False where the script ran out and the sim had to choose the answer itself; those rows
    // expect one failure as well.
    bool expected_scripted;
    std::size_t expected_failures;
};

const std::vector<AnswerCase>& answer_cases()
{
    static const std::vector<AnswerCase> cases = {
        { "OK answered", MB_OK | MB_ICONHAND, { sim::AnswerMessageBox { IDOK } }, IDOK, true, 0 },
        { "Cancel answered", MB_OKCANCEL, { sim::AnswerMessageBox { IDCANCEL } }, IDCANCEL, true, 0 },
        { "Enter presses the default button", MB_OKCANCEL, { sim::Key { "Enter" } }, IDOK, true, 0 },
        { "Enter with the second button as default", MB_YESNO | 0x0100, { sim::Key { "Enter" } }, IDNO, true, 0 },
        { "Escape cancels", MB_OKCANCEL, { sim::Key { "Esc" } }, IDCANCEL, true, 0 },
        { "Escape on a box with only OK answers OK", MB_OK, { sim::Key { "Esc" } }, IDOK, true, 0 },
        { "Escape on Yes/No does not apply", MB_YESNO, { sim::Key { "Esc" }, sim::AnswerMessageBox { IDYES } }, IDYES, true, 1 },
        { "a button clicked by its text", MB_YESNO, { sim::ClickControl { "No" } }, IDNO, true, 0 },
        { "a button clicked by its text with the marker", MB_YESNO, { sim::ClickControl { "&Yes" } }, IDYES, true, 0 },
        { "a button clicked by its id", MB_OKCANCEL, { sim::ClickControl { "2" } }, IDCANCEL, true, 0 },
        { "Alt+letter", MB_YESNO, { sim::Key { "Alt+N" } }, IDNO, true, 0 },
        { "an answer the box does not have is reported", MB_OK, { sim::AnswerMessageBox { IDYES }, sim::AnswerMessageBox { IDOK } }, IDOK,
            true, 1 },
        { "typing does not answer", MB_OK, { sim::TypeText { "x" }, sim::Key { "Enter" } }, IDOK, true, 1 },
        { "empty script: OK", MB_OK, {}, IDOK, false, 1 },
        { "empty script: OK/Cancel cancels", MB_OKCANCEL, {}, IDCANCEL, false, 1 },
        { "empty script: Yes/No says no", MB_YESNO, {}, IDNO, false, 1 },
    };
    return cases;
}

TEST_F(DialogTest, MessageBoxIsAnsweredByTheScript)
{
    for (const auto& row : answer_cases()) {
        SCOPED_TRACE(row.label);
        // Boxes and failures pile up in the sim, and the checks below expect exactly one box per
        // row.
        sim::reset();
        for (const auto& action : row.actions)
            queue(action);
        // No dialog is needed here: the box takes the queued actions itself and returns once one
        // of them, or the fallback for an empty script, has answered it.
        int answer = MessageBox(nullptr, "text", "caption", row.type);
        EXPECT_EQ(answer, row.expected_answer);
        ASSERT_EQ(sim::message_boxes().size(), 1u);
        EXPECT_EQ(sim::message_boxes()[0].answer, row.expected_answer);
        EXPECT_EQ(sim::message_boxes()[0].answered_by_script, row.expected_scripted);
        EXPECT_EQ(sim::failures().size(), row.expected_failures) << failures_text();
        // An action left over would mean the box closed too early. If Escape answered the Yes/No
        // box, for example, the IDYES queued behind it would still be waiting.
        EXPECT_EQ(sim::pending_actions(), 0u);
    }
}

TEST_F(DialogTest, MessageBoxFromADialogIsRecordedWithItsOwnerAndTheDialogGoesOn)
{
    HWND dialog = nullptr;
    int answer = 0;
    recorder().on_command = [&](HWND d, const Command& command) -> LRESULT {
        // Other commands, such as those from focus changes, pass through here too; only the Go
        // button, 205, may open the box.
        if (command.id == 205) {
            dialog = d;
            answer = MessageBox(d, "All menu items must have names", "Tarvik Error", MB_OK | MB_ICONHAND);
        }
        return TRUE;
    };
    // The click runs the command handler, which stays inside MessageBox, so the next action
    // reaches the box and not the dialog. The callback after it runs once the box is gone, and the
    // 4 given to end_with comes back as the result of run_small.
    queue(sim::ClickControl { "Go" });
    queue(sim::AnswerMessageBox { IDOK });
    observe([] { EXPECT_NE(sim::open_dialog(), nullptr) << "the dialog is still open"; });
    end_with(4);
    EXPECT_EQ(run_small(), 4) << failures_text();
    EXPECT_EQ(answer, IDOK);
    ASSERT_EQ(sim::message_boxes().size(), 1u);
    const auto& box = sim::message_boxes()[0];
    EXPECT_EQ(box.owner, dialog);
    EXPECT_EQ(box.text, "All menu items must have names");
    EXPECT_EQ(box.caption, "Tarvik Error");
    EXPECT_EQ(box.type, MB_OK | MB_ICONHAND);
    EXPECT_TRUE(box.answered_by_script);
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

TEST_F(DialogTest, MessageBoxWithoutCaptionIsCaptionedError)
{
    // The null text is recorded as an empty string, while the null caption is replaced by "Error".
    queue(sim::AnswerMessageBox { IDOK });
    MessageBox(nullptr, nullptr, nullptr, MB_OK);
    ASSERT_EQ(sim::message_boxes().size(), 1u);
    EXPECT_EQ(sim::message_boxes()[0].caption, "Error");
    EXPECT_EQ(sim::message_boxes()[0].text, "");
}

TEST_F(DialogTest, PostedMessagesAreDeliveredWhileAMessageBoxIsUp)
{
    int delivered = 0;
    recorder().on_command = [&delivered](HWND, const Command& command) -> LRESULT {
        // No control in the SMALL template has the id 77, so only the posted message can raise the
        // count.
        if (command.id == 77)
            ++delivered;
        return TRUE;
    };
    // This callback does not return until its box is answered. The two actions queued next are
    // therefore taken while the box is up: the first looks at the count, the second closes the
    // box.
    observe([] {
        PostMessage(sim::open_dialog(), WM_COMMAND, 77, 0);
        MessageBox(sim::open_dialog(), "text", "caption", MB_OK);
    });
    observe([&delivered] { EXPECT_EQ(delivered, 1) << "delivered before the box was answered"; });
    queue(sim::AnswerMessageBox { IDOK });
    end_with(0);
    run_small();
    // Still 1 after the dialog has ended, so the message was not delivered a second time once the
    // box had closed.
    EXPECT_EQ(delivered, 1);
    EXPECT_TRUE(sim::failures().empty()) << failures_text();
}

} // namespace
} // namespace dialogtest
