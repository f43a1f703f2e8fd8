// Modules: LoadLibrary by path through the dynamic loader, entry points by name, and the
// module that holds an address. An instance handle is the loader's handle of the module;
// for a module that LoadLibrary did not load (the program itself, a library linked in),
// GetModuleOfAddress answers the loader's link map of it, which is the value the loader
// hands out for that module.
//
// Loading registers the module's embedded resources (the C symbol SIM_RESOURCES, when the
// module has one); a resource script that does not parse fails the load with a recorded
// failure naming the module and the line. The resources go with the last FreeLibrary.
#include <dlfcn.h>
#include <link.h>

#include <map>
#include <string>

#include "platform/api/module.h"
#include "platform/sim/input.h"
#include "platform/sim/resources.h"

namespace {

using win16::HINSTANCE;

struct LoadedModule {
    void* handle = nullptr; // from dlopen
    int loads = 0; // LoadLibrary calls not yet matched by FreeLibrary
};

std::map<HINSTANCE, LoadedModule>& loaded()
{
    static std::map<HINSTANCE, LoadedModule> m;
    return m;
}

// The handle of a module we loaded whose link map is `map`, or null.
HINSTANCE loaded_with_map(const void* map)
{
    for (auto& [instance, module] : loaded()) {
        link_map* own = nullptr;
        if (dlinfo(module.handle, RTLD_DI_LINKMAP, &own) == 0 && own == map)
            return instance;
    }
    return nullptr;
}

// True when `candidate` is the link map of an object in the process (so that the loader may
// be asked about it); anything else is refused, never passed to the loader.
bool is_link_map(const void* candidate)
{
    void* program = dlopen(nullptr, RTLD_NOW);
    if (!program)
        return false;
    link_map* map = nullptr;
    bool found = false;
    if (dlinfo(program, RTLD_DI_LINKMAP, &map) == 0) {
        while (map && map->l_prev)
            map = map->l_prev;
        for (; map && !found; map = map->l_next)
            found = map == candidate;
    }
    dlclose(program);
    return found;
}

} // namespace

namespace win16 {

HINSTANCE LoadLibrary(const char* path)
{
    if (!path || !*path)
        return nullptr;
    void* handle = dlopen(path, RTLD_NOW | RTLD_LOCAL);
    if (!handle)
        return nullptr;
    auto instance = static_cast<HINSTANCE>(handle);
    auto& module = loaded()[instance];
    if (module.loads++ > 0) {
        dlclose(handle); // the loader counted this load too; we keep one reference
        return instance;
    }
    module.handle = handle;
    if (auto* directory = static_cast<const SimResourceDirectory*>(dlsym(handle, "SIM_RESOURCES"))) {
        if (base::Status registered = sim::register_module_resources(instance, directory); !registered) {
            sim::report_failure(std::string("LoadLibrary: ") + path + ": " + registered.message);
            loaded().erase(instance);
            dlclose(handle);
            return nullptr;
        }
    }
    return instance;
}

BOOL FreeLibrary(HINSTANCE instance)
{
    auto it = loaded().find(instance);
    if (it == loaded().end())
        return FALSE;
    if (--it->second.loads > 0)
        return TRUE;
    sim::unregister_module_resources(instance);
    void* handle = it->second.handle;
    loaded().erase(it);
    dlclose(handle);
    return TRUE;
}

// Names only: the platform's ordinal form (a number below 0x10000) finds nothing here.
FARPROC GetProcAddress(HINSTANCE instance, const char* name)
{
    if (!name || IS_INTRESOURCE(name))
        return nullptr;
    auto it = loaded().find(instance);
    void* handle = nullptr;
    if (it != loaded().end())
        handle = it->second.handle;
    else if (is_link_map(instance))
        handle = static_cast<void*>(instance);
    if (!handle)
        return nullptr;
    void* symbol = dlsym(handle, name);
    return reinterpret_cast<FARPROC>(symbol);
}

HINSTANCE GetModuleOfAddress(const void* address)
{
    Dl_info info {};
    link_map* map = nullptr;
    if (!address || !dladdr1(address, &info, reinterpret_cast<void**>(&map), RTLD_DL_LINKMAP) || !map)
        return nullptr;
    if (HINSTANCE instance = loaded_with_map(map))
        return instance;
    return reinterpret_cast<HINSTANCE>(map);
}

} // namespace win16
