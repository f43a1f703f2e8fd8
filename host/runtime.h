// The host's internal records and the functions its files share. Not for programs: they
// use host/program.h.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "host/api/control_api.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

// The standard properties, which the host keeps itself.
enum class Standard { none, ctl_name, index, hwnd, left, top, width, height, parent, tag };

// One row of a model's property list, decoded when the model is registered.
struct PropertyEntry {
    std::string name;
    std::uint16_t index = 0;  // position in the list: the wParam of property messages
    Standard standard = Standard::none;
    PPROPINFO info = nullptr;  // null for a standard property
    std::vector<std::string> enum_names;  // DT_ENUM: "0 - Left", ...

    std::uint32_t type() const { return info ? (info->fl & PF_datatype) : 0; }
    bool has(std::uint32_t flag) const { return info && (info->fl & flag) != 0; }
};

struct Host::ModelEntry {
    MODEL* model = nullptr;
    win16::HINSTANCE instance = nullptr;
    std::string class_name;  // npszClassName
    std::string default_name;  // npszDefCtlName
    std::string window_class;  // the host's window class for the instances
    std::vector<PropertyEntry> properties;
    std::vector<PEVENTINFO> events;
    const ModuleEntry* module = nullptr;  // null for a model the program registered itself

    const PropertyEntry* find_property(std::string_view name) const;
};

struct Host::ModuleEntry {
    std::string path;
    win16::HINSTANCE instance = nullptr;
    PFN_VBTERMCC terminate = nullptr;
};

// One control instance.
struct Instance {
    HCTL hctl = 0;
    Host* host = nullptr;
    Form* form = nullptr;
    const Host::ModelEntry* model = nullptr;
    std::vector<std::uint8_t> record;  // cbCtlExtra bytes, zero when made
    std::string name;  // CtlName
    std::int32_t index = -1;  // control-array index, -1 when not in an array
    std::string tag;
    std::int32_t left = 0, top = 0, width = 480, height = 480;  // twips
    win16::HWND hwnd = nullptr;
    bool destroying = false;  // its window is being destroyed
};

// Text helpers.
std::string lower(std::string_view text);
bool same_name(std::string_view a, std::string_view b);  // case-insensitive
bool is_identifier(std::string_view text);

// model_registry.cpp: validates a model and adds it to the host.
Status register_model_entry(Host& host, win16::HINSTANCE instance, MODEL* model, const Host::ModuleEntry* module);
void release_model_entry(Host::ModelEntry& entry);
// The host whose module is being started (VBINITCC running), for VBRegisterModel.
Host* registering_host();
void set_registering_host(Host* host, const Host::ModuleEntry* module);
const Host::ModuleEntry* registering_module();
const std::string& last_registration_error();
void set_last_registration_error(std::string text);

// module_loader.cpp: VBTERMCC and unloading for every module, then the models' classes.
void end_modules(std::vector<std::unique_ptr<Host::ModuleEntry>>& modules, std::vector<std::unique_ptr<Host::ModelEntry>>& models);

// instance_table.cpp.
Instance* find_instance(HCTL hctl);
Result<HCTL> create_instance(Form& form, const Host::ModelEntry& model, std::string name, std::int32_t index = -1);
void destroy_instance(HCTL hctl);  // destroys the window, then the record
std::size_t live_instances();
std::string default_control_name(const Form& form, const Host::ModelEntry& model);
bool name_in_use(const Form& form, std::string_view name, std::int32_t index, HCTL except);

// control_window.cpp.
Status register_control_window_class(Host::ModelEntry& entry);
void unregister_control_window_class(const Host::ModelEntry& entry);
win16::HWND create_control_window(Instance& instance);
void forget_control_window(win16::HWND hwnd);
void place_control_window(const Instance& instance);
// Sends a host message to the control procedure (not through the window system).
win16::LONG call_control(HCTL hctl, std::uint16_t msg, std::uint16_t wparam, win16::LPARAM lparam);
Status register_form_window_class();
void unregister_form_window_class();
const char* form_window_class();

// property_engine.cpp. `value` is checked against the property's type.
Result<Value> read_property(const Instance& instance, const PropertyEntry& entry);
Result<Value> read_data_property(const Instance& instance, const PropertyEntry& entry);
Status write_data_property(Instance& instance, const PropertyEntry& entry, const Value& value);
Status write_standard_property(Instance& instance, const PropertyEntry& entry, const Value& value);
Result<Value> read_standard_property(const Instance& instance, const PropertyEntry& entry);
Result<std::int32_t> number_for(const PropertyEntry& entry, const Value& value, std::string_view owner);
std::string text_of(const Value& value);
std::string property_label(const Instance& instance, const PropertyEntry& entry);  // "Tarvik1.MenuX"
bool is_error_answer(win16::LONG answer);  // neither 0 nor -1
// Default processing of property messages.
win16::LONG default_get_property(Instance& instance, std::uint16_t index, win16::LPARAM slot);
win16::LONG default_set_property(Instance& instance, std::uint16_t index, win16::LPARAM value);

// strings.cpp: the text of a string handle, copied; nothing when the handle is invalid.
std::optional<std::string> hsz_text(HSZ hsz);
std::optional<std::string> hlstr_bytes(HLSTR hlstr);

// events.cpp: program code running (an event handler): no pumping inside it.
bool in_program_code();

// form_io.cpp: the form-file handles controls write and read through.
struct FormFileWriteSession {
    std::vector<std::uint8_t> bytes;
};
struct FormFileReadSession {
    std::span<const std::uint8_t> bytes;
    std::size_t position = 0;
    std::size_t requested = 0;  // bytes the control asked for
    bool short_read = false;
};
HFORMFILE open_write_session(FormFileWriteSession& session);
HFORMFILE open_read_session(FormFileReadSession& session);
void close_session(HFORMFILE file);

// The form the host is serving (owner of the control's dialogs).
void set_active_form(Form* form);
Form* active_form();
void forget_form(Form* form);

// form_save.cpp, form_load.cpp.
Status write_form_files(Form& form, const std::string& path);
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode);

// Twips at the screen's resolution (twips.cpp).
std::int32_t twips_to_pixels(std::int32_t twips, int pixels_per_inch);
std::int32_t pixels_to_twips(std::int32_t pixels, int pixels_per_inch);

} // namespace host
