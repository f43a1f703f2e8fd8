// A fixture for dialog tests: a reset sim, dialog templates registered for a fake module
// (a small script of its own, or the module's real resources/tarvik.rc), and a dialog
// procedure that records what reaches it.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <functional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "platform/api/dialog.h"
#include "platform/api/window.h"
#include "platform/sim/dialog_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

namespace dialogtest {

using namespace win16;

inline HINSTANCE test_module() { return reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7100 }); }
inline HINSTANCE design_module() { return reinterpret_cast<HINSTANCE>(std::uintptr_t { 0x7200 }); }

// A WM_COMMAND as the dialog procedure saw it.
struct Command {
    int id = 0;
    WORD code = 0;
    bool operator==(const Command&) const = default;
};

inline std::string describe(const std::vector<Command>& commands)
{
    std::string text;
    for (const auto& c : commands) {
        char row[32];
        std::snprintf(row, sizeof row, "{%d, 0x%x} ", c.id, c.code);
        text += row;
    }
    return text.empty() ? "(none)" : text;
}

// A WM_DRAWITEM as the dialog procedure saw it, with the DRAWITEMSTRUCT copied.
struct Draw {
    DRAWITEMSTRUCT item {};
    WPARAM wparam = 0;
    int live_device_contexts = 0; // sim accounting while the parent draws
};

// Commands and draw requests in the order they came.
struct Event {
    enum Kind { command,
        draw } kind
        = command;
    int id = 0;
    UINT what = 0; // the notification code, or the draw's itemAction
    UINT state = 0; // the draw's itemState
    bool operator==(const Event&) const = default;
};

inline std::string describe(const std::vector<Event>& events)
{
    std::string text;
    for (const auto& e : events) {
        char row[64];
        if (e.kind == Event::command)
            std::snprintf(row, sizeof row, "{command %d, 0x%x} ", e.id, e.what);
        else
            std::snprintf(row, sizeof row, "{draw %d, action 0x%x, state 0x%x} ", e.id, e.what, e.state);
        text += row;
    }
    return text.empty() ? "(none)" : text;
}

struct Recorder {
    std::vector<Event> events;
    std::vector<Command> commands;
    std::vector<Draw> draws;
    std::vector<HWND> command_controls; // the control handle of each command (low word of lParam)
    WPARAM init_wparam = 0;
    LPARAM init_param = 0;
    int init_count = 0;
    // WM_INITDIALOG's answer and what runs first; by default: answer TRUE.
    std::function<LRESULT(HWND)> on_init;
    // Runs after a command is recorded; answers the procedure's answer.
    std::function<LRESULT(HWND, const Command&)> on_command;
};

inline Recorder& recorder()
{
    static Recorder r;
    return r;
}

inline LRESULT recording_procedure(HWND dialog, UINT message, WPARAM wparam, LPARAM lparam)
{
    auto& r = recorder();
    switch (message) {
    case WM_INITDIALOG:
        ++r.init_count;
        r.init_wparam = wparam;
        r.init_param = lparam;
        return r.on_init ? r.on_init(dialog) : TRUE;
    case WM_COMMAND: {
        Command command { static_cast<std::int16_t>(wparam), HIWORD(static_cast<DWORD>(lparam)) };
        r.commands.push_back(command);
        r.events.push_back(Event { Event::command, command.id, command.code, 0 });
        r.command_controls.push_back(window_handle_from_word(LOWORD(static_cast<DWORD>(lparam))));
        return r.on_command ? r.on_command(dialog, command) : TRUE;
    }
    case WM_DRAWITEM: {
        const auto& item = *reinterpret_cast<const DRAWITEMSTRUCT*>(lparam);
        r.draws.push_back(Draw { item, wparam, sim::accounting().device_contexts });
        r.events.push_back(Event { Event::draw, static_cast<int>(item.CtlID), item.itemAction, item.itemState });
        return TRUE;
    }
    default:
        return 0;
    }
}

inline std::string read_text_file(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The module's own resource script with the files and headers it names (empty where a file
// is absent).
struct DesignResources {
    std::string script;
    std::vector<std::string> names;
    std::vector<std::string> contents;
    std::vector<SimResourceFile> files;
    SimResourceDirectory directory {};

    DesignResources()
    {
        std::string folder = std::string(TARVIK_SOURCE_DIR) + "/resources/";
        script = read_text_file(folder + "tarvik.rc");
        std::regex bitmap("BITMAP\\s+\"([^\"]+)\"");
        for (std::sregex_iterator it(script.begin(), script.end(), bitmap), end; it != end; ++it) {
            names.push_back((*it)[1]);
            contents.push_back(read_text_file(folder + names.back()));
        }
        // Headers are named from the source root, as the build embeds them.
        std::regex header("#include\\s+\"([^\"]+)\"");
        for (std::sregex_iterator it(script.begin(), script.end(), header), end; it != end; ++it) {
            names.push_back((*it)[1]);
            contents.push_back(read_text_file(std::string(TARVIK_SOURCE_DIR) + "/" + names.back()));
        }
        for (std::size_t i = 0; i < names.size(); ++i)
            files.push_back(SimResourceFile { names[i].c_str(), reinterpret_cast<const unsigned char*>(contents[i].data()), contents[i].size() });
        directory = SimResourceDirectory { script.c_str(), files.data(), files.size() };
    }
};

inline const DesignResources& design_resources()
{
    static const DesignResources resources;
    return resources;
}

// A small dialog of every control kind, in tab order: label, field, check box, owner-drawn
// button, list box, default button, push button, and a disabled button.
inline const char* s_small_script = R"(
SMALL DIALOG 10, 10, 160, 100
STYLE 0x90C800C0
CAPTION "Small"
FONT 8, "MS Sans Serif"
BEGIN
    CONTROL "&Field:", -1, "STATIC", 0x50020000, 4, 4, 30, 9
    CONTROL "", 201, "EDIT", 0x50810000, 40, 4, 100, 12
    CONTROL "&Flag", 202, "BUTTON", 0x50010003, 4, 20, 40, 9
    CONTROL "Art", 203, "BUTTON", 0x5001000B, 50, 20, 15, 15
    CONTROL "", 204, "LISTBOX", 0x50A11041, 4, 40, 80, 30
    CONTROL "&Go", 205, "BUTTON", 0x50010001, 90, 40, 30, 14
    CONTROL "&Stop", 2, "BUTTON", 0x50010000, 90, 58, 30, 14
    CONTROL "&Off", 206, "BUTTON", 0x58010000, 90, 76, 30, 14
END
NOTEXT DIALOG 0, 0, 50, 20
STYLE 0x90C800C0
CAPTION "No tab stops"
BEGIN
    CONTROL "Only a label", -1, "STATIC", 0x50000000, 2, 2, 40, 9
END
)";

class DialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        sim::reset();
        recorder() = Recorder {};
        static const SimResourceDirectory small { s_small_script, nullptr, 0 };
        ASSERT_EQ(sim::register_module_resources(test_module(), &small).message, "");
        ASSERT_EQ(sim::register_module_resources(design_module(), &design_resources().directory).message, "");
    }
    void TearDown() override
    {
        sim::unregister_module_resources(test_module());
        sim::unregister_module_resources(design_module());
        recorder() = Recorder {};
        sim::reset();
    }

    static void queue(sim::Action action) { sim::queue_action(std::move(action)); }
    static void observe(std::function<void()> callback) { sim::queue_action(sim::Observe { "test", std::move(callback) }); }
    // Ends the open dialog from the script, with `result`.
    static void end_with(int result)
    {
        observe([result] { EndDialog(sim::open_dialog(), result); });
    }
    static HWND item(int id) { return GetDlgItem(sim::open_dialog(), id); }
    static int focus_id()
    {
        HWND focus = GetFocus();
        return focus ? static_cast<std::int16_t>(GetDlgCtrlID(focus)) : 0;
    }
    static int run_small(LPARAM param = 0) { return DialogBoxParam(test_module(), "SMALL", nullptr, recording_procedure, param); }
    static int run_design(HWND owner = nullptr)
    {
        return DialogBoxParam(design_module(), "DESIGN", owner, recording_procedure, 0);
    }
    static std::string failures_text()
    {
        std::string text;
        for (const auto& f : sim::failures())
            text += f + "\n";
        return text;
    }
};

} // namespace dialogtest
