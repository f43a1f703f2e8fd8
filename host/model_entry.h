// The host's record of a registered model and of a loaded module: the model's property list
// decoded once, its events, its window class.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/control_api.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

// The standard properties, which the host keeps itself.
enum class Standard { none,
    ctl_name,
    index,
    hwnd,
    left,
    top,
    width,
    height,
    parent,
    tag };

// One row of a model's property list, decoded when the model is registered.
struct PropertyEntry {
    std::string name;
    std::uint16_t index = 0; // position in the list: the wParam of property messages
    Standard standard = Standard::none;
    PPROPINFO info = nullptr; // null for a standard property
    std::vector<std::string> enum_names; // DT_ENUM: "0 - Left", ...

    std::uint32_t type() const { return info ? (info->fl & PF_datatype) : 0; }
    bool has(std::uint32_t flag) const { return info && (info->fl & flag) != 0; }
};

struct Host::ModelEntry {
    MODEL* model = nullptr;
    win16::HINSTANCE instance = nullptr;
    std::string class_name; // npszClassName
    std::string default_name; // npszDefCtlName
    std::string window_class; // the host's window class for the instances
    win16::ATOM window_atom = 0; // its atom: the instances' windows are made by it, without a search by name
    std::vector<PropertyEntry> properties;
    std::vector<PEVENTINFO> events;
    const ModuleEntry* module = nullptr; // null for a model the program registered itself

    // By name, case-insensitively; the first of the list when two share a name.
    const PropertyEntry* find_property(std::string_view name) const;
    // The properties a save may write, in the order of the list: the standard ones a form
    // file keeps and those with PF_fSaveData or PF_fSaveMsg.
    std::span<const PropertyEntry* const> saved_properties() const { return m_saved; }
    // Builds the table find_property looks names up in (without it, it reads the list) and
    // the list of saved properties. Called once the list is complete.
    void index_properties();

private:
    std::vector<std::uint16_t> m_by_name; // open-addressed by name: 1 + a position in the list, 0 free
    std::vector<const PropertyEntry*> m_saved;
};

struct Host::ModuleEntry {
    std::string path;
    win16::HINSTANCE instance = nullptr;
    PFN_VBTERMCC terminate = nullptr;
};

} // namespace host
