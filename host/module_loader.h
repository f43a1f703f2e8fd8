// Ending the loaded modules.
#pragma once

#include <memory>
#include <vector>

#include "host/model_entry.h"
#include "host/program.h"

namespace host {

// VBTERMCC and unloading for every module, then the models' classes.
void end_modules(std::vector<std::unique_ptr<Host::ModuleEntry>>& modules, std::vector<std::unique_ptr<Host::ModelEntry>>& models);

} // namespace host
