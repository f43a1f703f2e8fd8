// A look at a control module's file before the system's loader maps it: a file cut short or
// whose headers name bytes past its end would crash the loader (SIGBUS on the missing pages)
// instead of failing, so it is refused here with what is wrong.
#pragma once

#include <string>

#include "host/program.h"

namespace host {

// Success when the file is a whole shared object as far as its headers tell: the ELF header,
// the program headers and every segment and section they name lie inside the file. (On
// systems whose modules are not ELF files there is nothing to check.)
Status check_module_file(const std::string& path);

} // namespace host
