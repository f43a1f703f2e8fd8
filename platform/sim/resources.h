// Module resources of the headless window system.
//
// A native module embeds its resource script and the files it names (bitmaps) as a
// directory exported under the C name "SIM_RESOURCES"; LoadLibrary finds it, and the parsed
// dialog templates and bitmaps are looked up by instance handle and name.
#pragma once

#include <cstddef>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "base/result.h"
#include "platform/api/types.h"

extern "C" {
struct SimResourceFile {
    const char* name; // file name as the script names it, e.g. "down.bmp"
    const unsigned char* data;
    std::size_t size;
};
struct SimResourceDirectory {
    const char* script; // the text of the resource script
    const SimResourceFile* files;
    std::size_t file_count;
};
}

namespace sim {

struct DialogItemTemplate {
    std::string class_name; // "STATIC", "EDIT", "BUTTON", "LISTBOX"
    std::string text;
    int id = 0;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    win16::DWORD style = 0;
};

struct DialogTemplate {
    std::string name;
    int x = 0, y = 0, cx = 0, cy = 0; // dialog units
    win16::DWORD style = 0;
    std::string caption;
    int font_points = 0;
    std::string font_name;
    std::vector<DialogItemTemplate> items;
};

// Registers the resources of a module (LoadLibrary does this for a module it loads; tests
// that link a module's code directly call it themselves). Answers an error "line N: what
// was expected" when the script does not parse.
base::Status register_module_resources(win16::HINSTANCE instance, const SimResourceDirectory* directory);
void unregister_module_resources(win16::HINSTANCE instance);

// Null when the module has no such template. `name` may be MAKEINTRESOURCE.
const DialogTemplate* find_dialog_template(win16::HINSTANCE instance, const char* name);
// The bytes of a bitmap file (BITMAPFILEHEADER first), or nothing.
std::optional<std::span<const unsigned char>> find_bitmap_resource(win16::HINSTANCE instance, const char* name);

} // namespace sim
