// The Host object: its forms, the run transition, and the message loop.
#include <atomic>
#include <filesystem>

#include "base/text.h"
#include "host/form_document.h"
#include "host/form_files.h"
#include "host/model_entry.h"
#include "host/module_loader.h"
#include "host/names.h"
#include "platform/api/window.h"

#if !defined(_WIN32)
#include <unistd.h>
#endif

namespace host {

namespace {

// Holds the list of live forms and registered models, turns a design form into a running one by
// writing it out and reading it back, and drains the message queue. A form enters m_forms through
// new_form or load_form, which run also uses, and close_form takes it out and destroys it. The
// list holds unique_ptrs, so a Form's address stays the same while other forms come and go.
constexpr int max_pumped_messages = 1000000; // a loop that never empties is cut off here

unsigned s_run_counter = 0;

std::filesystem::path run_directory()
{
#if defined(_WIN32)
    unsigned long process = 0;
#else
    unsigned long process = static_cast<unsigned long>(getpid());
#endif
    // The counter is raised before use, so every run in this process gets a fresh directory: the
    // third one ends in "-3".
    return std::filesystem::temp_directory_path() / ("tarvik-run-" + std::to_string(process) + "-" + std::to_string(++s_run_counter));
}

} // namespace

Host::Host(Environment environment)
    : m_environment(environment)
{
}

Host::~Host()
{
    // Each close_form removes one entry, which ends the loop. Forms must go before end_modules,
    // because their control instances still refer to the models.
    while (!m_forms.empty())
        close_form(*m_forms.back());
    end_modules(m_modules, m_models);
}

const Host::ModelEntry* Host::find_model(std::string_view class_name) const
{
    for (auto& model : m_models) {
        if (base::equal_ignoring_case(model->class_name, class_name))
            return model.get();
    }
    return nullptr;
}

std::vector<std::string> Host::class_names() const
{
    std::vector<std::string> names;
    for (auto& model : m_models)
        names.push_back(model->class_name);
    return names;
}

Form& Host::new_form(std::string_view name, Mode mode)
{
    auto form = std::make_unique<Form>(*this, std::string(name), mode);
    // A form without a window still holds controls' records; their windows then fail.
    (void)form->create_window();
    m_forms.push_back(std::move(form));
    return *m_forms.back();
}

Result<Form*> Host::load_form(const std::string& path, Mode mode)
{
    // The form joins m_forms only once it has been read, so a failed load leaves the list as it
    // was.
    auto form = read_form_files(*this, path, mode);
    if (!form)
        return form.status();
    form.value()->set_path(path);
    m_forms.push_back(std::move(form.value()));
    return m_forms.back().get();
}

void Host::close_form(Form& form)
{
    for (std::size_t i = 0; i < m_forms.size(); ++i) {
        if (m_forms[i].get() == &form) {
            // The form leaves the list before it is destroyed, so code that runs during its
            // destruction does not meet it in m_forms.
            std::unique_ptr<Form> closing = std::move(m_forms[i]);
            m_forms.erase(m_forms.begin() + static_cast<std::ptrdiff_t>(i));
            return; // `closing` destroys the form's controls and window
        }
    }
}

Result<Form*> Host::run(Form& design_form)
{
    if (design_form.mode() != Mode::design)
        return Status::failure(ERR_MODE, "form " + design_form.name() + " is already running");
    std::filesystem::path directory = run_directory();
    std::error_code error;
    std::filesystem::create_directories(directory, error);
    if (error)
        return Status::failure(ERR_SAVE, "cannot make " + directory.string() + ": " + error.message());
    std::string path = (directory / (design_form.name() + ".frm")).string();
    auto saved = write_form_files(design_form, path, SaveFor::running);
    Result<Form*> running = saved ? load_form(path, Mode::run) : Result<Form*>(saved.status());
    // Runs after a failed write or load too, and its own error is ignored. The directory is gone
    // afterwards, so a running form takes the design form's path instead of the temporary one.
    std::filesystem::remove_all(directory, error);
    if (running)
        running.value()->set_path(design_form.path());
    return running;
}

void Host::end_run(Form& running_form)
{
    if (running_form.mode() == Mode::run)
        close_form(running_form);
}

int pump()
{
    int count = 0;
    win16::MSG msg {};
    // PeekMessage answers at once when the queue is empty, which ends the loop; messages posted by
    // a handler during dispatch are delivered in the same call.
    while (count < max_pumped_messages && win16::PeekMessage(&msg, nullptr, 0, 0, win16::PM_REMOVE)) {
        win16::TranslateMessage(&msg);
        win16::DispatchMessage(&msg);
        ++count;
    }
    return count;
}

} // namespace host
