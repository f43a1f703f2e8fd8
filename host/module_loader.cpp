// Loading control modules: LoadLibrary by path, the entry points by name, LIBMAIN once per
// load of the module into the process, VBINITCC once per host that uses it (its models
// register through VBRegisterModel meanwhile), and at the end VBTERMCC and FreeLibrary.
//
// A module whose VBINITCC answers 0, or that registers no model, is refused: the models it
// registered are dropped, VBTERMCC balances the VBINITCC call (a module counts every call),
// and the module is unloaded.
#include <filesystem>
#include <map>

#include "host/model_entry.h"
#include "host/model_registry.h"
#include "host/module_file_check.h"
#include "host/module_loader.h"
#include "platform/api/module.h"

namespace host {

namespace {

// Brings a control module into a host and takes it out again, undoing the steps already made when
// one fails. Host::load_module resolves the entry points, runs LIBMAIN if no host holds the module
// yet, checks its model information and then runs VBINITCC, during which models arrive in m_models
// through the registering host. end_modules reverses this for all modules of a host.
// s_process_modules is shared by the hosts of the process and counts how many hold each module.
constexpr std::size_t max_models = 16;

struct ProcessModule {
    int hosts = 0; // hosts that hold the module
};

std::map<win16::HINSTANCE, ProcessModule> s_process_modules;

// Undoes one successful load. With two hosts the count goes from 2 to 1 and the entry stays; the
// next call erases it, so a later load runs LIBMAIN again. FreeLibrary is called each time because
// each load made its own LoadLibrary call.
void release_process_module(win16::HINSTANCE instance)
{
    auto found = s_process_modules.find(instance);
    if (found != s_process_modules.end() && --found->second.hosts == 0)
        s_process_modules.erase(found);
    win16::FreeLibrary(instance);
}

template <typename T>
T entry_point(win16::HINSTANCE instance, const char* name)
{
    // Null when the module does not export the name. The cast is unchecked, so T must match the
    // exported function.
    return reinterpret_cast<T>(win16::GetProcAddress(instance, name));
}

Status check_model_info(const MODELINFO* info, const std::string& path)
{
    std::string where = "control module " + path + ": ";
    if (!info)
        return Status::failure(ERR_LOAD, where + "VBGETMODELINFO answered no model information");
    if (info->usVersion == 0 || info->usVersion > VB_VERSION)
        return Status::failure(ERR_LOAD, where + "model information is for a newer host");
    if (!info->lplpmodel)
        return Status::failure(ERR_LOAD, where + "model information lists no models");
    // Only looks for the end of the list, at slot 15 at the latest, which allows 15 models; the
    // models themselves are checked when they register.
    for (std::size_t i = 0;; ++i) {
        if (i >= max_models)
            return Status::failure(ERR_LOAD, where + "model list has no null end within " + std::to_string(max_models) + " entries");
        if (!info->lplpmodel[i])
            return Status::success();
    }
}

} // namespace

Status Host::load_module(const std::string& path)
{
    for (auto& module : m_modules) {
        if (module->path == path)
            return Status::success();
    }
    std::error_code error;
    auto type = std::filesystem::status(path, error).type();
    if (type == std::filesystem::file_type::directory)
        return Status::failure(ERR_LOAD, "cannot load control module " + path + ": it is a folder, not a module file");
    if (type != std::filesystem::file_type::regular)
        return Status::failure(ERR_LOAD, "cannot load control module " + path + (type == std::filesystem::file_type::not_found ? ": no such file" : ": not a regular file"));
    if (Status checked = check_module_file(path); !checked)
        return checked;
    win16::HINSTANCE instance = win16::LoadLibrary(path.c_str());
    if (!instance)
        return Status::failure(ERR_LOAD, "cannot load control module " + path + ": not a loadable module");

    auto libmain = entry_point<PFN_LIBMAIN>(instance, "LIBMAIN");
    auto initialize = entry_point<PFN_VBINITCC>(instance, "VBINITCC");
    auto terminate = entry_point<PFN_VBTERMCC>(instance, "VBTERMCC");
    auto model_info = entry_point<PFN_VBGETMODELINFO>(instance, "VBGETMODELINFO");
    std::string missing;
    for (auto [present, name] : { std::pair { libmain != nullptr, "LIBMAIN" }, { initialize != nullptr, "VBINITCC" }, { terminate != nullptr, "VBTERMCC" }, { model_info != nullptr, "VBGETMODELINFO" } }) {
        if (!present)
            missing += (missing.empty() ? "" : ", ") + std::string(name);
    }
    if (!missing.empty()) {
        win16::FreeLibrary(instance);
        return Status::failure(ERR_LOAD, "control module " + path + " lacks the entry points " + missing);
    }

    ProcessModule& process = s_process_modules[instance];
    if (process.hosts == 0 && !libmain(instance, 0, 0, "")) {
        s_process_modules.erase(instance);
        win16::FreeLibrary(instance);
        return Status::failure(ERR_LOAD, "control module " + path + ": LIBMAIN answered 0");
    }
    ++process.hosts;
    if (Status status = check_model_info(model_info(VB_VERSION), path); !status) {
        release_process_module(instance);
        return status;
    }

    auto module = std::make_unique<ModuleEntry>();
    module->path = path;
    module->instance = instance;
    module->terminate = terminate;
    std::size_t models_before = m_models.size();
    Host* outer_host = registering_host();
    const ModuleEntry* outer_module = registering_module();
    set_registering_host(this, module.get());
    set_last_registration_error({});
    win16::BOOL started = initialize(VB_VERSION, m_environment == Environment::runtime ? win16::TRUE : win16::FALSE);
    set_registering_host(outer_host, outer_module);

    if (!started || m_models.size() == models_before) {
        std::string why = started ? "it registered no control" : "VBINITCC answered 0";
        if (!last_registration_error().empty())
            why += ": " + last_registration_error();
        while (m_models.size() > models_before) {
            release_model_entry(*m_models.back());
            m_models.pop_back();
        }
        terminate();
        release_process_module(instance);
        return Status::failure(ERR_LOAD, "control module " + path + " refused to start (" + why + ")");
    }
    m_modules.push_back(std::move(module));
    return Status::success();
}

Status Host::register_model(win16::HINSTANCE instance, MODEL* model)
{
    // The null module marks the model as the program's own; end_modules releases such models last.
    return register_model_entry(*this, instance, model, nullptr);
}

// Ends the use of every module, last loaded first, once no form uses their models.
void end_modules(std::vector<std::unique_ptr<Host::ModuleEntry>>& modules, std::vector<std::unique_ptr<Host::ModelEntry>>& models)
{
    while (!modules.empty()) {
        Host::ModuleEntry& module = *modules.back();
        module.terminate();
        // Counting down lets erase() shift only entries already visited: with three models, i runs
        // 2, 1, 0.
        for (std::size_t i = models.size(); i-- > 0;) {
            if (models[i]->module == &module) {
                release_model_entry(*models[i]);
                models.erase(models.begin() + static_cast<std::ptrdiff_t>(i));
            }
        }
        // The reference into modules.back() is used up to here, so pop_back() has to come after
        // it.
        release_process_module(module.instance);
        modules.pop_back();
    }
    // What remains belongs to none of the modules just ended, such as models added by
    // register_model.
    for (auto& model : models)
        release_model_entry(*model);
    models.clear();
}

} // namespace host
