// Validates a model and adds it to the host; the registration under way while a module starts.
#pragma once

#include <string>

#include "host/model_entry.h"
#include "host/program.h"
#include "platform/api/types.h"

namespace host {

Status register_model_entry(Host& host, win16::HINSTANCE instance, MODEL* model, const Host::ModuleEntry* module);
void release_model_entry(Host::ModelEntry& entry);
// The host whose module is being started (VBINITCC running), for VBRegisterModel.
Host* registering_host();
void set_registering_host(Host* host, const Host::ModuleEntry* module);
const Host::ModuleEntry* registering_module();
const std::string& last_registration_error();
void set_last_registration_error(std::string text);

} // namespace host
