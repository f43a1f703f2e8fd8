// The design window's control names.
#include "tools/tarvik/dialog_names.h"

#include "control/resource_ids.h"
#include "platform/api/dialog.h"
#include "tools/tarvik/text_util.h"

namespace tarvik_tool {

// Maps the design window's control ids to readable names and back, from one table built on the
// first call and kept for the rest of the run. press_target goes from name to id for input, while
// design_control_name goes from id to name, which with_control_names uses to label a printed
// window. A control added to the table is therefore known in both directions at once.
const std::vector<DialogControlName>& design_control_names()
{
    static const std::vector<DialogControlName> names { { IDC_CAPTION, "Caption" }, { IDC_NAME, "Name" },
        { IDC_CHECKED, "Checked" }, { IDC_ENABLED, "Enabled" }, { IDC_VISIBLE, "Visible" }, { IDC_OUTDENT, "Outdent" },
        { IDC_INDENT, "Indent" }, { IDC_MOVEUP, "MoveUp" }, { IDC_MOVEDOWN, "MoveDown" }, { IDC_NEXT, "Next" },
        { IDC_INSERT, "Insert" }, { IDC_DELETE, "Delete" }, { IDC_LIST, "List" }, { win16::IDOK, "OK" },
        { win16::IDCANCEL, "Cancel" } };
    return names;
}

std::string press_target(std::string_view word)
{
    auto hash = word.find('#');
    std::string_view name = word.substr(0, hash);
    for (auto& control : design_control_names()) {
        // For "list#3" the hash is at 4, so "list" is compared and "#3" is put back behind the id.
        // The suffix is kept for whichever control matched, not just the list.
        if (equal_ignoring_case(name, control.name))
            return std::to_string(control.id) + std::string(hash == std::string_view::npos ? std::string_view {} : word.substr(hash));
    }
    return std::string(word);
}

std::optional<std::string> design_control_name(int id)
{
    for (auto& control : design_control_names()) {
        if (control.id == id)
            return std::string(control.name);
    }
    return std::nullopt;
}

std::string with_control_names(const std::string& rendering)
{
    std::string text;
    for (auto& line : lines_of(rendering)) {
        // A control's line: a two-character mark, its kind, its id, then the rest.
        auto kind_end = line.size() > 2 ? line.find(' ', 2) : std::string::npos;
        // In "  owner-drawn 1001 ..." kind_end is 13 and id_end 18, so the id is the four
        // characters from 14 and the name goes in at 18.
        auto id_end = kind_end == std::string::npos ? std::string::npos : line.find_first_of(" \n", kind_end + 1);
        if (kind_end != std::string::npos && line.compare(0, 5, "focus") != 0 && line.compare(0, 6, "dialog") != 0) {
            auto id = parse_int(line.substr(kind_end + 1, (id_end == std::string::npos ? line.size() : id_end) - kind_end - 1));
            auto name = id ? design_control_name(*id) : std::nullopt;
            if (name) {
                std::size_t at = id_end == std::string::npos ? line.size() : id_end;
                line.insert(at, " " + *name);
            }
        }
        text += line + "\n";
    }
    return text;
}

} // namespace tarvik_tool
