// Saving a form into its text file and binary side file.
//
// The host writes the standard properties (Left, Top, Width, Height; Index and Tag when set)
// and the data properties with PF_fSaveData itself, an enum value followed by its name as a
// comment; for a property with PF_fSaveMsg it sends VBM_SAVEPROPERTY with a form-file handle in
// lParam's low 16 bits and keeps what the control writes as a blob of the side file. Texts
// that cannot stand on one line (a line break in a Tag) go to the side file too. The two files
// become the form's in one step (form_commit.h), so a failed or killed save leaves the old
// form or the new one, never a mix.
#include <filesystem>

#include "base/text.h"
#include "host/control_window.h"
#include "host/form_commit.h"
#include "host/form_binary.h"
#include "host/form_files.h"
#include "host/form_io.h"
#include "host/form_text.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/property_engine.h"

namespace host {

namespace {

// "2 - Centered" -> "Centered".
std::string enum_comment(const std::string& name)
{
    // Without " - " the name comes back whole. Otherwise the cut falls three characters past the
    // first " - ", so "2 - Fixed - Wide" gives "Fixed - Wide".
    std::size_t dash = name.find(" - ");
    return dash == std::string::npos ? name : name.substr(dash + 3);
}

// Makes a view, not a copy, so the text has to outlive every use of the span.
std::span<const std::uint8_t> bytes_of(const std::string& text)
{
    return { reinterpret_cast<const std::uint8_t*>(text.data()), text.size() };
}

// One object serves one save. The text tree and m_frx are filled together, because a blob's offset
// is written into the text. Saver hands both to save_form_pair only at the end, so an early
// failure returns before either form file is replaced.
class Saver {
public:
    Saver(Form& form, const std::string& path)
        : m_form(form)
        , m_path(path)
    {
        FormPaths paths(path);
        m_frx_path = paths.frx;
        m_frx_name = paths.frx_name;
    }

    Status save()
    {
        // Tested before any control is asked for its data, and without regard to case, so that a
        // path differing from the side file's only in case counts as the same file.
        if (base::equal_ignoring_case(m_frx_path, m_path))
            return Status::failure(ERR_SAVE, "cannot save " + m_path + ": the form's side file would be the form file itself; give the form a name ending in .frm");
        FormText text;
        text.form.class_name = "Form";
        text.form.name = m_form.name();
        add_text(text.form, "Caption", m_form.caption());
        add_number(text.form, "ClientHeight", m_form.client_height());
        add_number(text.form, "ClientWidth", m_form.client_width());
        for (Control control : m_form.controls()) {
            // A control whose handle has no instance at this point is left out of the file and the
            // save goes on. One that disappears later, inside save_control, makes the whole save
            // fail.
            Instance* instance = find_instance(control.hctl());
            if (!instance)
                continue;
            FormBlock block;
            block.class_name = instance->model->class_name;
            block.name = instance->name;
            // The block already holds the class and name, and instance is not used after this
            // call, which sends messages that may end the control's life.
            if (Status status = save_control(control.hctl(), block); !status)
                return status;
            text.form.controls.push_back(std::move(block));
        }
        std::string frm = write_form_text(text);
        // Left unset when no property needed a blob, which keeps "no side file content" distinct
        // from an empty span. Both spans view frm and m_frx, which stay alive through the call
        // below.
        std::optional<std::span<const std::uint8_t>> frx;
        if (!m_frx.empty())
            frx = std::span<const std::uint8_t>(m_frx.bytes());
        return save_form_pair(FormPaths(m_path), bytes_of(frm), frx);
    }

private:
    // Does not set value.kind, so it relies on a new FormValue being of Kind::number.
    static void add_number(FormBlock& block, std::string name, std::int32_t number, std::string comment = {})
    {
        FormProperty property;
        property.name = std::move(name);
        property.value.number = number;
        property.comment = std::move(comment);
        block.properties.push_back(std::move(property));
    }

    // The text is stored inline first; if it cannot stand on one line, add_blob then replaces both
    // the kind and the text.
    void add_text(FormBlock& block, std::string name, const std::string& text)
    {
        FormProperty property;
        property.name = std::move(name);
        property.value.text = text;
        property.value.kind = FormValue::Kind::text;
        if (!fits_on_a_line(text))
            add_blob(property, bytes_of(text));
        block.properties.push_back(std::move(property));
    }

    // For a blob, value.text holds the side file's name and no longer the content. The offset
    // comes from m_frx at the moment of adding, so blobs have to be added as they are met.
    void add_blob(FormProperty& property, std::span<const std::uint8_t> bytes)
    {
        property.value.kind = FormValue::Kind::blob;
        property.value.text = m_frx_name;
        property.value.offset = m_frx.add(bytes);
    }

    Status save_control(HCTL hctl, FormBlock& block)
    {
        // Not tested for null here, because save() has just found the same handle.
        const Instance* instance = find_instance(hctl);
        const Host::ModelEntry* model = instance->model;
        for (const PropertyEntry& entry : model->properties) {
            // Looked up again for each property, since a message sent for an earlier one may have
            // destroyed the control and left the old pointer dangling.
            instance = find_instance(hctl);
            if (!instance)
                return Status::failure(ERR_SAVE, "cannot save " + m_path + ": control " + block.name + " went away while it was saved");
            switch (entry.standard) {
            case Standard::index:
                // Zero is a real index and is written; only negative values are left out.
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
            case Standard::ctl_name:
            case Standard::hwnd:
            case Standard::parent:
                // None of these three gets a property line; the block's Begin line already carries
                // the instance's name.
                continue;
            case Standard::none:
                // Leaves the switch, not the loop. Only properties that are not standard ones
                // reach the flag tests below.
                break;
            }
            // Tested first, so a property with both flags is saved once, by message. One with
            // neither flag leaves no trace in the file.
            if (entry.has(PF_fSaveMsg)) {
                if (Status status = save_message_property(hctl, entry, block); !status)
                    return status;
            } else if (entry.has(PF_fSaveData)) {
                auto value = read_data_property(*instance, entry);
                if (!value)
                    return Status::failure(ERR_SAVE, "cannot save " + m_path + ": " + value.error());
                if (auto* number = std::get_if<std::int32_t>(&value.value())) {
                    std::string comment;
                    // The number may lie outside the list of names, so both bounds are tested
                    // before it is used as an index. With three names, 2 gets a comment, while 3
                    // and -1 are written without one.
                    if (entry.type() == DT_ENUM && *number >= 0 && static_cast<std::size_t>(*number) < entry.enum_names.size())
                        comment = enum_comment(entry.enum_names[static_cast<std::size_t>(*number)]);
                    add_number(block, entry.name, *number, comment);
                } else {
                    add_text(block, entry.name, std::get<std::string>(value.value()));
                }
            }
        }
        return Status::success();
    }

    Status save_message_property(HCTL hctl, const PropertyEntry& entry, FormBlock& block)
    {
        FormFileWriteSession session;
        HFORMFILE file = open_write_session(session);
        win16::LONG answer = call_control(hctl, VBM_SAVEPROPERTY, entry.index, win16::MAKELPARAM(file, 0));
        // Closed before the answer is examined, so that none of the returns below leaves the
        // handle open. The bytes belong to session and stay readable.
        close_session(file);
        if (is_error_answer(answer))
            return Status::failure(ERR_SAVE, "cannot save " + m_path + ": control " + block.name + ", property " + entry.name + ": error " + std::to_string(answer) + " from the control");
        // Both conditions are needed: -1 with bytes written still saves them, and another
        // non-error answer without bytes saves an empty blob.
        if (answer == -1 && session.bytes.empty())
            return Status::success(); // the control keeps nothing for it
        FormProperty property;
        property.name = entry.name;
        // Reached only after the control has succeeded, so a refused property adds nothing to the
        // side file.
        add_blob(property, session.bytes);
        block.properties.push_back(std::move(property));
        return Status::success();
    }

    Form& m_form;
    std::string m_path;
    std::string m_frx_path;
    std::string m_frx_name;
    // Shared by the form's own texts and all its controls, so every offset in the text refers to
    // this one sequence of blobs.
    BinaryFileWriter m_frx;
};

} // namespace

Status write_form_files(Form& form, const std::string& path) { return Saver(form, path).save(); }

} // namespace host
