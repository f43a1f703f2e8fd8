// The control instances: their records, and the table that hands out their HCTLs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "base/handle_table.h"
#include "base/library_internal.h"
#include "base/place_pool.h"
#include "base/zeroed_bytes.h"
#include "host/api/control_api.h"
#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

// Where a control's window goes, in twips.
struct Placement {
    std::int32_t left = 0, top = 0, width = 480, height = 480;
};

// One control instance. The members a message reads (its handle, form, model and window)
// come first, in one cache line.
struct Instance {
    HCTL hctl = 0;
    std::int32_t index = -1; // control-array index, -1 when not in an array
    Form* form = nullptr;
    const Host::ModelEntry* model = nullptr;
    win16::HWND hwnd = nullptr;
    std::int32_t left = Placement {}.left, top = Placement {}.top, width = Placement {}.width, height = Placement {}.height; // twips
    bool destroying = false; // its window is being destroyed
    base::ZeroedBytes<32> record; // cbCtlExtra bytes, zero when made; most models' fit inside
    std::string name; // CtlName
    std::string tag;

    // The members not named start as their initialisers say: a load makes thousands, and
    // the object is not first cleared as a whole.
    Instance(Form& form, const Host::ModelEntry& model, std::string_view name, std::int32_t index, const Placement& placement)
        : index(index)
        , form(&form)
        , model(&model)
        , left(placement.left)
        , top(placement.top)
        , width(placement.width)
        , height(placement.height)
        , record(model.model->cbCtlExtra) // without a record it still derefs to a non-null pointer
        , name(name)
    {
    }

    // Instances are made in places of a pool (base/place_pool.h): a load makes thousands.
    static void* operator new(std::size_t size);
    static void operator delete(void* at, std::size_t size);
};

namespace detail {
// Both in instance_table.cpp: the places are made first, so that they go last.
extern base::PlacePool<sizeof(Instance), alignof(Instance)> instance_places;
extern base::HandleTable<Instance> instances;
} // namespace detail

// Inline: a load makes thousands.
inline void* Instance::operator new(std::size_t size) { return size == sizeof(Instance) ? detail::instance_places.take() : ::operator new(size); }

inline void Instance::operator delete(void* at, std::size_t size)
{
    if (size == sizeof(Instance))
        detail::instance_places.give(at);
    else
        ::operator delete(at);
}

// Inline: the host looks an instance up on most of what it does for a control.
inline Instance* find_instance(HCTL hctl) { return detail::instances.find(hctl); }

// Makes an instance with its window at the default place, by the screen's scale as it is
// now. An empty name gets the model's default name; any other must be a name and free.
// (make_instance, in control_window.h, makes one for a caller that has checked its name.)
Result<HCTL> create_instance(Form& form, const Host::ModelEntry& model, std::string_view name);
// Room for `count` more instances and their windows, made at once: a load that knows how
// many it makes grows nothing on the way.
BASE_LIBRARY_INTERNAL void reserve_instances(std::size_t count);
void destroy_instance(HCTL hctl); // destroys the window, then the record
std::size_t live_instances();
std::string default_control_name(const Form& form, const Host::ModelEntry& model);
bool name_in_use(const Form& form, std::string_view name, std::int32_t index, HCTL except);

} // namespace host
