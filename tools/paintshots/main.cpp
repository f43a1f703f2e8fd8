// paintshots: paints the design dialog's arrow buttons in the headless window system with
// the control's own painting code, and writes them, the arrow bitmaps and the toolbox
// pictures as enlarged PNG files.
//
// Usage: paintshots [--scale N] OUTPUT-FOLDER
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "control/tarvik.h"
#include "platform/api/platform.h"
#include "platform/sim/gdi_inspect.h"
#include "platform/sim/resources.h"
#include "platform/sim/sim.h"

// Paints each arrow button in each state with the control's own DRAWARROWBUTTON inside the
// simulated window system, and saves the results, a sheet of them all and the module's bitmaps as
// PNG files. main resets the simulation, runs LIBMAIN and registers the resources before painting
// starts, and counts leftover GDI objects after unregistering them. The shooting functions share
// one Shots object: a failed picture sets its flag and the next one is still tried, so one run
// reports as many problems as it can. The flag decides the exit code.
extern "C" const SimResourceDirectory SIM_RESOURCES;

namespace {

using namespace win16;

constexpr int BUTTON_WIDTH = 22; // the dialog's arrow buttons: 15 x 15 dialog units
constexpr int BUTTON_HEIGHT = 24;
constexpr int SHEET_GAP = 2; // pixels between the buttons of the overview sheet
constexpr COLORREF SHEET_BACKGROUND = 0x00FFFFFF;

// A fixed number in place of a loaded module's handle. LIBMAIN, the resource registration and
// LoadBitmap must all get this same value, or the bitmaps would be looked up under another module.
HINSTANCE tool_instance() { return reinterpret_cast<HINSTANCE>(static_cast<std::uintptr_t>(0x5A00)); }

struct Button {
    const char* name;
    int id;
};
// The names become part of the file names, as in button_indent_pressed.png, and the order here is
// the order of rows in the sheet.
const Button s_buttons[] = {
    { "outdent", IDC_OUTDENT },
    { "indent", IDC_INDENT },
    { "move_up", IDC_MOVEUP },
    { "move_down", IDC_MOVEDOWN },
};

struct State {
    const char* name;
    // The ODS_ bits handed to the painting code as itemState; 0 is a button neither pressed nor
    // focused.
    UINT item_state;
};
const State s_states[] = {
    { "raised", 0 },
    { "pressed", ODS_SELECTED },
    { "focused", ODS_FOCUS },
    { "pressed_focused", ODS_SELECTED | ODS_FOCUS },
};

struct Picture {
    const char* name;
    WORD id;
};
const Picture s_pictures[] = {
    { "arrow_down", IDB_ARROW_DOWN },
    { "arrow_up", IDB_ARROW_UP },
    { "arrow_left", IDB_ARROW_LEFT },
    { "arrow_right", IDB_ARROW_RIGHT },
    { "toolbox_up", IDB_TOOLBOX_UP },
    { "toolbox_down", IDB_TOOLBOX_DOWN },
    { "toolbox_mono", IDB_TOOLBOX_MONO },
    { "toolbox_ega", IDB_TOOLBOX_EGA },
};

// Writes the pictures and remembers whether something went wrong. The flag is never cleared, so
// one failure is enough for a failing exit code.
class Shots {
public:
    Shots(std::string folder, int scale)
        : m_folder(std::move(folder))
        , m_scale(scale)
    {
    }

    bool failed() const { return m_failed; }

    void write(const sim::PixelImage& image, const std::string& name)
    {
        std::string path = m_folder + "/" + name + ".png";
        if (base::Status written = sim::write_png(image, path, m_scale); !written) {
            std::fprintf(stderr, "%s\n", written.message.c_str());
            m_failed = true;
            return;
        }
        // Paths of written files go to standard output and errors to standard error, so a script
        // can read the list of files.
        std::printf("%s\n", path.c_str());
    }

    void fail(const std::string& text)
    {
        std::fprintf(stderr, "%s\n", text.c_str());
        m_failed = true;
    }

private:
    std::string m_folder;
    int m_scale;
    bool m_failed = false;
};

// One paint request as the design dialog passes it on, on a fresh button window.
std::optional<sim::PixelImage> paint_button(HWND button, int id, UINT item_state)
{
    HDC dc = GetDC(button);
    if (!dc)
        return std::nullopt;
    // Filled by hand with what an owner-drawn button's parent would receive in WM_DRAWITEM, so the
    // painting code runs without a dialog.
    DRAWITEMSTRUCT item {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = item_state;
    item.hwndItem = button;
    item.hDC = dc;
    GetClientRect(button, &item.rcItem);
    tarvik::TARVIK::DRAWARROWBUTTON(&item);
    // Released before the pixels are read; a device context still held would also show up in the
    // count at the end of main.
    ReleaseDC(button, dc);
    return sim::window_pixels(button);
}

void paste(sim::PixelImage& sheet, const sim::PixelImage& image, int left, int top)
{
    // Both images are stored row by row, so a sheet pixel sits at (top + y) * width + left + x.
    // Nothing is clipped: the image must fit inside the sheet at this position.
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            sheet.pixels[static_cast<std::size_t>((top + y) * sheet.width + left + x)] = image.at(x, y);
}

void shoot_buttons(Shots& shots)
{
    WNDCLASS wc {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "PAINTSHOTS_BUTTON";
    if (!RegisterClass(&wc)) {
        shots.fail("paintshots: cannot register the button window class");
        return;
    }
    // The overview: one row per button, one column per state.
    const int columns = static_cast<int>(std::size(s_states));
    const int rows = static_cast<int>(std::size(s_buttons));
    sim::PixelImage sheet;
    // A gap goes before each column and after the last one, hence columns + 1: four states give 4
    // * 22 + 5 * 2 = 98 pixels. In the same way four buttons give a height of 4 * 24 + 5 * 2 =
    // 106.
    sheet.width = columns * BUTTON_WIDTH + (columns + 1) * SHEET_GAP;
    sheet.height = rows * BUTTON_HEIGHT + (rows + 1) * SHEET_GAP;
    sheet.pixels.assign(static_cast<std::size_t>(sheet.width * sheet.height), SHEET_BACKGROUND);
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            const auto& button = s_buttons[row];
            const auto& state = s_states[column];
            // A new window for each picture, so that no pixels of the state before show through.
            HWND window = CreateWindow(wc.lpszClassName, "Button", WS_POPUP, 0, 0, BUTTON_WIDTH, BUTTON_HEIGHT, nullptr, nullptr, nullptr, nullptr);
            auto image = window ? paint_button(window, button.id, state.item_state) : std::nullopt;
            // Destroyed before the image is checked, so a failed painting does not leave the
            // window behind.
            if (window)
                DestroyWindow(window);
            if (!image) {
                shots.fail(std::string("paintshots: cannot paint the ") + button.name + " button");
                // The cell keeps the white background, and the sheet is still written with the
                // pictures that worked.
                continue;
            }
            shots.write(*image, std::string("button_") + button.name + "_" + state.name);
            // Steps by button size plus gap: row 1, column 2 lands at left 2 + 2 * 24 = 50 and top
            // 2 + 1 * 26 = 28.
            paste(sheet, *image, SHEET_GAP + column * (BUTTON_WIDTH + SHEET_GAP), SHEET_GAP + row * (BUTTON_HEIGHT + SHEET_GAP));
        }
    }
    shots.write(sheet, "buttons");
}

void shoot_pictures(Shots& shots)
{
    for (const auto& picture : s_pictures) {
        HBITMAP bitmap = LoadBitmap(tool_instance(), MAKEINTRESOURCE(picture.id));
        if (!bitmap) {
            shots.fail(std::string("paintshots: the module has no loadable bitmap ") + std::to_string(picture.id));
            continue;
        }
        if (auto image = sim::bitmap_pixels(bitmap))
            shots.write(*image, picture.name);
        // The loaded bitmap belongs to this loop; without the delete it would be counted as a
        // leftover GDI object in main.
        DeleteObject(bitmap);
    }
}

int usage()
{
    std::fprintf(stderr, "usage: paintshots [--scale N] OUTPUT-FOLDER   (N from 1 to 32, default 8)\n");
    // 2 tells a wrong command line apart from 1, which means that the work itself failed.
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    int scale = 8;
    std::string folder;
    for (int i = 1; i < argc; ++i) {
        std::string argument = argv[i];
        if (argument == "--scale" && i + 1 < argc) {
            char* end = nullptr;
            long value = std::strtol(argv[++i], &end, 10);
            // Trailing characters, as in "8x", leave end before the terminator. An empty argument
            // parses as 0 and an overflowing one as a huge value, so the range test rejects both.
            if (*end != '\0' || value < 1 || value > 32)
                return usage();
            scale = static_cast<int>(value);
        } else if (folder.empty() && !argument.empty() && argument[0] != '-') {
            // Accepted once: a second folder, an unknown option or a --scale without a number ends
            // in the usage text.
            folder = argument;
        } else {
            return usage();
        }
    }
    if (folder.empty())
        return usage();

    sim::reset();
    LIBMAIN(tool_instance(), 0, 0, nullptr);
    if (base::Status registered = sim::register_module_resources(tool_instance(), &SIM_RESOURCES); !registered) {
        std::fprintf(stderr, "paintshots: the module's resources do not parse: %s\n", registered.message.c_str());
        return 1;
    }
    Shots shots(folder, scale);
    shoot_buttons(shots);
    shoot_pictures(shots);
    sim::unregister_module_resources(tool_instance());
    // Counted after unregistering, when the pictures are already on disk. Leftover objects or
    // device contexts turn the run into a failure, but the files stay.
    auto left = sim::accounting();
    if (left.gdi_objects != 0 || left.device_contexts != 0)
        shots.fail("paintshots: painting left GDI resources behind: " + sim::describe(left));
    return shots.failed() ? 1 : 0;
}
