// The scripted user's actions, one vocabulary for every backend: the sim's modal loops
// consume them, the Win32 test support performs them with SendInput, the tarvik command
// parses them from scripts. Each backend adds its own kind of "look at the screen here"
// step to the variant (see UserActionOf).
#pragma once

#include <string>
#include <variant>
#include <vector>

#include "base/key_stroke.h"

namespace base {

// Pick the menu entry at a path. Each step is a caption (matched with or without its '&'
// markers) or "#n", the n-th shown item of that level counted from 0.
struct PickPath {
    std::vector<std::string> path;
};
// Close the open menu (all levels) without a choice.
struct Dismiss { };
enum class MouseButton { left,
    right };
// A mouse click at a screen point.
struct ClickPoint {
    int x = 0;
    int y = 0;
    MouseButton button = MouseButton::left;
};
// The pointer moved to a screen point, no button pressed; the user then rests there until
// what the move starts has happened (over a menu: the entry under it highlighted, a
// submenu opened).
struct MovePointer {
    int x = 0;
    int y = 0;
};
// The user does nothing for a while: the window system goes on meanwhile.
struct Wait {
    int milliseconds = 0;
};
// Characters typed at the focused control ('\t' is Tab, '\n' Enter).
struct TypeText {
    std::string text;
};
// A key stroke: Key { "Enter" }, Key { "Shift+Tab" }, Key { "Alt+N" }.
struct Key {
    KeyStroke stroke;
};
// A click on the dialog control whose text (with or without '&') or id ("1008") matches.
struct ClickControl {
    std::string text_or_id;
};
// Answer the next message box with the button of this id (the platform's IDOK, IDCANCEL...).
struct AnswerMessageBox {
    int result = 0;
};

// The actions, plus a backend's own steps.
template <typename... Extra>
using UserActionOf = std::variant<PickPath, Dismiss, ClickPoint, MovePointer, Wait, TypeText, Key, ClickControl, AnswerMessageBox, Extra...>;

// "pick File/Open", "click 10 20", "right-click 10 20", "move 10 20", "wait 200", "key Shift+Tab", "answer 1", ...
std::string describe(const PickPath& action);
std::string describe(const Dismiss& action);
std::string describe(const ClickPoint& action);
std::string describe(const MovePointer& action);
std::string describe(const Wait& action);
std::string describe(const TypeText& action);
std::string describe(const Key& action);
std::string describe(const ClickControl& action);
std::string describe(const AnswerMessageBox& action);

} // namespace base
