// The text rendering of the open dialog.
#include "control/resource_ids.h"
#include "tests/platform/dialog_support.h"

namespace dialogtest {
namespace {

TEST_F(DialogTest, RenderingShowsEveryControlAndTheFocus)
{
    recorder().on_init = [](HWND dialog) -> LRESULT {
        SetDlgItemText(dialog, 201, "hello");
        CheckDlgButton(dialog, 202, BST_CHECKED);
        SendDlgItemMessage(dialog, 204, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("alpha"));
        SendDlgItemMessage(dialog, 204, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>("beta"));
        SendDlgItemMessage(dialog, 204, LB_SETCURSEL, 1, 0);
        return TRUE;
    };
    std::string view;
    // Rendered to a string while the dialog is open, because its controls are gone once
    // run_small() returns.
    observe([&view] { view = sim::render_dialog(sim::open_dialog()); });
    end_with(0);
    run_small();
    // "*" marks the focused control, ">" the selected list line and "[x]" a checked box.
    EXPECT_EQ(view,
        "dialog \"Small\"\n"
        "  static -1 \"&Field:\"\n"
        "* edit 201 \"hello\" selected 0-5 caret 5\n"
        "  check 202 [x] \"&Flag\"\n"
        "  owner-drawn 203 \"Art\"\n"
        "  list 204 lines 2 selected 1 top 0 rows 3\n"
        "      alpha\n"
        "    > beta\n"
        "  default-button 205 \"&Go\"\n"
        "  button 2 \"&Stop\"\n"
        "  button 206 \"&Off\" disabled\n"
        "focus 201\n");
}

TEST_F(DialogTest, RenderingShowsOnlyWhatFitsInTheListWidth)
{
    // 100 characters of 6 pixels need 600 pixels, far more than the list has.
    std::string line;
    for (int i = 0; i < 10; ++i)
        line += "0123456789";
    std::string view;
    int visible = 0;
    observe([&] {
        SendDlgItemMessage(sim::open_dialog(), IDC_LIST, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(line.c_str()));
        visible = sim::listbox_visible_characters(item(IDC_LIST));
        view = sim::render_dialog(sim::open_dialog());
    });
    end_with(0);
    run_design();
    // 164 units are 246 pixels; less the border and the scroll bar, 37 characters of 6 pixels
    // fit, as on the platform's client area of 225 pixels.
    EXPECT_EQ(visible, 37);
    // The line break, the indent and the closing line break around the text pin the line to
    // exactly 37 characters; the next check makes sure that 38 do not occur elsewhere in the view.
    EXPECT_NE(view.find("\n      " + line.substr(0, 37) + "\n"), std::string::npos) << view;
    EXPECT_EQ(view.find(line.substr(0, 38)), std::string::npos) << view;
}

TEST_F(DialogTest, RenderingOfAWindowThatIsNoDialogIsEmpty)
{
    EXPECT_EQ(sim::render_dialog(nullptr), "");
    EXPECT_EQ(sim::open_dialog(), nullptr);
}

} // namespace
} // namespace dialogtest
