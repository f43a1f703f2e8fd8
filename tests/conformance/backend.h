// What a conformance scenario needs from the window system it runs on, with one
// implementation per backend: the headless sim (backend_sim.cpp, native build) and real
// Win32 under Wine (tests/win32/support/backend_win32.cpp, cross build). Scenarios are
// written once against this header and the host's program API.
//
// The user is a script of steps, the sim's actions: the sim's modal loops read it when
// idle; on Win32 a helper thread performs each step with SendInput once the menu, dialog or
// message box it needs is on the screen. `Look` steps observe the screen at that point of the
// script without acting; they must only record what they see (assertions come afterwards).
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "base/user_action.h"
#include "platform/api/platform.h"

namespace conformance {

using base::AnswerMessageBox;
using base::ClickControl;
using base::ClickPoint;
using base::Dismiss;
using base::Key;
using base::MouseButton;
using base::MovePointer;
using base::PickPath;
using base::TypeText;
using base::Wait;

// Observe the screen here.
struct Look {
    std::function<void()> callback;
};

// The user's actions (base/user_action.h), plus a look at the screen. A message box that
// AnswerMessageBox answers has its text and caption recorded (message_boxes()).
using Step = base::UserActionOf<Look>;

// Per test: a clean window system (the sim is reset; on Win32 nothing is left open).
void start_test();
// Runs `operation` (an Action assignment, opening an editor) while the user performs the
// steps. Answers the problems of the run: steps that could not be performed, a modal loop
// that was still waiting when the script had run out (it was then closed as by Escape).
std::vector<std::string> run_with_user(const std::vector<Step>& steps, const std::function<void()>& operation);

// The menus open now, top menu first, in screen pixels (in a Look).
std::vector<win16::RECT> open_menus();
// The highlighted item of each open menu, top menu first: its position, separators
// counted, as the menu's state reports it; -1 for none (in a Look).
std::vector<int> open_menu_highlights();
// The menus that were open when the last menu closed, top menu first.
std::vector<win16::RECT> last_menus();
// True while a pop-up menu is open.
bool menu_open();

// The innermost open dialog, or null (in a Look).
win16::HWND open_dialog();
// The id of the control that has the keyboard focus in the open dialog, or 0 (in a Look).
int focused_control_id();

// The message box up now over the open dialog (in a Look): its window rectangle in screen
// pixels and one line per part, "<part> <id>: x,y w x h" in the box's client area, as the
// platform lays the box out (on Win32 its child windows, waited for briefly).
struct MessageBoxLayout {
    win16::RECT window {};
    std::vector<std::string> parts;
};
std::optional<MessageBoxLayout> open_message_box();

struct MessageBoxSeen {
    std::string text;
    std::string caption;
};
// Every message box answered since start_test, oldest first.
std::vector<MessageBoxSeen> message_boxes();

// A window's client area as it is on the screen now (in a Look); COLORREF values.
struct Pixels {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> colors; // row by row, top row first
    std::uint32_t at(int x, int y) const { return colors[static_cast<std::size_t>(y) * width + x]; }
};
std::optional<Pixels> client_pixels(win16::HWND hwnd);
// The whole screen as it shows now (in a Look): on Win32 copied from the screen's DC, on
// the sim painted from its windows and open menus.
std::optional<Pixels> screen_pixels();

// GetSysColor of the platform's default setup; the sim's painting uses its own table.
std::uint32_t system_color(int index);

// Writes a picture as PNG into this backend's capture folder as "<backend>_<name>.png" and
// answers the path, or an empty path with `error` set.
std::string save_capture(const Pixels& pixels, const std::string& name, std::string* error);
// The platform's capture of the same picture, for the sim to compare with: the Wine suite's
// fresh capture when TARVIK_WINE_CAPTURES names its folder, else the one recorded in
// tests/conformance/platform/screen_<name>.png. Win32 answers nothing (it is the platform),
// but records its capture there when TARVIK_RECORD_PLATFORM is set.
std::optional<Pixels> platform_capture(const std::string& name, std::string* error);
// Where the platform's capture of a picture is recorded.
std::string platform_capture_path(const std::string& name);

// Text as the backend measures it, in the platform's fonts at 96 pixels per inch.
enum class TextFont {
    menu, // the non-client metrics' menu font
    dialog, // "MS Sans Serif" at 8 points (height -11), the dialogs' font
    check_marks, // Marlett at the menu check-mark size
};
struct TextFontFacts {
    std::string face; // as realised: what GetTextFace answers
    int height = 0; // GetTextMetrics: cell, ascent, descent, internal leading
    int ascent = 0;
    int descent = 0;
    int internal_leading = 0;
    int check_mark_size = 0; // SM_CXMENUCHECK, for the menu font
};
TextFontFacts text_font(TextFont font);
int char_width(TextFont font, unsigned char character); // GetCharWidth32
int text_width(TextFont font, const std::string& text); // GetTextExtentPoint32

// The backend's name for messages: "sim" or "win32".
const char* backend_name();

} // namespace conformance
