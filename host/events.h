// The state of event delivery.
#pragma once

namespace host {

// Program code running (an event handler): no pumping inside it.
bool in_program_code();

} // namespace host
