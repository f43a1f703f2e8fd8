// The demo's self-driving mode: a helper thread clicks through to the view asked for (the
// pop-up with a submenu cascaded, or the design window), announces it by creating
// <signal>.ready, waits for <signal>.done (or a time-out) and closes it again; for the
// screenshots. Or it picks File > New and prints what the window then reports (a smoke test).
#pragma once

#include <string>

#include "platform/win32/win32.h"

namespace demo {

enum class Show { popup,
    design,
    pick };

struct Automation {
    Show show = Show::popup;
    std::string signal; // path prefix of the .ready and .done files
    HWND window = nullptr; // the demo window
    HWND menu_button = nullptr; // its "Menu..." button
    HWND status = nullptr; // its status line
};

// Starts the helper thread; it posts WM_CLOSE to the demo window when it is done.
void start_automation(const Automation& automation);

} // namespace demo
