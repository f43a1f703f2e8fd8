// Saving a form into its text file and binary side file.
//
// A save edits the form's document (form_document.h): every line it does not change is
// copied as it stands, in its own line ends and bytes. What changes are the lines of the live
// controls' properties whose values differ from what the load gave (control_values.h): such a
// line keeps everything up to its value and gets the new value (and the enum name as its
// comment); a property that was not in the file gets a new line after the block's last
// property, a property that is no longer saved loses its line. A control added since the
// load gets a block before the form's End, one removed loses its block. New lines take the
// form's line end and its spelling of side-file references. Blobs go into the side file by
// the rules of side_file_plan.h. Saved under another name, the form's references to its own
// side file are renamed to the new side file. A form that was never loaded is saved as the
// edit of an empty form, so both take one path. The two files become the form's in one step
// (form_commit.h), so a failed or killed save leaves the old form or the new one, never a mix.
#include <algorithm>
#include <map>
#include <unordered_map>
#include <unordered_set>

#include "base/text.h"
#include "host/control_values.h"
#include "host/form_binary.h"
#include "host/form_commit.h"
#include "host/form_document.h"
#include "host/form_files.h"
#include "host/form_lines.h"
#include "host/form_side_file.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/side_file_plan.h"

namespace host {

namespace {

std::span<const std::uint8_t> bytes_of(std::string_view text) { return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() }; }

FileBytes copy_of(std::span<const std::uint8_t> bytes)
{
    auto block = std::make_unique<std::uint8_t[]>(bytes.size());
    std::copy(bytes.begin(), bytes.end(), block.get());
    return FileBytes(std::move(block), bytes.size(), {});
}

// A replacement of the bytes [start, end) of the old text; an insertion when they are equal.
struct Edit {
    std::uint32_t start, end;
    std::string text;
};

// One property of the form or a live control that may have changed.
struct Change {
    const FormBlock* block;
    std::string_view name;
    const FormProperty* line; // null when the file has none
    const SavedValue* value; // null when it is no longer saved
};

// What a live control (or one made since the load) saves now.
struct Current {
    HCTL hctl;
    const Instance* instance;
    const LiveControl* live; // null for a control made since the load
    std::vector<SavedValue> values;
};

bool looks_like_reference(std::string_view value)
{
    if (value.size() < 3)
        return false;
    char last = value.back();
    bool hex = (last >= '0' && last <= '9') || (last >= 'a' && last <= 'f') || (last >= 'A' && last <= 'F');
    return hex && value.find(':') != std::string_view::npos;
}

std::string_view line_end_of(std::string_view line)
{
    if (line.ends_with("\r\n"))
        return "\r\n";
    if (line.ends_with("\n"))
        return "\n";
    return "";
}

// The text of an empty form, which a form that was never loaded is saved as the edit of.
std::unique_ptr<FormDocument> empty_document(const std::string& name, const std::string& path)
{
    const std::string text = "VERSION 1.00\nBegin Form " + name + "\nEnd\n";
    auto bytes = std::make_unique<std::uint8_t[]>(text.size());
    std::copy(text.begin(), text.end(), bytes.get());
    auto document = std::make_unique<FormDocument>();
    document->frm = FileBytes(std::move(bytes), text.size(), {});
    if (!parse_form_text(document->frm.text(), path, document->text))
        return nullptr;
    document->text.spelling = BlobSpelling::quoted;
    return document;
}

class Saver {
public:
    Saver(Form& form, const FormDocument& document, const std::string& path, bool fresh, SaveFor purpose = SaveFor::user)
        : m_form(form)
        , m_purpose(purpose)
        , m_document(document)
        , m_path(path)
        , m_paths(form_paths(path))
        , m_fresh(fresh)
        , m_base(document.frm.text())
    {
    }

    Result<std::unique_ptr<FormDocument>> save()
    {
        if (base::equal_ignoring_case(m_paths.frx, m_path))
            return Status::failure(ERR_SAVE, "cannot save " + m_path + ": the form's side file would be the form file itself; give the form a name ending in .frm");
        if (!m_document.frx_problem.empty() && m_purpose == SaveFor::user)
            return Status::failure(ERR_SAVE, "cannot save " + m_path + ": its side file could not be read when the form was loaded (" + m_document.frx_problem + "), so its bytes could not be kept; the form's files are as they were");
        if (Status status = gather(); !status)
            return status;
        collect_changes();
        plan_side_file();
        for (const Change& change : m_changes)
            emit(change);
        add_new_controls();
        if (!base::equal_ignoring_case(m_paths.frx_name, m_document.frx_name))
            rename_references();
        std::string text = assemble();
        FileBytes frx = m_plan ? m_plan->finish() : copy_of(m_document.frx_bytes());
        const bool has_side_file = !frx.bytes().empty() || (m_document.frx && !m_plan);
        std::optional<std::span<const std::uint8_t>> side;
        if (has_side_file)
            side = frx.bytes();
        if (Status status = save_form_pair(m_paths, bytes_of(text), side); !status)
            return status;
        return document_of(std::move(text), has_side_file ? std::optional(std::move(frx)) : std::nullopt);
    }

private:
    // What every control saves now, and which of the loaded ones are gone.
    // The loaded controls are indexed by handle once, so a save looks each control up once.
    Status gather()
    {
        const std::vector<LiveControl>& loaded = m_document.live;
        std::unordered_map<HCTL, std::size_t> position;
        position.reserve(loaded.size());
        for (std::size_t i = 0; i < loaded.size(); ++i)
            position.emplace(loaded[i].hctl, i); // the first of a handle, as a search finds
        std::vector<bool> kept(loaded.size(), false);
        for (Control control : m_form.controls()) {
            const Instance* instance = find_instance(control.hctl());
            if (!instance)
                continue;
            auto values = saved_values(control.hctl(), m_path);
            if (!values)
                return values.status();
            const LiveControl* live = nullptr;
            if (auto found = position.find(control.hctl()); found != position.end()) {
                live = &loaded[found->second];
                kept[found->second] = true;
            }
            m_current.push_back({ control.hctl(), instance, live, std::move(values.value()) });
        }
        for (std::size_t i = 0; i < loaded.size(); ++i) {
            if (!kept[i])
                m_removed.push_back(&loaded[i]);
        }
        return Status::success();
    }

    // The form's own values as saved values.
    void form_values()
    {
        auto number = [](std::int32_t n) {
            SavedValue value;
            value.number = n;
            return value;
        };
        m_form_now = { saved_text(nullptr, m_form.caption()), number(m_form.client_height()), number(m_form.client_width()) };
        m_form_then = { saved_text(nullptr, m_document.caption), number(m_document.client_height), number(m_document.client_width) };
    }

    void collect_changes()
    {
        form_values();
        static constexpr std::string_view form_names[] = { "Caption", "ClientHeight", "ClientWidth" };
        const FormBlock& form = m_document.text.form;
        for (std::size_t i = 0; i < 3; ++i) {
            if (m_fresh || !m_form_now[i].same_as(m_form_then[i])) {
                m_changes.push_back({ &form, form_names[i], form.property(form_names[i]), &m_form_now[i] });
                release(form.property(form_names[i]));
            } else
                keep(form.property(form_names[i]));
        }
        // A control's values, now and as loaded, are of its model's saved properties, in their
        // order: the values now are walked along with them.
        for (const Current& current : m_current) {
            if (!current.live)
                continue;
            const FormBlock& block = *current.live->block;
            std::size_t next = 0;
            for (const PropertyEntry* saved : current.instance->model->saved_properties()) {
                const PropertyEntry& entry = *saved;
                const SavedValue* now = next < current.values.size() && current.values[next].entry == &entry ? &current.values[next++] : nullptr;
                if (now && m_document.saved.holds(current.live->baseline, *now)) {
                    keep(block.property(entry.name));
                } else if (now || m_document.saved.has(current.live->baseline, entry)) {
                    const FormProperty* line = block.property(entry.name);
                    m_changes.push_back({ &block, entry.name, line, now });
                    release(line);
                }
            }
        }
        for (const LiveControl* removed : m_removed) {
            m_edits.push_back({ removed->block->start, removed->block->end, {} });
            for (const FormProperty& line : removed->block->properties)
                release(&line);
        }
    }

    // The stretch of the own side file a line's reference names.
    std::optional<std::pair<std::uint32_t, std::uint32_t>> region_of(const FormProperty* line) const
    {
        if (!line || !looks_like_reference(line->value))
            return std::nullopt;
        FormValue value = line->read();
        if (value.kind != FormValue::Kind::blob || !base::equal_ignoring_case(value.text, m_document.frx_name))
            return std::nullopt;
        auto blob = blob_at(m_document.frx_bytes(), value.offset);
        if (!blob)
            return std::nullopt;
        return std::pair { value.offset, static_cast<std::uint32_t>(value.offset + 4 + blob->size()) };
    }

    void keep(const FormProperty* line)
    {
        if (line)
            m_live_lines.push_back(line->start);
        if (auto region = region_of(line))
            m_kept.push_back(*region);
    }

    void release(const FormProperty* line)
    {
        if (line)
            m_live_lines.push_back(line->start);
        if (auto region = region_of(line))
            m_released.push_back(*region);
    }

    // A plan is needed when a blob changes or a new one is written; other references into
    // the side file then pin what they point at.
    void plan_side_file()
    {
        bool needed = !m_released.empty() || std::any_of(m_current.begin(), m_current.end(), [](const Current& c) { return !c.live; });
        for (const Change& change : m_changes)
            needed = needed || (change.value && change.value->kind == SavedValue::Kind::bytes);
        if (!needed)
            return;
        bool others = false;
        std::vector<std::uint32_t> offsets;
        std::sort(m_live_lines.begin(), m_live_lines.end());
        for (const FormProperty& property : m_document.text.property_lines(m_document.text.form)) {
            if (std::binary_search(m_live_lines.begin(), m_live_lines.end(), property.start) || !looks_like_reference(property.value))
                continue;
            FormValue value = property.read();
            if (value.kind == FormValue::Kind::blob && base::equal_ignoring_case(value.text, m_document.frx_name)) {
                others = true;
                offsets.push_back(value.offset);
            }
        }
        m_plan.emplace(m_document.frx_bytes(), others);
        for (auto [start, end] : m_kept)
            m_plan->keep(start, end);
        for (auto [start, end] : m_released)
            m_plan->release(start, end);
        for (std::uint32_t offset : offsets)
            m_plan->protect(offset);
    }

    std::string value_text(const SavedValue& value)
    {
        switch (value.kind) {
        case SavedValue::Kind::number:
            return std::to_string(value.number);
        case SavedValue::Kind::text:
            return quoted_text(value.text);
        case SavedValue::Kind::bytes:
            break;
        }
        return blob_reference(reference_name(), m_plan->place(value.bytes), m_document.text.spelling);
    }

    // The side file as new references name it: as the form's references spell it, while they
    // name the file it is saved with.
    std::string_view reference_name() const
    {
        const std::string& spelled = m_document.text.reference_file;
        bool same_file = base::equal_ignoring_case(m_paths.frx_name, m_document.frx_name) && base::equal_ignoring_case(spelled, m_paths.frx_name);
        return same_file ? std::string_view(spelled) : std::string_view(m_paths.frx_name);
    }

    std::uint32_t offset_of(std::string_view part) const { return static_cast<std::uint32_t>(part.data() - m_base.data()); }

    // The indent of a block's property lines: that of its first one, else its Begin line's and one step more.
    std::string property_indent(const FormBlock& block) const
    {
        if (!block.properties.empty())
            return std::string(m_base.substr(block.properties.front().start, offset_of(block.properties.front().name) - block.properties.front().start));
        return begin_indent(block) + std::string(indent_step);
    }

    std::string begin_indent(const FormBlock& block) const
    {
        std::string_view line = m_base.substr(block.start);
        return std::string(line.substr(0, line.find_first_not_of(" \t")));
    }

    void emit(const Change& change)
    {
        if (!change.value) {
            if (change.line)
                m_edits.push_back({ change.line->start, change.line->end, {} });
            return;
        }
        std::string value = value_text(*change.value);
        if (change.line) {
            const std::uint32_t value_start = offset_of(change.line->value);
            std::string text = value;
            if (!change.value->comment.empty())
                text += "  '" + change.value->comment;
            text += line_end_of(m_base.substr(change.line->start, change.line->end - change.line->start));
            m_edits.push_back({ value_start, change.line->end, std::move(text) });
        } else {
            m_edits.push_back({ change.block->insert_at, change.block->insert_at,
                property_line(property_indent(*change.block), change.name, value, change.value->comment, m_document.text.line_end) });
        }
    }

    // A block for each control made since the load, before the form's End.
    void add_new_controls()
    {
        const FormBlock& form = m_document.text.form;
        const std::string indent = form.blocks.empty() ? property_indent(form) : begin_indent(form.blocks.front());
        const std::string inner = indent + std::string(indent_step);
        const std::string_view end = m_document.text.line_end;
        for (const Current& current : m_current) {
            if (current.live)
                continue;
            std::string text = indent + "Begin " + class_name_for(*current.instance->model) + " " + current.instance->name + std::string(end);
            for (const SavedValue& value : current.values)
                text += property_line(inner, value.entry->name, value_text(value), value.comment, end);
            text += indent + "End" + std::string(end);
            m_edits.push_back({ form.end_start, form.end_start, std::move(text) });
        }
    }

    // A dotted form names a class with its library, as its other blocks of that class do.
    std::string class_name_for(const Host::ModelEntry& model) const
    {
        for (const LiveControl& live : m_document.live) {
            if (base::equal_ignoring_case(live.block->short_class(), model.class_name))
                return std::string(live.block->class_name);
        }
        return model.class_name;
    }

    // References to the old side file name the new one.
    void rename_references()
    {
        std::unordered_set<std::uint32_t> edited;
        for (const Edit& edit : m_edits)
            edited.insert(edit.start);
        for (const FormProperty& property : m_document.text.property_lines(m_document.text.form)) {
            if (!looks_like_reference(property.value) || edited.count(offset_of(property.value)))
                continue;
            FormValue value = property.read();
            if (value.kind == FormValue::Kind::blob && base::equal_ignoring_case(value.text, m_document.frx_name)) {
                const std::uint32_t start = offset_of(property.value);
                m_edits.push_back({ start, static_cast<std::uint32_t>(start + property.value.size()), blob_reference(m_paths.frx_name, value.offset, value.spelling) });
            }
        }
    }

    // The old text with the edits made; an edit inside a removed block goes with it.
    std::string assemble()
    {
        std::stable_sort(m_edits.begin(), m_edits.end(), [](const Edit& a, const Edit& b) {
            return a.start != b.start ? a.start < b.start : (a.start == a.end) > (b.start == b.end);
        });
        std::string out;
        std::size_t size = m_base.size();
        for (const Edit& edit : m_edits)
            size += edit.text.size();
        out.reserve(size);
        std::uint32_t position = 0;
        for (const Edit& edit : m_edits) {
            if (edit.start < position)
                continue;
            out.append(m_base.substr(position, edit.start - position));
            out += edit.text;
            position = edit.end;
        }
        out.append(m_base.substr(position));
        return out;
    }

    // The document of the files just written: the next save edits them.
    Result<std::unique_ptr<FormDocument>> document_of(std::string text, std::optional<FileBytes> frx)
    {
        auto document = std::make_unique<FormDocument>();
        auto bytes = std::make_unique<std::uint8_t[]>(text.size());
        std::copy(text.begin(), text.end(), bytes.get());
        document->frm = FileBytes(std::move(bytes), text.size(), {});
        if (Status status = parse_form_text(document->frm.text(), m_path, document->text, registered_classes(m_form.host())); !status)
            return Status::failure(ERR_SAVE, "saved " + m_path + ", but its text does not read back: " + status.message);
        if (m_fresh)
            document->text.spelling = BlobSpelling::quoted;
        std::map<std::pair<std::string, std::int32_t>, Current*> by_name;
        for (Current& current : m_current)
            by_name[{ base::lower(current.instance->name), current.instance->index }] = &current;
        for (const LiveBlock& live : live_blocks(m_form.host(), document->text)) {
            auto found = by_name.find({ base::lower(live.block->name), live.block->index().value_or(-1) });
            if (found == by_name.end())
                continue;
            document->live.push_back({ found->second->hctl, live.block, document->saved.add(found->second->values) });
        }
        document->frx_name = m_paths.frx_name;
        document->frx = std::move(frx);
        document->caption = m_form.caption();
        document->client_width = m_form.client_width();
        document->client_height = m_form.client_height();
        return document;
    }

    Form& m_form;
    SaveFor m_purpose;
    const FormDocument& m_document;
    std::string m_path;
    FormPaths m_paths;
    bool m_fresh; // the form was never loaded or saved: every value is new
    std::string_view m_base; // the old text
    std::vector<Current> m_current;
    std::vector<const LiveControl*> m_removed;
    std::vector<SavedValue> m_form_now, m_form_then;
    std::vector<Change> m_changes;
    std::vector<Edit> m_edits;
    std::vector<std::uint32_t> m_live_lines; // where the lines of the host's own properties start (sorted when a plan needs them)
    std::vector<std::pair<std::uint32_t, std::uint32_t>> m_kept, m_released;
    std::optional<SideFilePlan> m_plan;
};

} // namespace

Result<std::unique_ptr<FormDocument>> write_form_files(Form& form, const std::string& path, SaveFor purpose)
{
    if (const FormDocument* document = form.document())
        return Saver(form, *document, path, false, purpose).save();
    auto empty = empty_document(form.name(), path);
    if (!empty)
        return Status::failure(ERR_SAVE, "cannot save " + path + ": the form's name " + excerpt(form.name()) + " is not a name");
    return Saver(form, *empty, path, true).save();
}

} // namespace host
