// tarvik info: the control class as the host registered it.
#include <cstdio>
#include <memory>
#include <ostream>

#include "host/model_entry.h"
#include "tools/tarvik/commands.h"
#include "tools/tarvik/module_file.h"
#include "tools/tarvik/session.h"

namespace tarvik_tool {

namespace {

// Prints what the host knows of the module's control classes: the model's header values, then a
// table of properties, then the events. The small functions above the command turn type codes and
// numbers into fixed-width text for that table. The command opens a session, reads the description
// from the module's file, and then walks the class names registered with the host. An unknown type
// code prints as "?" and does not stop the listing.
const char* type_name(std::uint32_t type)
{
    struct Row {
        std::uint32_t type;
        const char* name;
    };
    static constexpr Row rows[] = { { DT_HSZ, "HSZ" }, { DT_SHORT, "SHORT" }, { DT_LONG, "LONG" }, { DT_BOOL, "BOOL" },
        { DT_COLOR, "COLOR" }, { DT_ENUM, "ENUM" }, { DT_REAL, "REAL" }, { DT_XPOS, "XPOS" }, { DT_XSIZE, "XSIZE" },
        { DT_YPOS, "YPOS" }, { DT_YSIZE, "YSIZE" }, { DT_YPOSIN, "YPOSIN" }, { DT_HLSTR, "HLSTR" } };
    for (auto& row : rows) {
        if (row.type == type)
            return row.name;
    }
    return "?";
}

// The code is the index into the table, so the order of the names matters, and the limit of 8 has
// to grow with the table. Code 2 gives "I4"; 0 and codes from 8 up give "?".
const char* parameter_type_name(std::uint16_t type)
{
    static constexpr const char* names[] = { "?", "I2", "I4", "R4", "R8", "CY", "SD", "FS" };
    return type < 8 ? names[type] : "?";
}

// digits is a minimum, padded with zeros: 0x2A with 4 digits gives "0x002A", and a longer value is
// not cut. With the widths used here the text takes at most 11 characters with its end mark, which
// fits the buffer.
std::string hex(std::uint32_t value, int digits)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Text that already fills the width comes back unchanged, with no space after it. "LONG" in a
// column of 9 gets five spaces.
std::string padded(std::string text, std::size_t width)
{
    if (text.size() < width)
        text += std::string(width - text.size(), ' ');
    return text;
}

struct InfoOptions {
    std::string module;
};

// Returns 1 only when the session cannot be opened; a description that cannot be read is reported
// in the output and the listing goes on.
int info(const InfoOptions& options, std::ostream& out, std::ostream& err)
{
    std::string error;
    auto session = open_session(options.module);
    if (!session) {
        err << session.error() << "\n";
        return 1;
    }
    // The description, from the module's file as it lies on disk.
    auto description = module_file_description(session->module_path, &error);
    out << "module " << session->module_path;
    if (description)
        out << ": description \"" << *description << "\"\n";
    else if (error.empty())
        out << ": no description note\n";
    else
        out << ": description not read, the file " << error << "\n";
    for (auto& class_name : session->host->class_names()) {
        auto* entry = session->host->find_model(class_name);
        if (!entry)
            continue;
        const MODEL& model = *entry->model;
        out << "class " << entry->class_name << " from " << session->module_path << "\n";
        out << "  default name " << entry->default_name << ", model version " << hex(model.usVersion, 4) << ", flags "
            << hex(model.fl, 8) << ", record " << model.cbCtlExtra << " bytes, toolbox bitmap " << model.idBmpPalette << "\n";
        // The widths here have to match those used for the rows below. The number column is five
        // wide plus two spaces in both.
        out << "properties:\n    #  " << padded("name", 16) << padded("type", 9) << padded("flags", 12) << padded("offset", 8)
            << padded("shown", 7) << "saved\n";
        for (auto& property : entry->properties) {
            std::string index = std::to_string(property.index);
            // Numbers are aligned to the right: index 7 gets four spaces before it, index 12 gets
            // three.
            out << std::string(5 - index.size(), ' ') << index << "  " << padded(property.name, 16);
            // A property without an info record has no flags, type or offset to show, so its row
            // ends here, before the pointer is used.
            if (!property.info) {
                out << "standard\n";
                continue;
            }
            std::uint32_t fl = property.info->fl;
            bool shown = (fl & PF_fNoShow) == 0;
            // The host flag is tested first, so a property with both flags is listed as saved by
            // host.
            const char* saved = (fl & PF_fSaveData) ? "by host" : (fl & PF_fSaveMsg) ? "by message"
                                                                                     : "no";
            out << padded(type_name(property.type()), 9) << padded(hex(fl, 8), 12) << padded(std::to_string(property.info->offsetData), 8)
                << padded(shown ? "yes" : "no", 7) << saved;
            if (!property.enum_names.empty()) {
                out << "  {";
                for (std::size_t i = 0; i < property.enum_names.size(); ++i)
                    out << (i ? ", " : "") << '"' << property.enum_names[i] << '"';
                out << "}";
            }
            out << "\n";
        }
        out << "events:\n";
        for (std::size_t i = 0; i < entry->events.size(); ++i) {
            const EVENTINFO& event = *entry->events[i];
            // The parameter text may be null, which prints as empty parentheses.
            out << "    " << i << "  " << event.npszName << "(" << (event.npszParmProf ? event.npszParmProf : "") << ")  parameters";
            // cParms says how many entries of npParmTypes may be read.
            for (std::uint16_t k = 0; k < event.cParms; ++k)
                out << " " << parameter_type_name(event.npParmTypes[k]);
            out << ", " << event.cwParms << " parameter words\n";
        }
    }
    return 0;
}

} // namespace

Runner declare_info(CLI::App& app)
{
    // Held by the returned runner too, because the module option is filled in after this function
    // ends.
    auto options = std::make_shared<InfoOptions>();
    add_module_option(app, options->module);
    return [options](std::ostream& out, std::ostream& err) { return info(*options, out, err); };
}

} // namespace tarvik_tool
