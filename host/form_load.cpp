// Loading a form from its text file and binary side file.
//
// The whole text is checked first (classes, property names, value kinds and ranges), so a
// malformed file creates nothing. A blob that is missing, runs past its file, or that the
// control reads past or rejects (any answer to VBM_LOADPROPERTY but 0 and -1) is reported as a
// load warning naming the side file, the control, the property and the offset; the control
// is then made afresh without that property, so it keeps nothing of the broken bytes.
// Loading never writes either file; it finishes a committed save that was cut short
// (form_commit.h) and says so in a load warning.
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>
#include <thread>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "host/control_window.h"
#include "host/file_io.h"
#include "host/form_binary.h"
#include "host/form_commit.h"
#include "host/form_lock.h"
#include "host/form_files.h"
#include "host/form_io.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/names.h"
#include "host/property_engine.h"

namespace host {

namespace {

constexpr std::size_t max_form_file_bytes = 16u * 1024 * 1024;
constexpr int max_unlocked_reads = 50;

std::string hex_offset(std::uint32_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", offset);
    return text;
}

// The control names of a form, as the host compares them (case-insensitively); a name is
// taken once without an index, or once for each index.
class NameSet {
public:
    // False when the name is taken already.
    bool add(const std::string& name, std::int32_t index)
    {
        auto [entry, fresh] = m_names.try_emplace(base::lower(name));
        Uses& uses = entry->second;
        if (!fresh && (index < 0 || uses.without_index || uses.indices.count(index)))
            return false;
        if (index < 0)
            uses.without_index = true;
        else
            uses.indices.insert(index);
        return true;
    }

private:
    struct Uses {
        bool without_index = false;
        std::unordered_set<std::int32_t> indices;
    };
    std::unordered_map<std::string, Uses> m_names;
};

// Side files, read once each, by name. A side file must be a regular file in the form's
// folder: a symbolic link is followed only to a file in that folder.
class SideFiles {
public:
    SideFiles(const FormPaths& paths, const CurrentFiles& current)
        : m_directory(paths.folder)
        , m_prefix(paths.frx.substr(0, paths.frx.size() - paths.frx_name.size()))
        , m_current(current)
        , m_own_name(paths.frx_name)
    {
    }

    std::string path_of(const std::string& name) const { return m_prefix + name; }

    // The whole file, or the reason it cannot be had.
    const Result<FileBytes>& file(const std::string& name)
    {
        auto found = m_files.find(name);
        if (found == m_files.end())
            found = m_files.emplace(name, read(name)).first;
        return found->second;
    }

private:
    Result<FileBytes> read(const std::string& name) const
    {
        std::string path = path_of(name);
        if (name == m_own_name) {
            if (m_current.frx_removed)
                return Status::failure(ERR_LOAD, "cannot read " + path + ": the form's last save removed it");
            path = m_current.frx;
        }
        auto bytes = read_regular_file(path, max_form_file_bytes, Links::refuse);
        std::error_code error;
        if (bytes || !std::filesystem::is_symlink(std::filesystem::symlink_status(path, error)))
            return bytes;
        std::error_code folder_error;
        auto target = std::filesystem::canonical(path, error);
        auto folder = std::filesystem::canonical(m_directory, folder_error);
        if (error == std::errc::too_many_symbolic_link_levels)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link in a loop of links");
        if (error)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link to nothing (" + error.message() + ")");
        if (folder_error || target.parent_path() != folder)
            return Status::failure(ERR_LOAD, "cannot read " + path + ": it is a symbolic link that leads out of the form's folder");
        return read_regular_file(target.string(), max_form_file_bytes, Links::refuse);
    }

    std::string m_directory;
    std::string m_prefix; // the form's path up to its file name: "" or "folder/"
    const CurrentFiles& m_current;
    std::string m_own_name; // the side file's name in the form's references
    std::map<std::string, Result<FileBytes>> m_files;
};

bool is_placement(Standard standard)
{
    return standard == Standard::left || standard == Standard::top || standard == Standard::width || standard == Standard::height;
}

class Loader {
public:
    enum class Locking { none,
        take };
    Loader(Host& host, const FormPaths& paths, Mode mode, Locking locking)
        : m_host(host)
        , m_paths(paths)
        , m_path(paths.frm)
        , m_mode(mode)
        , m_locking(locking)
        , m_side(paths, m_current)
    {
    }

    // A load without the lock whose files were replaced while it read them.
    bool raced() const { return m_raced; }

    Result<std::unique_ptr<Form>> load()
    {
        FormLock lock(m_path);
        if (m_locking == Locking::take) {
            // A folder that takes no lock file (read-only) is read without it.
            if (Status locked = lock.take(); !locked && lock.busy())
                return Status::failure(ERR_LOAD, "cannot read " + m_path + ": " + locked.message);
        }
        // Without the lock the files are read where they are and checked afterwards. A
        // reader that cannot take the lock (a folder it may not write) reads by the recovery
        // rule, and its read stands only when the files it took are still the form's after it.
        if (m_locking == Locking::take)
            m_current = current_files(m_paths, lock.held());
        auto still_in_place = [&](const FileIdentity* read) {
            if (m_locking == Locking::none)
                return !commit_record_exists(m_paths) && (!read || identity_of(m_current.frm) == *read);
            return lock.held() || (current_files(m_paths, false).same_as(m_current) && (!read || identity_of(m_current.frm) == *read));
        };
        auto bytes = read_regular_file(m_current.frm, max_form_file_bytes);
        if (!bytes) {
            m_raced = !still_in_place(nullptr);
            return bytes.status();
        }
        auto form = build(bytes.value());
        m_raced = !still_in_place(&bytes->identity());
        return form;
    }

private:
    Result<std::unique_ptr<Form>> build(const FileBytes& bytes)
    {
        auto text = parse_form_text(bytes.text(), m_path);
        if (!text)
            return text.status();
        if (Status status = check(text.value()); !status)
            return status;

        auto form = std::make_unique<Form>(m_host, text->form.name, m_mode);
        if (!m_current.recovered.empty())
            form->add_load_warning(m_current.recovered);
        if (Status status = apply_form_properties(*form, text->form); !status)
            return status;
        if (Status status = form->create_window(); !status)
            return status;
        std::size_t first_entry = 0;
        for (std::size_t i = 0; i < text->form.controls.size(); ++i) {
            if (Status status = load_control(*form, text->form.controls[i], *m_models[i], first_entry); !status)
                return status;
            first_entry += text->form.controls[i].properties.size();
        }
        form->set_changed(false);
        return form;
    }

    Status error_at(int line, const std::string& message) const
    {
        return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(line) + ": " + message);
    }

    static const char* kind_name(FormValue::Kind kind)
    {
        switch (kind) {
        case FormValue::Kind::number:
            return "a number";
        case FormValue::Kind::text:
            return "a quoted text";
        case FormValue::Kind::blob:
            return "a side-file reference";
        }
        return "";
    }

    Status expect(const FormProperty& property, bool number) const
    {
        bool is_number = property.value.kind == FormValue::Kind::number;
        if (number == is_number)
            return Status::success();
        return error_at(property.line, property.name + ": expected " + (number ? "a number" : "a quoted text") + ", found " + kind_name(property.value.kind));
    }

    Status check_blob_name(const FormProperty& property) const
    {
        if (property.value.kind != FormValue::Kind::blob)
            return Status::success();
        const std::string& name = property.value.text;
        if (name.empty() || name.find_first_of("/\\:") != std::string::npos || name == "." || name == "..")
            return error_at(property.line, property.name + ": the side file \"" + name + "\" must be a file name beside the form file");
        return Status::success();
    }

    // Everything that can be known without making anything.
    Status check(const FormText& text)
    {
        for (const FormProperty& property : text.form.properties) {
            if (Status status = check_blob_name(property); !status)
                return status;
            if (base::equal_ignoring_case(property.name, "Caption")) {
                if (Status status = expect(property, false); !status)
                    return status;
            } else if (base::equal_ignoring_case(property.name, "ClientWidth") || base::equal_ignoring_case(property.name, "ClientHeight")) {
                if (Status status = expect(property, true); !status)
                    return status;
                if (property.value.number < 0)
                    return error_at(property.line, property.name + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 or more)");
            } else {
                return error_at(property.line, "a form has no property '" + property.name + "'");
            }
        }
        NameSet names;
        for (const FormBlock& block : text.form.controls) {
            const Host::ModelEntry* model = m_host.find_model(block.class_name);
            if (!model)
                return error_at(block.line, "unknown control class '" + block.class_name + "'");
            m_models.push_back(model);
            std::int32_t index = -1;
            for (const FormProperty& property : block.properties) {
                if (Status status = check_property(*model, block, property); !status)
                    return status;
                if (base::equal_ignoring_case(property.name, "Index"))
                    index = property.value.number;
            }
            if (!names.add(block.name, index))
                return error_at(block.line, "a second control named " + block.name + (index >= 0 ? "(" + std::to_string(index) + ")" : std::string()));
        }
        return Status::success();
    }

    Status check_property(const Host::ModelEntry& model, const FormBlock& block, const FormProperty& property)
    {
        const PropertyEntry* entry = model.find_property(property.name);
        m_entries.push_back(entry);
        if (!entry)
            return error_at(property.line, "class " + model.class_name + " has no property '" + property.name + "'");
        if (Status status = check_blob_name(property); !status)
            return status;
        auto label = [&] { return block.name + "." + entry->name; }; // made for an error only
        switch (entry->standard) {
        case Standard::ctl_name:
        case Standard::hwnd:
        case Standard::parent:
            return error_at(property.line, label() + ": the property is not kept in form files");
        case Standard::tag:
            return expect(property, false);
        case Standard::index:
            if (Status status = expect(property, true); !status)
                return status;
            if (property.value.number < 0 || property.value.number > INT16_MAX)
                return error_at(property.line, label() + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 to 32767)");
            return Status::success();
        case Standard::left:
        case Standard::top:
            return expect(property, true);
        case Standard::width:
        case Standard::height:
            if (Status status = expect(property, true); !status)
                return status;
            if (property.value.number < 0)
                return error_at(property.line, label() + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 or more)");
            return Status::success();
        case Standard::none:
            break;
        }
        if (entry->has(PF_fSaveMsg)) {
            if (property.value.kind != FormValue::Kind::blob)
                return error_at(property.line, label() + ": expected a \"<file>.frx\":<offset> reference, found " + kind_name(property.value.kind));
            return Status::success();
        }
        if (!entry->has(PF_fSaveData))
            return error_at(property.line, label() + ": the property is not kept in form files");
        if (entry->type() == DT_HSZ)
            return expect(property, false);
        if (Status status = expect(property, true); !status)
            return status;
        std::int32_t number = property.value.number;
        std::int32_t low = INT32_MIN, high = INT32_MAX;
        if (entry->type() == DT_SHORT || entry->type() == DT_BOOL)
            low = INT16_MIN, high = INT16_MAX;
        else if (entry->type() == DT_ENUM)
            low = 0, high = entry->info->enumMax;
        if (number < low || number > high)
            return error_at(property.line, label() + ": invalid property value " + std::to_string(number) + " (expected " + std::to_string(low) + " to " + std::to_string(high) + ")");
        return Status::success();
    }

    // The start of a warning about a blob; made only when there is one to give.
    std::string where(const std::string& control, const std::string& property_name, const FormProperty& property) const
    {
        return m_side.path_of(property.value.text) + ": control " + control + ", property " + property_name + " at offset " + hex_offset(property.value.offset) + ": ";
    }

    // The bytes a blob reference names, or a warning already recorded.
    std::optional<std::span<const std::uint8_t>> blob(Form& form, const std::string& control, const FormProperty& property)
    {
        const auto& file = m_side.file(property.value.text);
        if (!file) {
            form.add_load_warning(where(control, property.name, property) + file.error());
            return std::nullopt;
        }
        auto bytes = blob_at(file->bytes(), property.value.offset);
        if (!bytes) {
            form.add_load_warning(where(control, property.name, property) + bytes.error());
            return std::nullopt;
        }
        return bytes.value();
    }

    Status apply_form_properties(Form& form, const FormBlock& block)
    {
        std::int32_t width = form.client_width(), height = form.client_height();
        for (const FormProperty& property : block.properties) {
            if (base::equal_ignoring_case(property.name, "Caption")) {
                if (auto text = text_value(form, block.name, property))
                    form.set_caption(*text);
            } else if (base::equal_ignoring_case(property.name, "ClientWidth")) {
                width = property.value.number;
            } else if (base::equal_ignoring_case(property.name, "ClientHeight")) {
                height = property.value.number;
            }
        }
        form.set_client_size(width, height);
        return Status::success();
    }

    std::optional<std::string> text_value(Form& form, const std::string& owner, const FormProperty& property)
    {
        if (property.value.kind == FormValue::Kind::text)
            return property.value.text;
        auto bytes = blob(form, owner, property);
        if (!bytes)
            return std::nullopt;
        return std::string(bytes->begin(), bytes->end());
    }

    // Makes the control and gives it its properties; when a blob proves broken, makes it
    // again without that property.
    Status load_control(Form& form, const FormBlock& block, const Host::ModelEntry& model, std::size_t first_entry)
    {
        std::set<const PropertyEntry*> skipped;
        for (;;) {
            auto outcome = make_control(form, block, model, m_entries.data() + first_entry, skipped);
            if (!outcome)
                return outcome.status();
            if (outcome.value())
                return Status::success();
        }
    }

    // Answers true when the control is done, false when it was broken and must be made again.
    // `entries` are those of the block's properties, as check() found them.
    Result<bool> make_control(Form& form, const FormBlock& block, const Host::ModelEntry& model, const PropertyEntry* const* entries, std::set<const PropertyEntry*>& skipped)
    {
        std::int32_t index = -1;
        Placement placement; // check() saw these are numbers, sizes not below 0
        for (std::size_t i = 0; i < block.properties.size(); ++i) {
            const std::int32_t number = block.properties[i].value.number;
            switch (entries[i]->standard) {
            case Standard::index:
                index = number;
                break;
            case Standard::left:
                placement.left = number;
                break;
            case Standard::top:
                placement.top = number;
                break;
            case Standard::width:
                placement.width = number;
                break;
            case Standard::height:
                placement.height = number;
                break;
            default:
                break;
            }
        }
        // The window is made where the file puts it, rather than moved there property by property.
        auto made = create_instance(form, model, block.name, index, NameCheck::done, placement); // check() saw every name
        if (!made)
            return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(block.line) + ": " + made.error());
        HCTL hctl = made.value();
        for (std::size_t i = 0; i < block.properties.size(); ++i) {
            const FormProperty& property = block.properties[i];
            const PropertyEntry& entry = *entries[i];
            if (entry.standard == Standard::index || is_placement(entry.standard) || skipped.count(&entry))
                continue;
            Instance* instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(block.line) + ": control " + block.name + " went away while it was loaded");
            if (entry.has(PF_fSaveMsg) && entry.standard == Standard::none) {
                if (!load_message_property(form, hctl, block.name, entry, property)) {
                    skipped.insert(&entry);
                    destroy_instance(hctl);
                    return false;
                }
                continue;
            }
            Value value;
            if (property.value.kind == FormValue::Kind::number) {
                value = property.value.number;
            } else {
                auto text = text_value(form, block.name, property);
                if (!text) {
                    skipped.insert(&entry);
                    continue; // the warning is recorded; the property keeps its default
                }
                value = *text;
            }
            Status status = entry.standard != Standard::none ? write_standard_property(*instance, entry, value)
                                                             : write_data_property(*instance, entry, value);
            if (!status)
                return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(property.line) + ": " + status.message);
        }
        return true;
    }

    bool load_message_property(Form& form, HCTL hctl, const std::string& control, const PropertyEntry& entry, const FormProperty& property)
    {
        auto bytes = blob(form, control, property);
        if (!bytes)
            return true; // the warning is recorded; nothing reached the control
        FormFileReadSession session;
        session.bytes = *bytes;
        HFORMFILE file = open_read_session(session);
        win16::LONG answer = call_control(hctl, VBM_LOADPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
        close_session(file);
        if (session.short_read) {
            form.add_load_warning(where(control, entry.name, property) + "the control read " + std::to_string(session.requested) + " bytes, the blob holds " + std::to_string(bytes->size()));
            return false;
        }
        if (is_error_answer(answer)) {
            form.add_load_warning(where(control, entry.name, property) + "the control rejected the bytes (error " + std::to_string(answer) + ")");
            return false;
        }
        return true;
    }

    Host& m_host;
    const FormPaths& m_paths;
    std::string m_path;
    Mode m_mode;
    Locking m_locking;
    bool m_raced = false;
    CurrentFiles m_current { m_paths.frm, m_paths.frx, false, {}, {} };
    SideFiles m_side;
    std::vector<const Host::ModelEntry*> m_models; // per control block
    std::vector<const PropertyEntry*> m_entries; // per property of the control blocks, in order
};

} // namespace

// A load reads without the lock first: a save replaces the text file last and keeps its
// commit record until every file is in place, so when, after reading, there is no record and
// the text file read is still in place, the load read one save's files. Otherwise (a save was
// under way, or one was cut short after its commit) it is made again under the lock, which
// also finishes a save that was cut short.
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode)
{
    const FormPaths paths(path);
    Loader loader(host, paths, mode, Loader::Locking::none);
    auto form = loader.load();
    if (!loader.raced())
        return form;
    // Under the lock the first try stands; a reader that cannot take it tries again while
    // a saver keeps changing the files.
    for (int attempt = 0; attempt < max_unlocked_reads; ++attempt) {
        Loader locked(host, paths, mode, Loader::Locking::take);
        form = locked.load();
        if (!locked.raced())
            return form;
        std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
    }
    return Status::failure(ERR_LOAD, "cannot read " + path + ": another program kept saving it while it was read; try again");
}

} // namespace host
