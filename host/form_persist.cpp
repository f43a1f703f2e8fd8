// Saving a form into its text file and binary side file, and loading it back.
//
// Saving: the host writes the standard properties (Left, Top, Width, Height; Index and Tag
// when set) and the data properties with PF_fSaveData itself, an enum value followed by its
// name as a comment; for a property with PF_fSaveMsg it sends VBM_SAVEPROPERTY with a form-file
// handle in lParam's low 16 bits and keeps what the control writes as a blob of the side file.
// Texts that cannot stand on one line (a line break in a Tag) go to the side file too. Both
// files are written under temporary names first and renamed into place, so a failed save
// leaves the old files as they were.
//
// Loading checks the whole text first (classes, property names, value kinds and ranges), so a
// malformed file creates nothing. A blob that is missing, runs past its file, or that the
// control reads past or rejects (any answer to VBM_LOADPROPERTY but 0 and -1) is reported as a
// load warning naming the side file, the control, the property and the offset; the control
// is then made afresh without that property, so it keeps nothing of the broken bytes.
// Loading never writes either file.
#include <cstdio>
#include <filesystem>
#include <map>
#include <set>

#include "host/file_io.h"
#include "host/form_binary.h"
#include "host/form_text.h"
#include "host/runtime.h"

namespace host {

namespace {

// 16 MiB, or 16777216 bytes. The same limit is passed for the form text and for each side file, so
// it bounds each file read and not their sum.
constexpr std::size_t max_form_file_bytes = 16u * 1024 * 1024;

// Pads to at least four digits and grows past that: 18 gives "0x0012" and 0x12345 gives "0x12345".
// The longest result, "0xFFFFFFFF", is ten characters and the terminator, so the buffer holds any
// offset.
std::string hex_offset(std::uint32_t offset)
{
    char text[16];
    std::snprintf(text, sizeof text, "0x%04X", offset);
    return text;
}

// "2 - Centered" -> "Centered".
std::string enum_comment(const std::string& name)
{
    // Only the first " - " cuts, so "1 - A - B" keeps "A - B". A name without the separator is
    // returned whole.
    std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 3);
}

// A view and not a copy: the string must stay alive and unchanged while the span is used.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// Builds the whole FormText in memory while m_frx gathers the blobs it refers to, and only then
// writes files. Since m_frx keeps growing, one Saver serves one save: a second save() would put
// its blobs after those of the first.
class Saver {
public:
    Saver(Form& form, const std::string& path) : m_form(form), m_path(path)
    {
        // For "forms/a.frm" the path becomes "forms/a.frx" and the name "a.frx". The text file
        // refers to the bare name, which the loader looks up beside the form file, so the pair can
        // move to another folder together.
        std::filesystem::path frm(path);
        m_frx_path = std::filesystem::path(frm).replace_extension(".frx").string();
        m_frx_name = std::filesystem::path(m_frx_path).filename().string();
    }

    Status save()
    {
        FormText text;
        text.form.class_name = "Form";
        text.form.name = m_form.name();
        // A caption takes the same way as a Tag: if it does not fit on a line, it becomes a
        // side-file reference.
        add_text(text.form, "Caption", m_form.caption());
        add_number(text.form, "ClientHeight", m_form.client_height());
        add_number(text.form, "ClientWidth", m_form.client_width());
        for (Control control : m_form.controls()) {
            Instance* instance = find_instance(control.hctl());
            // The handle is looked up and not assumed to be live, as saving an earlier control may
            // have run control code. A control without an instance is left out of the file.
            if (!instance)
                continue;
            // The block takes the name before any message is sent, so save_control can still name
            // the control in its error once the instance is gone.
            FormBlock block;
            block.class_name = instance->model->class_name;
            block.name = instance->name;
            if (Status status = save_control(control.hctl(), block); !status)
                return status;
            text.form.controls.push_back(std::move(block));
        }
        // Comes after the last control, when each blob has its offset and m_frx is complete.
        std::string frm = write_form_text(text);
        PendingFile frm_file(m_path);
        PendingFile frx_file(m_frx_path);
        // Both writes come before either commit, so a failed write returns while neither file has
        // been put in place.
        if (Status status = frm_file.write(bytes_of(frm)); !status)
            return status;
        // A form without blobs neither writes nor commits a side file.
        if (!m_frx.empty()) {
            if (Status status = frx_file.write(m_frx.bytes()); !status)
                return status;
            // The side file is committed before the text that points into it. If this fails, the
            // new text is not put in place, so it cannot refer to offsets of a side file that
            // never arrived.
            if (Status status = frx_file.commit(); !status)
                return status;
        }
        return frm_file.commit();
    }

private:
    // Leaves value.kind at FormValue's default, where add_text and add_blob set it. This relies on
    // that default being the number kind.
    static void add_number(FormBlock& block, std::string name, std::int32_t number, std::string comment = {})
    {
        FormProperty property;
        property.name = std::move(name);
        property.value.number = number;
        property.comment = std::move(comment);
        block.properties.push_back(std::move(property));
    }

    void add_text(FormBlock& block, std::string name, const std::string& text)
    {
        FormProperty property;
        property.name = std::move(name);
        property.value.text = text;
        property.value.kind = FormValue::Kind::text;
        // Must follow the assignments above: add_blob replaces both the kind and the text, so that
        // value.text then holds the side file's name and no longer the content.
        if (!fits_on_a_line(text))
            add_blob(property, bytes_of(text));
        block.properties.push_back(std::move(property));
    }

    // Appends the bytes to m_frx and keeps the offset it answers; the loader hands the same offset
    // to blob_at to find them again.
    void add_blob(FormProperty& property, std::span<const std::uint8_t> bytes)
    {
        property.value.kind = FormValue::Kind::blob;
        property.value.text = m_frx_name;
        property.value.offset = m_frx.add(bytes);
    }

    // Adds the properties to the block in the model's order. The caller must have found the
    // instance already, as the first lookup is used without a test.
    Status save_control(HCTL hctl, FormBlock& block)
    {
        const Instance* instance = find_instance(hctl);
        const Host::ModelEntry* model = instance->model;
        for (const PropertyEntry& entry : model->properties) {
            // Looked up anew for each property, because VBM_SAVEPROPERTY in an earlier round runs
            // the control's code, which may destroy the control and leave the old pointer
            // dangling.
            instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_SAVE, "cannot save " + m_path + ": control " + block.name + " went away while it was saved");
            switch (entry.standard) {
            case Standard::index:
                // A negative index means the control has none, matching the -1 the loader starts
                // from. Index 0 is a real index and is written.
                if (instance->index >= 0)
                    add_number(block, entry.name, instance->index);
                continue;
            case Standard::left:
                add_number(block, entry.name, instance->left);
                continue;
            case Standard::top:
                add_number(block, entry.name, instance->top);
                continue;
            case Standard::width:
                add_number(block, entry.name, instance->width);
                continue;
            case Standard::height:
                add_number(block, entry.name, instance->height);
                continue;
            case Standard::tag:
                if (!instance->tag.empty())
                    add_text(block, entry.name, instance->tag);
                continue;
            // These must stay out of the text: check_property refuses them, so a form file that
            // held one could not be loaded.
            case Standard::ctl_name:
            case Standard::hwnd:
            case Standard::parent:
                continue;
            case Standard::none:
                break;
            }
            // Only non-standard properties get here. PF_fSaveMsg wins when both flags are set, and
            // check_property tests in the same order. A property with neither flag is not written.
            if (entry.has(PF_fSaveMsg)) {
                if (Status status = save_message_property(hctl, entry, block); !status)
                    return status;
            } else if (entry.has(PF_fSaveData)) {
                auto value = read_data_property(*instance, entry);
                if (!value)
                    return Status::failure(ERR_SAVE, "cannot save " + m_path + ": " + value.error());
                if (auto* number = std::get_if<std::int32_t>(&value.value())) {
                    std::string comment;
                    // The sign is tested before the cast, which would turn a negative number into
                    // a huge index. With names for 0 to 2, the value 2 gets its name as a comment,
                    // while 3 or -1 is written without one.
                    if (entry.type() == DT_ENUM && *number >= 0 && static_cast<std::size_t>(*number) < entry.enum_names.size())
                        comment = enum_comment(entry.enum_names[static_cast<std::size_t>(*number)]);
                    add_number(block, entry.name, *number, comment);
                } else {
                    // Any value that is not a 32-bit number must hold a string here, or std::get
                    // would throw.
                    add_text(block, entry.name, std::get<std::string>(value.value()));
                }
            }
        }
        return Status::success();
    }

    // Lends the control a write session for the length of one message and turns the bytes it
    // collected into a blob. The bytes join m_frx only after the answer has been accepted.
    Status save_message_property(HCTL hctl, const PropertyEntry& entry, FormBlock& block)
    {
        FormFileWriteSession session;
        HFORMFILE file = open_write_session(session);
        win16::LONG answer = call_control(hctl, VBM_SAVEPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
        // Closed before the answer is looked at, so that no return below leaves the handle open on
        // a session that is about to go out of scope.
        close_session(file);
        if (is_error_answer(answer))
            return Status::failure(ERR_SAVE, "cannot save " + m_path + ": control " + block.name + ", property " + entry.name + ": error " + std::to_string(answer) + " from the control");
        // Both conditions are needed: with -1 and some bytes written, the bytes are kept, and with
        // another accepted answer and no bytes, an empty blob is recorded.
        if (answer == -1 && session.bytes.empty())
            return Status::success();  // the control keeps nothing for it
        FormProperty property;
        property.name = entry.name;
        add_blob(property, session.bytes);
        block.properties.push_back(std::move(property));
        return Status::success();
    }

    Form& m_form;
    std::string m_path;
    std::string m_frx_path;
    std::string m_frx_name;
    BinaryFileWriter m_frx;
};

// Side files, read once each, by name.
class SideFiles {
public:
    // For a bare "a.frm" the parent path is empty, so the side file is sought relative to the
    // current directory, just as the form file is.
    explicit SideFiles(const std::string& frm_path) : m_directory(std::filesystem::path(frm_path).parent_path()) { }

    // Expects a bare file name, which check_blob_name has enforced by then. An absolute name would
    // replace the directory in the join instead of extending it.
    std::string path_of(const std::string& name) const { return (m_directory / name).string(); }

    // The whole file, or the reason it cannot be had.
    const Result<std::vector<std::uint8_t>>& file(const std::string& name)
    {
        // A failed read is kept like a good one, so ten references to a missing file try to read
        // it once and still give ten warnings. The returned reference stays valid when other files
        // are added, because std::map does not move its elements.
        auto found = m_files.find(name);
        if (found == m_files.end())
            found = m_files.emplace(name, read_whole_file(path_of(name), max_form_file_bytes)).first;
        return found->second;
    }

private:
    std::filesystem::path m_directory;
    std::map<std::string, Result<std::vector<std::uint8_t>>> m_files;
};

// Works in two passes over the parsed text: check() refuses malformed input and fills m_models,
// then the form and its controls are made relying on what was checked. Malformed text fails the
// load, while trouble with a blob becomes a warning on the form. One Loader serves one load, since
// m_models is matched to the control blocks by position.
class Loader {
public:
    Loader(Host& host, const std::string& path, Mode mode) : m_host(host), m_path(path), m_mode(mode), m_side(path) { }

    Result<std::unique_ptr<Form>> load()
    {
        auto bytes = read_whole_file(m_path, max_form_file_bytes);
        if (!bytes)
            return bytes.status();
        // A view into bytes, which therefore has to live as long as the parser uses content.
        std::string_view content(reinterpret_cast<const char*>(bytes->data()), bytes->size());
        auto text = parse_form_text(content, m_path);
        if (!text)
            return text.status();
        // Must come before the form is made. The later steps dereference find_property, index
        // m_models and read value.number without testing again.
        if (Status status = check(text.value()); !status)
            return status;

        auto form = std::make_unique<Form>(m_host, text->form.name, m_mode);
        // Caption and client size are set before the window is created, so they are already in the
        // form at that point.
        if (Status status = apply_form_properties(*form, text->form); !status)
            return status;
        if (Status status = form->create_window(); !status)
            return status;
        // A successful check pushed one model for each block in this same order, so m_models[i]
        // exists and belongs to controls[i]. An error here returns without the form, and the
        // unique_ptr destroys it with what was made so far.
        for (std::size_t i = 0; i < text->form.controls.size(); ++i) {
            if (Status status = load_control(*form, text->form.controls[i], *m_models[i]); !status)
                return status;
        }
        // Last, after all property writes, so that loading itself does not leave the form marked
        // as changed.
        form->set_changed(false);
        return form;
    }

private:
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
        // Reached only by a kind outside the enumerators; the switch has no default.
        return "";
    }

    // With number false, a side-file reference passes as well as a quoted text, since the saver
    // moves texts that do not fit on a line there. A quoted Left fails with "Left: expected a
    // number, found a quoted text".
    Status expect(const FormProperty& property, bool number) const
    {
        bool is_number = property.value.kind == FormValue::Kind::number;
        if (number == is_number)
            return Status::success();
        return error_at(property.line, property.name + ": expected " + (number ? "a number" : "a quoted text") + ", found " + kind_name(property.value.kind));
    }

    // Lets other kinds through untouched. For a reference, "a.frx" passes, while "sub/a.frx",
    // "C:a.frx", ".." and an empty name fail, so each lookup stays in the form's folder.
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
            if (same_name(property.name, "Caption")) {
                if (Status status = expect(property, false); !status)
                    return status;
            } else if (same_name(property.name, "ClientWidth") || same_name(property.name, "ClientHeight")) {
                if (Status status = expect(property, true); !status)
                    return status;
                if (property.value.number < 0)
                    return error_at(property.line, property.name + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 or more)");
            } else {
                // Unknown names stop here, which is why apply_form_properties can pass over names
                // it does not know without an error.
                return error_at(property.line, "a form has no property '" + property.name + "'");
            }
        }
        std::vector<std::pair<std::string, std::int32_t>> names;
        for (const FormBlock& block : text.form.controls) {
            const Host::ModelEntry* model = m_host.find_model(block.class_name);
            if (!model)
                return error_at(block.line, "unknown control class '" + block.class_name + "'");
            // Pushed once per block, before its properties are checked, to keep positions in step
            // with text.form.controls.
            m_models.push_back(model);
            std::int32_t index = -1;
            for (const FormProperty& property : block.properties) {
                // Comes before the Index value is read below, so that value is known to be a
                // number from 0 to 32767.
                if (Status status = check_property(*model, block, property); !status)
                    return status;
                if (same_name(property.name, "Index"))
                    index = property.value.number;
            }
            // Two controls may share a name only if both have an index and the indexes differ.
            // Opt(0) and Opt(1) stand together; a second Opt(1) is refused, and so is a plain Opt
            // beside Opt(0), in either order.
            for (auto& [name, other] : names) {
                if (same_name(name, block.name) && (index < 0 || other < 0 || index == other))
                    return error_at(block.line, "a second control named " + block.name + (index >= 0 ? "(" + std::to_string(index) + ")" : std::string()));
            }
            // Added after the comparison, or the block would clash with itself.
            names.emplace_back(block.name, index);
        }
        return Status::success();
    }

    Status check_property(const Host::ModelEntry& model, const FormBlock& block, const FormProperty& property) const
    {
        // Finding the entry here is what lets make_control dereference find_property's answer
        // without a test.
        const PropertyEntry* entry = model.find_property(property.name);
        if (!entry)
            return error_at(property.line, "class " + model.class_name + " has no property '" + property.name + "'");
        if (Status status = check_blob_name(property); !status)
            return status;
        std::string label = block.name + "." + entry->name;
        switch (entry->standard) {
        case Standard::ctl_name:
        case Standard::hwnd:
        case Standard::parent:
            return error_at(property.line, label + ": the property is not kept in form files");
        case Standard::tag:
            return expect(property, false);
        case Standard::index:
            if (Status status = expect(property, true); !status)
                return status;
            // Negative values are refused, which keeps -1 free to mean "no index" throughout the
            // loader.
            if (property.value.number < 0 || property.value.number > INT16_MAX)
                return error_at(property.line, label + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 to 32767)");
            return Status::success();
        case Standard::left:
        case Standard::top:
            // No range test, unlike the sizes below: a control may lie at a negative position.
            return expect(property, true);
        case Standard::width:
        case Standard::height:
            if (Status status = expect(property, true); !status)
                return status;
            if (property.value.number < 0)
                return error_at(property.line, label + ": invalid property value " + std::to_string(property.value.number) + " (expected 0 or more)");
            return Status::success();
        case Standard::none:
            break;
        }
        if (entry->has(PF_fSaveMsg)) {
            if (property.value.kind != FormValue::Kind::blob)
                return error_at(property.line, label + ": expected a \"<file>.frx\":<offset> reference, found " + kind_name(property.value.kind));
            return Status::success();
        }
        if (!entry->has(PF_fSaveData))
            return error_at(property.line, label + ": the property is not kept in form files");
        // DT_HSZ is the one type kept as text; all the others must be numbers.
        if (entry->type() == DT_HSZ)
            return expect(property, false);
        if (Status status = expect(property, true); !status)
            return status;
        std::int32_t number = property.value.number;
        // The full 32-bit range is the default, so for types not named below the range test cannot
        // fail. DT_BOOL gets the range of a short, so -1 is accepted as well as 1. An enum whose
        // enumMax is 2 refuses 3 with "(expected 0 to 2)".
        std::int32_t low = INT32_MIN, high = INT32_MAX;
        if (entry->type() == DT_SHORT || entry->type() == DT_BOOL)
            low = INT16_MIN, high = INT16_MAX;
        else if (entry->type() == DT_ENUM)
            low = 0, high = entry->info->enumMax;
        if (number < low || number > high)
            return error_at(property.line, label + ": invalid property value " + std::to_string(number) + " (expected " + std::to_string(low) + " to " + std::to_string(high) + ")");
        return Status::success();
    }

    // The bytes a blob reference names, or a warning already recorded.
    std::optional<std::vector<std::uint8_t>> blob(Form& form, const std::string& control, const FormProperty& property)
    {
        // Built up front because both failures below share it. Callers must not add a warning of
        // their own when they get nullopt.
        std::string where = m_side.path_of(property.value.text) + ": control " + control + ", property " + property.name + " at offset " + hex_offset(property.value.offset) + ": ";
        const auto& file = m_side.file(property.value.text);
        if (!file) {
            form.add_load_warning(where + file.error());
            return std::nullopt;
        }
        auto bytes = blob_at(file.value(), property.value.offset);
        if (!bytes) {
            form.add_load_warning(where + bytes.error());
            return std::nullopt;
        }
        // A copy, so the caller's bytes do not depend on the cached file.
        return std::vector<std::uint8_t>(bytes->begin(), bytes->end());
    }

    Status apply_form_properties(Form& form, const FormBlock& block)
    {
        // Starts from the form's present size, so a file that gives only one of the two keeps the
        // other. They are gathered first and set in one call.
        std::int32_t width = form.client_width(), height = form.client_height();
        for (const FormProperty& property : block.properties) {
            if (same_name(property.name, "Caption")) {
                // With a broken blob the warning is recorded and the caption stays as it was.
                if (auto text = text_value(form, block.name, property))
                    form.set_caption(*text);
            } else if (same_name(property.name, "ClientWidth")) {
                width = property.value.number;
            } else if (same_name(property.name, "ClientHeight")) {
                height = property.value.number;
            }
        }
        form.set_client_size(width, height);
        return Status::success();
    }

    // Expects a text or a reference, as expect(property, false) ensures; a number would be taken
    // for a reference.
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
    Status load_control(Form& form, const FormBlock& block, const Host::ModelEntry& model)
    {
        // Outlives the attempts, and that is what ends the loop: each false answer adds one more
        // name, so attempts are at most one more than the properties. With Left, A and B where A
        // is broken, the first round sets Left and fails on A; the second makes a new control with
        // Left and B.
        std::set<std::string> skipped;
        for (;;) {
            auto outcome = make_control(form, block, model, skipped);
            if (!outcome)
                return outcome.status();
            if (outcome.value())
                return Status::success();
        }
    }

    // Answers true when the control is done, false when it was broken and must be made again.
    Result<bool> make_control(Form& form, const FormBlock& block, const Host::ModelEntry& model, std::set<std::string>& skipped)
    {
        // Found ahead of the others because create_instance needs it; the loop below then passes
        // over it.
        std::int32_t index = -1;
        for (const FormProperty& property : block.properties) {
            if (same_name(property.name, "Index"))
                index = property.value.number;
        }
        auto made = create_instance(form, model, block.name, index);
        if (!made)
            return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(block.line) + ": " + made.error());
        HCTL hctl = made.value();
        for (const FormProperty& property : block.properties) {
            const PropertyEntry& entry = *model.find_property(property.name);
            // The set holds lower-case names from the model's entry, so the spelling used in the
            // file does not matter.
            if (entry.standard == Standard::index || skipped.count(lower(entry.name)))
                continue;
            // Setting a property can run the control's code, so the instance is looked up again
            // before each one.
            Instance* instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(block.line) + ": control " + block.name + " went away while it was loaded");
            // A standard property goes through write_standard_property even if it carries the
            // message flag, just as the saver handles standard properties first.
            if (entry.has(PF_fSaveMsg) && entry.standard == Standard::none) {
                if (!load_message_property(form, hctl, block.name, entry, property)) {
                    // Without this entry the next attempt would meet the same broken property, and
                    // load_control would never finish.
                    skipped.insert(lower(entry.name));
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
                    // Kept in the set so that the same warning is not recorded again if a later
                    // property forces a new attempt.
                    skipped.insert(lower(entry.name));
                    continue;  // the warning is recorded; the property keeps its default
                }
                value = *text;
            }
            Status status = entry.standard != Standard::none ? write_standard_property(*instance, entry, value)
                                                             : write_data_property(*instance, entry, value);
            // A value that cannot be written fails the whole load and names the property's line,
            // unlike a broken blob, which costs only that property.
            if (!status)
                return Status::failure(ERR_LOAD, m_path + ":" + std::to_string(property.line) + ": " + status.message);
        }
        return true;
    }

    // Answers false only when the control has seen the bytes and must be made again.
    bool load_message_property(Form& form, HCTL hctl, const std::string& control, const PropertyEntry& entry, const FormProperty& property)
    {
        auto bytes = blob(form, control, property);
        if (!bytes)
            return true;  // the warning is recorded; nothing reached the control
        FormFileReadSession session;
        session.bytes = *bytes;
        HFORMFILE file = open_read_session(session);
        win16::LONG answer = call_control(hctl, VBM_LOADPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
        // Closed before either test below can return, since the session ends with this method.
        close_session(file);
        std::string where = m_side.path_of(property.value.text) + ": control " + control + ", property " + entry.name + " at offset " + hex_offset(property.value.offset) + ": ";
        // Tested before the answer, because a control may answer success after reading too far.
        // Asking for 12 bytes of an 8-byte blob gives "the control read 12 bytes, the blob holds
        // 8".
        if (session.short_read) {
            form.add_load_warning(where + "the control read " + std::to_string(session.requested) + " bytes, the blob holds " + std::to_string(bytes->size()));
            return false;
        }
        if (is_error_answer(answer)) {
            form.add_load_warning(where + "the control rejected the bytes (error " + std::to_string(answer) + ")");
            return false;
        }
        return true;
    }

    // Held by reference, so the host must outlive the loader.
    Host& m_host;
    std::string m_path;
    Mode m_mode;
    SideFiles m_side;
    std::vector<const Host::ModelEntry*> m_models;  // per control block
};

} // namespace

// A new Saver for each call, so the side file starts empty and its offsets belong to this save
// alone.
Status write_form_files(Form& form, const std::string& path) { return Saver(form, path).save(); }

// A new Loader for each call starts with no models and no cached side files, so a side file
// changed since the last load is read afresh.
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode) { return Loader(host, path, mode).load(); }

} // namespace host
