// Writing and reading a form's files (form_save.cpp, form_load.cpp).
#pragma once

#include <memory>
#include <string>

#include "host/program.h"

namespace host {

// Answers the document of the files written, which the form keeps for its next save.
Result<std::unique_ptr<FormDocument>> write_form_files(Form& form, const std::string& path);
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode);

} // namespace host
