// Model registration: VBRegisterModel checks a control's MODEL record (version, record
// size, property and event lists, enumerations) and keeps it by class name; a model that
// fails a check is refused whole, with a message naming the row at fault.
#include <cstring>
#include <memory>
#include <string>

#include "base/text.h"
#include "host/api/control_api.h"
#include "host/control_window.h"
#include "host/model_entry.h"
#include "host/model_registry.h"
#include "host/names.h"

namespace host {

namespace {

// Decodes a MODEL record into a ModelEntry, or into a message that says why it was refused.
// VBRegisterModel takes the host and module that set_registering_host left in the static variables
// and passes them to register_model_entry, which runs a Checker over the header, the properties
// and the events, in that order, stopping at the first failure. The entry joins the host's list as
// the last step, so a refused model leaves nothing in it. An entry points into the model's own
// records instead of copying them all, so these must outlive it.
constexpr std::size_t max_properties = 256;
constexpr std::size_t max_events = 64;
constexpr std::size_t max_event_parameters = 16;
constexpr std::size_t max_enum_names = 256;
constexpr std::size_t max_enum_name_length = 255;
constexpr std::uint16_t max_record_bytes = 4096;

// A standard property has no PROPINFO record: the slot in the property list holds one of these
// values in place of an address.
struct StandardName {
    std::uintptr_t value;
    Standard standard;
    const char* name;
};

constexpr StandardName standard_names[] = {
    { PPROPINFO_STD_CTLNAME, Standard::ctl_name, "CtlName" },
    { PPROPINFO_STD_INDEX, Standard::index, "Index" },
    { PPROPINFO_STD_HWND, Standard::hwnd, "hWnd" },
    { PPROPINFO_STD_LEFT, Standard::left, "Left" },
    { PPROPINFO_STD_TOP, Standard::top, "Top" },
    { PPROPINFO_STD_WIDTH, Standard::width, "Width" },
    { PPROPINFO_STD_HEIGHT, Standard::height, "Height" },
    { PPROPINFO_STD_PARENT, Standard::parent, "Parent" },
    { PPROPINFO_STD_TAG, Standard::tag, "Tag" },
};

// Process-wide state: VBRegisterModel has no host parameter, so the host and module being started
// are noted here while VBINITCC runs.
Host* s_registering_host = nullptr;
const Host::ModuleEntry* s_registering_module = nullptr;
std::string s_last_error;

// Bytes a data property takes in the record; 0 for a type the record cannot hold.
std::size_t data_width(std::uint32_t type)
{
    // property_record adds this width to the offset: a DT_LONG at offset 6 ends at 6 + 4 = 10 and
    // does not fit an 8-byte record.
    switch (type) {
    case DT_ENUM:
        return 1;
    case DT_SHORT:
    case DT_BOOL:
        return 2;
    case DT_HSZ:
    case DT_LONG:
    case DT_COLOR:
        return 4;
    default:
        return 0;
    }
}

// Reads a string with a bound; nothing when it has no terminator within max_length.
std::optional<std::string> bounded_text(const char* text, std::size_t max_length)
{
    // Looks at no more than max_length + 1 bytes. With a limit of 40, a 40-character name ended by
    // the 41st byte passes; if that byte is not the terminator, the length comes out as 41 and the
    // text is refused.
    std::size_t length = strnlen(text, max_length + 1);
    if (length > max_length)
        return std::nullopt;
    return std::string(text, length);
}

// Checks one model. check_header goes first because it reads the class name that fail() puts into
// later messages. The list checks append to the caller's vectors as they go, so after a failure
// these hold a partial result that must be thrown away.
class Checker {
public:
    Checker(MODEL* model, std::string& error)
        : m_model(model)
        , m_error(error)
    {
    }

    // The result is always false, so a check can store its message and leave in one statement.
    // Until the class name is known the message starts with "model: ".
    bool fail(std::string text)
    {
        m_error = (m_class.empty() ? std::string("model") : "model '" + m_class + "'") + ": " + text;
        return false;
    }

    bool check_header()
    {
        // Read before the version test so that even a version message can name the class. A null
        // or overlong name leaves m_class empty.
        if (m_model->npszClassName) {
            if (auto name = bounded_text(m_model->npszClassName, 40))
                m_class = *name;
        }
        if (m_model->usVersion == 0 || m_model->usVersion > VB_VERSION)
            return fail("version 0x" + hex(m_model->usVersion) + " is not one this host (0x0300) knows");
        if (!m_model->pctlproc)
            return fail("no control procedure");
        if (!is_identifier(m_class))
            return fail("class name is missing or not a name");
        if (!m_model->npszDefCtlName || !is_identifier(bounded_text(m_model->npszDefCtlName, 40).value_or("")))
            return fail("default control name is missing or not a name");
        if (m_model->cbCtlExtra > max_record_bytes)
            return fail("cbCtlExtra " + std::to_string(m_model->cbCtlExtra) + " is above the host's limit of " + std::to_string(max_record_bytes));
        return true;
    }

    bool check_properties(std::vector<PropertyEntry>& out)
    {
        if (!m_model->npproplist)
            return true;
        for (std::size_t i = 0;; ++i) {
            // The null end must be among the first 256 slots, so a list can hold at most 255
            // properties.
            if (i >= max_properties)
                return fail("property list has no null end within " + std::to_string(max_properties) + " entries");
            PPROPINFO info = m_model->npproplist[i];
            if (!info)
                return true;
            PropertyEntry entry;
            entry.index = static_cast<std::uint16_t>(i);
            // This test must precede property_record, which dereferences info; a standard entry is
            // a number and not a readable address.
            if (is_standard_property_entry(info)) {
                if (!standard_entry(reinterpret_cast<std::uintptr_t>(info), entry))
                    return fail("property " + std::to_string(i) + ": 0x" + hex(reinterpret_cast<std::uintptr_t>(info)) + " is not a standard property");
            } else if (!property_record(info, entry)) {
                return false;
            }
            // find_property ignores case and answers the first match, so a second property of the
            // same name could not be reached by name.
            for (auto& other : out) {
                if (base::equal_ignoring_case(other.name, entry.name))
                    return fail("property " + std::to_string(i) + ": name '" + entry.name + "' is used twice");
            }
            out.push_back(std::move(entry));
        }
    }

    bool check_events(std::vector<PEVENTINFO>& out)
    {
        if (!m_model->npeventlist)
            return true;
        for (std::size_t i = 0;; ++i) {
            // As with properties, the end counts towards the limit: at most 63 events fit before
            // the null in slot 63.
            if (i >= max_events)
                return fail("event list has no null end within " + std::to_string(max_events) + " entries");
            PEVENTINFO event = m_model->npeventlist[i];
            if (!event)
                return true;
            std::string where = "event " + std::to_string(i);
            if (!event->npszName || !is_identifier(bounded_text(event->npszName, 40).value_or("")))
                return fail(where + ": name is missing or not a name");
            if (event->cParms > max_event_parameters)
                return fail(where + ": " + std::to_string(event->cParms) + " parameters, at most " + std::to_string(max_event_parameters));
            // Guards the loop below, which reads npParmTypes; an event without parameters may
            // leave the pointer null.
            if (event->cParms > 0 && !event->npParmTypes)
                return fail(where + ": parameter types are missing");
            for (std::uint16_t p = 0; p < event->cParms; ++p) {
                std::uint16_t type = event->npParmTypes[p];
                if (type < ET_I2 || type > ET_FS)
                    return fail(where + ": parameter " + std::to_string(p) + " has unknown type " + std::to_string(type));
            }
            // Stores the model's own pointer, not a copy of the event.
            out.push_back(event);
        }
    }

private:
    static std::string hex(std::uintptr_t value)
    {
        char text[24];
        std::snprintf(text, sizeof text, "%04llX", static_cast<unsigned long long>(value));
        return text;
    }

    // Takes the name from the host's table and leaves entry.info null, which marks the property as
    // standard: type() then answers 0 and has() false.
    bool standard_entry(std::uintptr_t value, PropertyEntry& entry)
    {
        for (auto& known : standard_names) {
            if (known.value == value) {
                entry.standard = known.standard;
                entry.name = known.name;
                return true;
            }
        }
        return false;
    }

    bool property_record(PPROPINFO info, PropertyEntry& entry)
    {
        std::string where = "property " + std::to_string(entry.index);
        auto name = info->npszName ? bounded_text(info->npszName, 40) : std::nullopt;
        if (!name || !is_identifier(*name))
            return fail(where + ": name is missing or not a name");
        entry.name = *name;
        entry.info = info;
        where += " (" + entry.name + ")";
        std::uint32_t type = info->fl & PF_datatype;
        if (type < DT_HSZ || type > DT_HLSTR)
            return fail(where + ": unknown data type " + std::to_string(type));
        // Only a property with one of these flags has its offset checked. destroy_instance later
        // reads the text handle of a PF_fSetData property at this offset without a test of its
        // own, so it depends on this one.
        if (info->fl & (PF_fGetData | PF_fSetData | PF_fSaveData)) {
            std::size_t width = data_width(type);
            if (width == 0)
                return fail(where + ": data type " + std::to_string(type) + " cannot be kept in the record");
            if (info->offsetData + width > m_model->cbCtlExtra)
                return fail(where + ": offset " + std::to_string(info->offsetData) + " + " + std::to_string(width) + " bytes lies outside the " + std::to_string(m_model->cbCtlExtra) + "-byte record");
        }
        if (type == DT_ENUM)
            return enum_names(info, entry, where);
        return true;
    }

    // The list is a run of null-terminated names, one straight after another, closed by an empty
    // one. Each name is bounded on its own, and their number is bounded by the loop.
    bool enum_names(PPROPINFO info, PropertyEntry& entry, const std::string& where)
    {
        if (!info->npszEnumList)
            return fail(where + ": enumeration has no list of names");
        const char* name = info->npszEnumList;
        for (std::size_t n = 0;; ++n) {
            // Here the end does not count towards the limit: 256 names may be followed by the
            // empty one at n = 256. Their values 0 to 255 just fit the single byte data_width
            // gives a DT_ENUM.
            if (n > max_enum_names)
                return fail(where + ": enumeration list has no empty end within " + std::to_string(max_enum_names) + " names");
            auto text = bounded_text(name, max_enum_name_length);
            if (!text)
                return fail(where + ": enumeration name " + std::to_string(n) + " is longer than " + std::to_string(max_enum_name_length) + " characters");
            if (text->empty())
                break;
            entry.enum_names.push_back(*text);
            // Steps over the name and its terminator: after "0 - Left", 8 characters, the next
            // name starts 9 bytes on.
            name += text->size() + 1;
        }
        // enumMax is the highest value and values start at 0, so an enumMax of 2 needs three
        // names.
        if (entry.enum_names.size() != static_cast<std::size_t>(info->enumMax) + 1)
            return fail(where + ": enumeration list has " + std::to_string(entry.enum_names.size()) + " names, enumMax " + std::to_string(info->enumMax) + " needs " + std::to_string(info->enumMax + 1));
        return true;
    }

    MODEL* m_model;
    // Refers to the caller's string, which must outlive the checker.
    std::string& m_error;
    std::string m_class;
};

} // namespace

const PropertyEntry* Host::ModelEntry::find_property(std::string_view name) const
{
    if (m_by_name.empty()) {
        for (auto& entry : properties) {
            if (base::equal_ignoring_case(entry.name, name))
                return &entry;
        }
        return nullptr;
    }
    const std::size_t mask = m_by_name.size() - 1;
    for (std::size_t slot = base::hash_ignoring_case(name) & mask; m_by_name[slot] != 0; slot = (slot + 1) & mask) {
        const PropertyEntry& entry = properties[m_by_name[slot] - 1u];
        if (base::equal_ignoring_case(entry.name, name))
            return &entry;
    }
    return nullptr;
}

namespace {

bool may_be_saved(const PropertyEntry& entry)
{
    switch (entry.standard) {
    case Standard::ctl_name:
    case Standard::hwnd:
    case Standard::parent:
        return false;
    case Standard::none:
        return entry.has(PF_fSaveMsg) || entry.has(PF_fSaveData);
    default:
        return true;
    }
}

} // namespace

void Host::ModelEntry::index_properties()
{
    m_saved.clear();
    for (const PropertyEntry& entry : properties) {
        if (may_be_saved(entry))
            m_saved.push_back(&entry);
    }
    std::size_t slots = 16;
    while (slots < properties.size() * 2)
        slots *= 2;
    m_by_name.assign(slots, 0);
    const std::size_t mask = slots - 1;
    for (std::size_t i = 0; i < properties.size(); ++i) {
        std::size_t slot = base::hash_ignoring_case(properties[i].name) & mask;
        for (; m_by_name[slot] != 0; slot = (slot + 1) & mask) {
            if (base::equal_ignoring_case(properties[m_by_name[slot] - 1u].name, properties[i].name))
                break; // the first of the name keeps it
        }
        if (m_by_name[slot] == 0)
            m_by_name[slot] = static_cast<std::uint16_t>(i + 1);
    }
}

Status register_model_entry(Host& host, win16::HINSTANCE instance, MODEL* model, const Host::ModuleEntry* module)
{
    std::string error;
    if (!model)
        return Status::failure(ERR_LOAD, "model: null MODEL pointer");
    Checker checker(model, error);
    auto entry = std::make_unique<Host::ModelEntry>();
    if (!checker.check_header() || !checker.check_properties(entry->properties) || !checker.check_events(entry->events))
        return Status::failure(ERR_LOAD, error);
    entry->model = model;
    entry->instance = instance;
    entry->class_name = model->npszClassName;
    entry->default_name = model->npszDefCtlName;
    entry->module = module;
    entry->index_properties();
    if (const Host::ModelEntry* existing = host.find_model(entry->class_name)) {
        if (existing->model == model)
            return Status::success(); // the same model again: nothing new to keep
        return Status::failure(ERR_LOAD, "model '" + entry->class_name + "': a different model of that class is already registered");
    }
    if (Status status = register_control_window_class(*entry); !status)
        return status;
    host.models().push_back(std::move(entry));
    return Status::success();
}

// Gives back the window class only; the caller removes the entry from the host's list.
void release_model_entry(Host::ModelEntry& entry) { unregister_control_window_class(entry); }

Host* registering_host() { return s_registering_host; }
const Host::ModuleEntry* registering_module() { return s_registering_module; }

// Sets both values together. A caller saves the previous pair and puts it back afterwards, as
// load_module does, so that one start can run inside another.
void set_registering_host(Host* host, const Host::ModuleEntry* module)
{
    s_registering_host = host;
    s_registering_module = module;
}

// Holds the last failure: a later successful registration does not clear it, so load_module
// empties it before it calls VBINITCC.
const std::string& last_registration_error() { return s_last_error; }
void set_last_registration_error(std::string text) { s_last_error = std::move(text); }

} // namespace host

extern "C" {

// The module learns only success or failure; the text of a failure waits in the last registration
// error, where load_module picks it up.
win16::BOOL VBRegisterModel(win16::HINSTANCE instance, MODEL* model)
{
    host::Host* target = host::registering_host();
    if (!target) {
        host::set_last_registration_error("VBRegisterModel was called while no host was starting a module");
        return win16::FALSE;
    }
    host::Status status = host::register_model_entry(*target, instance, model, host::registering_module());
    if (!status) {
        host::set_last_registration_error(status.message);
        return win16::FALSE;
    }
    return win16::TRUE;
}
}
