// Forms and the controls on them; the form the host is serving, which owns the dialogs a
// control runs (VBDialogBoxParam) and which VBDirtyForm marks as changed.
#include <algorithm>

#include "base/text.h"
#include "host/active_form.h"
#include "host/control_window.h"
#include "host/form_document.h"
#include "host/form_files.h"
#include "host/instance_table.h"
#include "host/model_entry.h"
#include "host/names.h"
#include "host/twips.h"
#include "platform/api/dialog.h"
#include "platform/api/window.h"

namespace host {

namespace {

// Not owned. A form's destructor clears it through forget_form, so it does not outlast the form it
// points to.
Form* s_active_form = nullptr;

} // namespace

void set_active_form(Form* form) { s_active_form = form; }
Form* active_form() { return s_active_form; }
// Does nothing when another form is active, so closing one form leaves the other being served.
void forget_form(Form* form)
{
    if (s_active_form == form)
        s_active_form = nullptr;
}

// The caption starts as a copy of m_name, not of `name`, which has been moved from by then; m_name
// must therefore stay declared before m_caption.
Form::Form(Host& host, std::string name, Mode mode)
    : m_host(&host)
    , m_name(std::move(name))
    , m_mode(mode)
    , m_caption(m_name)
{
}

// Controls go first, while the form's window still exists, then the window, then its class. The
// form stays the active one, if it was, until the very end.
Form::~Form()
{
    while (!m_controls.empty()) {
        // Copied before the destroy, which may take the entry out of m_controls through forget().
        HCTL hctl = m_controls.back().hctl();
        destroy_instance(hctl);
        // Pops the entry only if it is still the last one, so each pass removes it once. With A,
        // B, C: if destroying C already left A, B, the back is B and nothing more is popped.
        if (!m_controls.empty() && m_controls.back().hctl() == hctl)
            m_controls.pop_back();
    }
    if (m_hwnd) {
        // The window may have been destroyed already, but the class registration made by
        // create_window is still given back.
        if (win16::IsWindow(m_hwnd))
            win16::DestroyWindow(m_hwnd);
        unregister_form_window_class();
    }
    forget_form(this);
}

Status Form::create_window()
{
    if (Status status = register_form_window_class(); !status)
        return status;
    const ScreenScale scale = screen_scale();
    m_hwnd = win16::CreateWindow(form_window_class(), m_caption.c_str(), win16::WS_OVERLAPPEDWINDOW | win16::WS_VISIBLE, 0, 0,
        scale.x_pixels(m_client_width), scale.y_pixels(m_client_height), nullptr, nullptr, nullptr, nullptr);
    // The destructor unregisters the class only when m_hwnd is set, so a failed creation has to
    // give its registration back here.
    if (!m_hwnd) {
        unregister_form_window_class();
        return Status::failure(ERR_LOAD, "the window of form " + m_name + " could not be created");
    }
    // Only a form whose window was made becomes active; a failure leaves the previous one in
    // place.
    set_active_form(this);
    return Status::success();
}

void Form::set_caption(std::string caption)
{
    m_caption = std::move(caption);
    // Without a window the text is just kept, and create_window uses it later.
    if (m_hwnd)
        win16::SetWindowText(m_hwnd, m_caption.c_str());
    if (m_mode == Mode::design)
        m_changed = true;
}

void Form::set_client_size(std::int32_t width, std::int32_t height)
{
    // The sizes are stored unscaled and turned into pixels at each use, so create_window can apply
    // a size set before it.
    m_client_width = width;
    m_client_height = height;
    if (m_hwnd) {
        const ScreenScale scale = screen_scale();
        win16::MoveWindow(m_hwnd, 0, 0, scale.x_pixels(width), scale.y_pixels(height), win16::TRUE);
    }
}

void Form::forget(Control control)
{
    // Controls go last first (closing a form), so the search starts at the end.
    auto found = std::find(m_controls.rbegin(), m_controls.rend(), control);
    // A reverse iterator's base() is one element further on, hence the std::next: in A, B, C with
    // B found, found.base() is C and std::next(found).base() is B.
    if (found != m_controls.rend())
        m_controls.erase(std::next(found).base());
    // Runs even when the control was not in the list, so no handler stays behind for its handle.
    std::erase_if(m_handlers, [&](const Handler& handler) { return handler.hctl == control.hctl(); });
}

Result<Control> Form::add_control(std::string_view class_name, std::string_view name)
{
    const Host::ModelEntry* model = m_host->find_model(class_name);
    if (!model)
        return Status::failure(ERR_LOAD, "no control class '" + std::string(class_name) + "' is registered");
    auto made = create_instance(*this, *model, name);
    if (!made)
        return made.status();
    // Reached only after the instance was made, so a failed add does not mark the form as changed.
    if (m_mode == Mode::design)
        m_changed = true;
    return Control(made.value());
}

Status Form::remove_control(Control control)
{
    Instance* instance = find_instance(control.hctl());
    // A handle with no instance and a control of another form are both refused before anything is
    // destroyed.
    if (!instance || instance->form != this)
        return Status::failure(ERR_NO_SUCH_CONTROL, "the control is not on form " + m_name);
    destroy_instance(control.hctl());
    if (m_mode == Mode::design)
        m_changed = true;
    return Status::success();
}

std::optional<Control> Form::control(std::string_view name) const
{
    for (Control control : m_controls) {
        // Letter case is ignored, so "text1" finds "Text1". The first match in list order wins,
        // and an entry without an instance is skipped.
        if (Instance* instance = find_instance(control.hctl()); instance && base::equal_ignoring_case(instance->name, name))
            return control;
    }
    return std::nullopt;
}

// Takes ownership; the document held before is destroyed.
void Form::set_document(std::unique_ptr<FormDocument> document) { m_document = std::move(document); }

Status Form::save(const std::string& path)
{
    // On failure the old document, path and changed mark all stay, so the form still counts as
    // unsaved if it did before.
    auto document = write_form_files(*this, path);
    if (!document)
        return document.status();
    m_document = std::move(document.value());
    m_path = path;
    m_changed = false;
    return Status::success();
}

// A Control holds just a handle, looked up again on every call. It may outlive its instance:
// exists() then answers false, and the getters below answer an empty string or null.
bool Control::exists() const { return find_instance(m_hctl) != nullptr; }

std::string Control::class_name() const
{
    Instance* instance = find_instance(m_hctl);
    return instance ? instance->model->class_name : std::string();
}

std::string Control::name() const
{
    Instance* instance = find_instance(m_hctl);
    return instance ? instance->name : std::string();
}

Form* Control::form() const
{
    Instance* instance = find_instance(m_hctl);
    return instance ? instance->form : nullptr;
}

win16::HWND Control::hwnd() const
{
    Instance* instance = find_instance(m_hctl);
    return instance ? instance->hwnd : nullptr;
}

} // namespace host

extern "C" {

void VBDirtyForm(HCTL hctl)
{
    // A handle without an instance is ignored, since the call has no result to report it with.
    if (host::Instance* instance = host::find_instance(hctl))
        instance->form->set_changed(true);
}

// The dialog is owned by the window of the form the host is serving: the form whose
// property editor is open, or the form of the control that last received a host message.
int VBDialogBoxParam(win16::HINSTANCE instance, const char* template_name, win16::DLGPROC proc, win16::LPARAM param)
{
    // With no active form the dialog is run without an owner.
    host::Form* form = host::active_form();
    return win16::DialogBoxParam(instance, template_name, form ? form->hwnd() : nullptr, proc, param);
}
}
