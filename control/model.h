// The control class as the host sees it: the model record that VBINITCC registers and
// VBGETMODELINFO lists.
#pragma once

#include "host/api/control_api.h"

namespace tarvik {

// The one MODEL record of the control class (the same one the model list points to).
MODEL* control_model();

} // namespace tarvik
