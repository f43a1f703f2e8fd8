// tarvik menu --from: the form's own menu as a Tarvik control's menu.
#include "tools/tarvik/menu_from.h"

#include <cstring>
#include <ostream>

#include "control/control_data.h"
#include "host/form_document.h"
#include "host/program.h"
#include "platform/api/heap.h"
#include "tools/tarvik/menu_reader.h"
#include "tools/tarvik/native_menu.h"
#include "tools/tarvik/session.h"
#include "tools/tarvik/verdict.h"

namespace tarvik_tool {

namespace {

// Puts a new list block holding the entries into the control's record, in place of its old
// one, and marks the form changed: what the design window's OK does with the menu it built.
base::Status store_entries(host::Control control, const std::vector<NativeEntry>& entries)
{
    auto* record = static_cast<tarvik::ControlData*>(VBDerefControl(control.hctl()));
    if (!record)
        return base::Status::error("the control has no record");
    const auto bytes = static_cast<win16::DWORD>((entries.size() + 1) * sizeof(tarvik::MenuItem));
    win16::HGLOBAL block = win16::GlobalAlloc(win16::GMEM_MOVEABLE | win16::GMEM_ZEROINIT, bytes);
    auto* items = static_cast<tarvik::MenuItem*>(block ? win16::GlobalLock(block) : nullptr);
    if (!items) {
        if (block)
            win16::GlobalFree(block);
        return base::Status::error("no memory for a list of " + std::to_string(entries.size()) + " entries");
    }
    for (std::size_t i = 0; i < entries.size(); ++i)
        std::memcpy(&items[i], &entries[i].item, sizeof(tarvik::MenuItem));
    win16::GlobalUnlock(block);
    if (record->menuList != 0)
        win16::GlobalFree(record->menuList);
    record->menuList = block;
    VBDirtyForm(control.hctl());
    return base::Status::success();
}

} // namespace

int menu_from_form(host::Form& form, host::Control control, const std::string& path, const std::string& menu_name, std::ostream& out, std::ostream& err)
{
    const host::FormDocument* document = form.document();
    if (!document) {
        err << path << ": the form's text was not kept by the load; nothing written\n";
        return 1;
    }
    // A save writes every control's menu as it is now: one whose stored menu did not load
    // would lose it.
    if (std::string unloaded = unloaded_properties(form); !unloaded.empty()) {
        err << path << ": the stored " << unloaded << " did not load (see the warning), and saving would replace it; nothing written\n";
        return 1;
    }
    auto entries = native_menu_entries(document->text, path, menu_name);
    if (!entries) {
        err << entries.error() << "; nothing written\n";
        return 1;
    }
    if (auto stored = store_entries(control, *entries); !stored) {
        err << path << ": " << stored.message << "; nothing written\n";
        return 1;
    }
    // The design window's OK takes the menu as it takes one typed in, and stores it; what it
    // refuses (two entries of one name) is refused here with the native entry's line.
    auto verdict = design_verdict(control);
    if (!verdict) {
        err << path << ": " << verdict.error() << "; nothing written\n";
        return 1;
    }
    if (!verdict->passes) {
        // The entry OK selected with its message.
        const auto failing = static_cast<std::size_t>(verdict->failing_line);
        if (verdict->failing_line >= 0 && failing < entries->size()) {
            const NativeEntry& entry = (*entries)[failing];
            err << path << ":" << entry.line << ": menu " << std::string(entry.item.name, strnlen(entry.item.name, sizeof entry.item.name)) << ": ";
        } else {
            err << path << ": ";
        }
        err << "the design window's OK refuses the menu: \"" << verdict->message << "\"; nothing written\n";
        return 1;
    }
    auto menu = read_menu(control);
    if (!menu) {
        err << path << ": " << menu.error() << "; nothing written\n";
        return 1;
    }
    auto saved = form.save(path);
    if (!saved) {
        err << saved.message << "\n";
        return 1;
    }
    out << control_label(control) << ": the menu from " << menu_name << "\n"
        << menu_tree(*menu)
        << "saved " << path << "\n";
    return 0;
}

} // namespace tarvik_tool
