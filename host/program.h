// The program side of the host: what a program (the `tarvik` command, a scenario test, a demo)
// uses to load control modules, make and load forms, put controls on them, read and assign
// their properties, react to their events and drive the property window.
//
// Errors are values: every fallible call answers a Status (an error number, 0 for success,
// and a message) or a Result<T>; nothing here throws. Error numbers are the host's own (see
// the constants below); a control's error number (30002, say) reaches the program unchanged.
//
// Lifetimes: a Host owns its modules and its forms; a Form owns its controls. A Control is a
// small value naming one instance by its HCTL; it stays safe to use after the instance is gone
// (every call then answers ERR_NO_SUCH_CONTROL). Everything runs on one thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include "base/result.h"
#include "host/api/control_api.h"

namespace host {

// Host error numbers handed to the program.
constexpr int ERR_TYPE_MISMATCH = 13; // a text where a number is needed
constexpr int ERR_OUT_OF_STRING_SPACE = 14; // a host string could not be made
constexpr int ERR_INPUT_PAST_END = 62; // a form-file read ran past its property's bytes
constexpr int ERR_NO_SUCH_CONTROL = 91; // the Control names no live instance
constexpr int ERR_NOT_AN_ARRAY = 343; // Index read on a control that is not in an array
constexpr int ERR_BAD_PROPERTY_VALUE = ERR_INVALID_PROPERTY_VALUE; // 380
constexpr int ERR_READ_ONLY = 383; // the property cannot be set (now)
constexpr int ERR_WRITE_ONLY = 394; // the property cannot be read
constexpr int ERR_PROPERTY_NOT_FOUND = 422; // the class has no property of that name
constexpr int ERR_NO_EDITOR = 425; // the property offers no editor (or not in design mode)
constexpr int ERR_LOAD = 700; // a module or a form could not be loaded
constexpr int ERR_SAVE = 701; // a form could not be saved; the old files are untouched
constexpr int ERR_MODE = 702; // the operation needs the other mode (design or run)

using base::Status;
template <typename T>
using Result = base::Result<T>;

// A property value as the program sees it: numbers and booleans (True is -1) as int32,
// texts as strings.
using Value = std::variant<std::int32_t, std::string>;
std::string describe(const Value& value); // 5, "text"

enum class Mode { design,
    run };
enum class Environment { design,
    runtime }; // what VBINITCC is told: FALSE / TRUE

class Form;
struct FormDocument; // a loaded form's files as read (host/form_document.h)

// One control instance. Cheap to copy; validated on every use.
class Control {
public:
    Control() = default;
    explicit Control(HCTL hctl)
        : m_hctl(hctl)
    {
    }
    HCTL hctl() const { return m_hctl; }
    bool exists() const; // the instance is alive
    std::string class_name() const; // empty when it does not exist
    std::string name() const; // CtlName
    Form* form() const; // null when it does not exist
    win16::HWND hwnd() const; // the control's window
    bool operator==(const Control&) const = default;

private:
    HCTL m_hctl = 0;
};

// Properties, by name (case-insensitive, as the host's language treats names).
// Reading goes to the record (data properties, standard properties) or to the control
// (message properties). Assigning checks the value (range of the type, enum range) and
// answers 0 or an error number with a message. An assignment from program code is a
// statement: when it is not made from inside an event handler, the host's message loop runs
// until the queue is idle afterwards, as it does when the program's code returns.
Result<Value> get_property(Control control, std::string_view name);
Status set_property(Control control, std::string_view name, const Value& value);

// One row of the property window: the shown properties (those without PF_fNoShow, and the
// standard ones a programmer edits) with the text that stands for their value.
struct PropertyRow {
    std::string name;
    std::string text; // "0 - Left" for an enum, "Defined" for Menu, ...
    std::uint16_t index = 0; // the property's position in the class's list
    bool has_editor = false; // the control offers an editor (VBM_QUERYPROPEDITOR answered 0)
};
Result<std::vector<PropertyRow>> property_window(Control control);
// Opens the property's editor as the property window's button does (design mode only) and
// returns when it has closed; the scripted user drives it.
Status open_editor(Control control, std::string_view property_name);

// An event as the control raised it.
struct FiredEvent {
    std::string control; // CtlName of the control
    std::string event; // "Click"
    std::vector<Value> params; // in the order of the event's profile
};
using EventHandler = std::function<void(Control control, const std::vector<Value>& params)>;

class Host;

class Form {
public:
    ~Form();
    Form(const Form&) = delete;
    Form& operator=(const Form&) = delete;

    Host& host() const { return *m_host; }
    const std::string& name() const { return m_name; }
    Mode mode() const { return m_mode; }
    bool changed() const { return m_changed; } // design mode: unsaved edits
    void set_changed(bool changed) { m_changed = changed; }
    const std::string& caption() const { return m_caption; }
    void set_caption(std::string caption);
    std::int32_t client_width() const { return m_client_width; } // twips
    std::int32_t client_height() const { return m_client_height; } // twips
    win16::HWND hwnd() const { return m_hwnd; }
    const std::string& path() const { return m_path; } // the file it was loaded from or saved to

    // Controls. A name left empty gets the class's default prefix and the first free number.
    Result<Control> add_control(std::string_view class_name, std::string_view name = {});
    Status remove_control(Control control);
    std::optional<Control> control(std::string_view name) const;
    const std::vector<Control>& controls() const { return m_controls; }

    // Writes <path> (.frm text) and, when a control saves bytes, the .frx file beside it.
    // Both are written to temporary files first and renamed into place.
    Status save(const std::string& path);
    // Problems found while loading that did not stop the load (a broken property blob).
    const std::vector<std::string>& load_warnings() const { return m_load_warnings; }
    // The files the form was loaded from or last saved to, as read: the text with every block
    // (the live controls' and all others), the side file. Null for a form never loaded or saved.
    const FormDocument* document() const { return m_document.get(); }
    // The stored properties the load left out, each with its warning: their side file or
    // blob could not be read, or the control refused the bytes. A save would replace what
    // the files hold for them with the control's defaults.
    struct UnloadedProperty {
        std::string control;
        std::string property;
    };
    const std::vector<UnloadedProperty>& unloaded_properties() const { return m_unloaded; }

    // Events: every event is logged; a handler, when set, runs as the event's code.
    void on_event(Control control, std::string_view event, EventHandler handler);
    const std::vector<FiredEvent>& events() const { return m_events; }
    void clear_events() { m_events.clear(); }

    // Internal: used by the host's own files.
    struct Handler {
        HCTL hctl;
        std::string event; // lower case
        EventHandler handler;
    };
    Form(Host& host, std::string name, Mode mode);
    Status create_window();
    void adopt(Control control) { m_controls.push_back(control); }
    void reserve_controls(std::size_t count) { m_controls.reserve(m_controls.size() + count); }
    void forget(Control control);
    void set_path(std::string path) { m_path = std::move(path); }
    void set_client_size(std::int32_t width, std::int32_t height);
    void add_load_warning(std::string text) { m_load_warnings.push_back(std::move(text)); }
    void set_document(std::unique_ptr<FormDocument> document);
    void add_unloaded_property(std::string control, std::string property) { m_unloaded.push_back({ std::move(control), std::move(property) }); }
    std::vector<FiredEvent>& event_log() { return m_events; }
    const std::vector<Handler>& handlers() const { return m_handlers; }

private:
    Host* m_host;
    std::string m_name; // "Form1"
    Mode m_mode;
    bool m_changed = false;
    std::string m_caption;
    std::int32_t m_client_width = 4800; // twips
    std::int32_t m_client_height = 3600; // twips
    win16::HWND m_hwnd = nullptr;
    std::string m_path;
    std::vector<Control> m_controls; // in creation order; the order of the form file
    std::vector<std::string> m_load_warnings;
    std::unique_ptr<FormDocument> m_document;
    std::vector<UnloadedProperty> m_unloaded;
    std::vector<FiredEvent> m_events;
    std::vector<Handler> m_handlers;
};

class Host {
public:
    explicit Host(Environment environment = Environment::design);
    ~Host(); // closes every form, then ends the use of every module (VBTERMCC, unload)
    Host(const Host&) = delete;
    Host& operator=(const Host&) = delete;

    Environment environment() const { return m_environment; }

    // Loads a control module by path, calls its entry points and registers its models.
    // Loading a module this host has already loaded succeeds and does nothing.
    Status load_module(const std::string& path);
    // Registers a model that lives in this program (a test's own control procedure), as a
    // module's VBINITCC does through VBRegisterModel.
    Status register_model(win16::HINSTANCE instance, MODEL* model);
    std::vector<std::string> class_names() const; // registered classes, in registration order

    // Forms.
    Form& new_form(std::string_view name = "Form1", Mode mode = Mode::design);
    Result<Form*> load_form(const std::string& path, Mode mode);
    void close_form(Form& form);
    const std::vector<std::unique_ptr<Form>>& forms() const { return m_forms; }

    // Run transition: the design-time form is saved to a temporary file and loaded afresh in
    // run mode; the design-time form stays as it was (its changed flag included). end_run
    // closes the running form, which brings the program back to the design-time form.
    Result<Form*> run(Form& design_form);
    void end_run(Form& running_form);

    // Internal: for the host's own files.
    struct ModelEntry;
    struct ModuleEntry;
    const ModelEntry* find_model(std::string_view class_name) const;
    std::vector<std::unique_ptr<ModelEntry>>& models() { return m_models; }

private:
    Environment m_environment;
    std::vector<std::unique_ptr<ModuleEntry>> m_modules;
    std::vector<std::unique_ptr<ModelEntry>> m_models;
    std::vector<std::unique_ptr<Form>> m_forms;
};

// Marks a stretch of program code, such as the statements of one event procedure: while
// one lives, assignments do not run the message loop; the program pumps when it ends.
class ProgramCode {
public:
    ProgramCode();
    ~ProgramCode();
    ProgramCode(const ProgramCode&) = delete;
    ProgramCode& operator=(const ProgramCode&) = delete;
};

// The host's message loop: delivers posted messages until the queue is empty; answers how
// many were dispatched.
int pump();

} // namespace host
