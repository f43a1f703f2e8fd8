// The control instances: their records, and the table that hands out their HCTLs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// One control instance.
struct Instance {
    HCTL hctl = 0;
    Host* host = nullptr;
    Form* form = nullptr;
    const Host::ModelEntry* model = nullptr;
    base::ZeroedBytes<64> record; // cbCtlExtra bytes, zero when made; most models' fit inside
    std::string name; // CtlName
    std::int32_t index = -1; // control-array index, -1 when not in an array
    std::string tag;
    std::int32_t left = Placement {}.left, top = Placement {}.top, width = Placement {}.width, height = Placement {}.height; // twips
    win16::HWND hwnd = nullptr;
    bool destroying = false; // its window is being destroyed

    // The members not named start as their initialisers say: a load makes thousands, and
    // the object is not first cleared as a whole.
    Instance(Host& host, Form& form, const Host::ModelEntry& model, std::string_view name, std::int32_t index, const Placement& placement)
        : host(&host)
        , form(&form)
        , model(&model)
        , record(model.model->cbCtlExtra) // without a record it still derefs to a non-null pointer
        , name(name)
        , index(index)
        , left(placement.left)
        , top(placement.top)
        , width(placement.width)
        , height(placement.height)
    {
    }

    // Instances are made in places of a pool (base/place_pool.h): a load makes thousands.
    static void* operator new(std::size_t size);
    static void operator delete(void* at, std::size_t size);
};

Instance* find_instance(HCTL hctl);
// NameCheck::done: the caller has made sure the name is a name and is free (a load checks all
// names at once).
enum class NameCheck { needed,
    done };
struct ScreenScale;
// The window is made at `placement` (a load knows it from the form file), else at the
// default place; in pixels by `scale` when the caller has read it (a load reads it once),
// else by the screen's scale as it is now.
Result<HCTL> create_instance(Form& form, const Host::ModelEntry& model, std::string_view name, std::int32_t index = -1, NameCheck check = NameCheck::needed, const Placement& placement = {}, const ScreenScale* scale = nullptr);
void destroy_instance(HCTL hctl); // destroys the window, then the record
std::size_t live_instances();
std::string default_control_name(const Form& form, const Host::ModelEntry& model);
bool name_in_use(const Form& form, std::string_view name, std::int32_t index, HCTL except);

} // namespace host
