// The conformance backend on the headless sim: steps become the sim's scripted actions,
// observations read the sim's inspection interfaces.
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>

#include "platform/sim/dialog_inspect.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/input.h"
#include "platform/sim/menu_inspect.h"
#include "platform/sim/messagebox_layout.h"
#include "platform/sim/screen_inspect.h"
#include "platform/sim/sim.h"
#include "tests/conformance/backend.h"

namespace conformance {
namespace {

// Runs the conformance scenarios in one process on the sim. A run queues its whole script first
// and then calls the operation under test, whose modal loops consume the steps; `Look` steps
// travel in the same queue, so their callbacks run at their place in the script. The functions
// that read menus, dialogs, message boxes and pixels keep no state here: each asks the sim at the
// moment of the call and converts the answer to the types of backend.h. Captures go through PNG
// files, so that a sim picture can be set beside one from the platform.
std::vector<win16::RECT> rects_of(const std::vector<sim::CascadePlacement>& placement)
{
    std::vector<win16::RECT> rects;
    for (const sim::CascadePlacement& level : placement)
        rects.push_back(level.rect);
    return rects;
}

// A `Look` is the one step the sim has no type for, so it is wrapped as an observation that
// carries its callback; the other steps convert to an action as they are. The lambda names its
// return type because `std::visit` needs the same type from each alternative.
sim::Action to_action(const Step& step)
{
    return std::visit(
        [](const auto& s) -> sim::Action {
            if constexpr (std::is_same_v<std::decay_t<decltype(s)>, Look>)
                return sim::Observe { "look", s.callback };
            else
                return s;
        },
        step);
}

} // namespace

void start_test() { sim::reset(); }

// The steps must be queued before `operation` starts, since a modal loop inside it does not return
// to this function until it ends. An empty result means that each step was consumed and no failure
// was noted.
std::vector<std::string> run_with_user(const std::vector<Step>& steps, const std::function<void()>& operation)
{
    sim::clear_failures();
    for (const Step& step : steps)
        sim::queue_action(to_action(step));
    operation();
    // Copied before the clearing below, which would otherwise lose the failures of this run.
    std::vector<std::string> problems = sim::failures();
    // The check also guards the dereference: the first leftover is looked at only when there is
    // one.
    if (sim::pending_actions() > 0)
        problems.push_back(std::to_string(sim::pending_actions()) + " steps were left over, first " + sim::describe(*sim::peek_action()));
    // Leftover steps are dropped, or the next run would perform them ahead of its own script.
    sim::clear_actions();
    sim::clear_failures();
    return problems;
}

std::vector<win16::RECT> open_menus() { return rects_of(sim::open_menu_placement()); }

std::vector<int> open_menu_highlights() { return sim::open_menu_highlights(); }

std::vector<win16::RECT> last_menus()
{
    // Null when there is no tracked menu to report; the answer is then an empty list.
    const sim::TrackRecord* record = sim::last_track();
    return record ? rects_of(record->placement) : std::vector<win16::RECT> {};
}

bool menu_open() { return sim::menu_tracking(); }

win16::HWND open_dialog() { return sim::open_dialog(); }

std::optional<MessageBoxLayout> open_message_box()
{
    const sim::MessageBoxRecord* box = sim::open_message_box();
    if (box == nullptr)
        return std::nullopt;
    const sim::controls::MessageBoxLayout layout = sim::controls::message_box_layout(*box);
    // The right and bottom edges become a size: 10,20 to 50,45 reads "10,20 40 x 25".
    auto line = [](const std::string& part, const win16::RECT& r) {
        return part + ": " + std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + " x "
            + std::to_string(r.bottom - r.top);
    };
    // In the platform's order of the box's child windows: the icon, the buttons, the text.
    const win16::RECT client = layout.client;
    MessageBoxLayout seen { layout.window, {} };
    // The client rectangle is shifted by the window's corner, so this line tells how far the
    // client area lies inside the window: a window at x 100 with its client area at x 103 gives 3.
    seen.parts.push_back(line("client",
        { client.left - layout.window.left, client.top - layout.window.top, client.right - layout.window.left, client.bottom - layout.window.top }));
    // An icon rectangle without width means a box without an icon, which gets no line.
    if (layout.icon.right > layout.icon.left)
        seen.parts.push_back(line("Static " + std::to_string(sim::controls::message_box_icon_id), layout.icon));
    for (const sim::controls::MessageBoxLayout::Button& button : layout.buttons)
        seen.parts.push_back(line("Button " + std::to_string(button.id), button.rect));
    seen.parts.push_back(line("Static " + std::to_string(sim::controls::message_box_text_id), layout.text));
    return seen;
}

int focused_control_id()
{
    win16::HWND focus = win16::GetFocus();
    return focus ? win16::GetDlgCtrlID(focus) : 0;
}

std::vector<MessageBoxSeen> message_boxes()
{
    std::vector<MessageBoxSeen> seen;
    for (const sim::MessageBoxRecord& record : sim::message_boxes())
        seen.push_back({ record.text, record.caption });
    return seen;
}

std::optional<Pixels> client_pixels(win16::HWND hwnd)
{
    std::optional<sim::PixelImage> image = sim::window_pixels(hwnd);
    if (!image)
        return std::nullopt;
    return Pixels { image->width, image->height, image->pixels };
}

std::optional<Pixels> screen_pixels()
{
    sim::PixelImage image = sim::screen_pixels();
    return Pixels { image.width, image.height, image.pixels };
}

namespace {

std::string folder_from(const char* variable, const std::string& fallback)
{
    // A variable set to an empty string counts as unset.
    const char* value = std::getenv(variable);
    return value && *value ? value : fallback;
}

} // namespace

// `error` is written only on failure and must then point to a string; on success it keeps what it
// held.
std::string save_capture(const Pixels& pixels, const std::string& name, std::string* error)
{
    const std::string folder = folder_from("TARVIK_CAPTURE_DIR", TARVIK_BINARY_DIR "/captures");
    std::error_code failed;
    // The error code overload does not throw; its result is not looked at, so the outcome rests on
    // the write below.
    std::filesystem::create_directories(folder, failed);
    const std::string path = folder + "/" + backend_name() + "_" + name + ".png";
    sim::PixelImage image { pixels.width, pixels.height, pixels.colors };
    base::Status written = sim::write_png(image, path, 1);
    if (!written)
        *error = written.message;
    return written ? path : std::string {};
}

std::string platform_capture_path(const std::string& name)
{
    return TARVIK_SOURCE_DIR "/tests/conformance/platform/screen_" + name + ".png";
}

std::optional<Pixels> platform_capture(const std::string& name, std::string* error)
{
    const char* fresh = std::getenv("TARVIK_WINE_CAPTURES");
    // The two folders name files differently: for "menu", the fresh one holds "win32_menu.png", as
    // `save_capture` composes names, and the recorded one "screen_menu.png". A fresh folder that
    // lacks the file is an error, with no fallback to the recording.
    const std::string path = fresh && *fresh ? std::string(fresh) + "/win32_" + name + ".png" : platform_capture_path(name);
    if (!std::filesystem::exists(path)) {
        *error = "no capture of the platform at " + path + " (TARVIK_RECORD_PLATFORM=1 scripts/test_wine.sh records it)";
        return std::nullopt;
    }
    base::Result<sim::PixelImage> image = sim::read_png(path);
    if (!image) {
        *error = image.error();
        return std::nullopt;
    }
    return Pixels { image->width, image->height, image->pixels };
}

std::uint32_t system_color(int index) { return sim::system_color(index); }

const char* backend_name() { return "sim"; }

} // namespace conformance
