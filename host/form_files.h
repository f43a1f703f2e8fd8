// Writing and reading a form's files (form_save.cpp, form_load.cpp).
#pragma once

#include <memory>
#include <string>

#include "host/program.h"

namespace host {

// Answers the document of the files written, which the form keeps for its next save. A save
// for the user refuses to write over a side file that could not be read when the form was
// loaded (its bytes would be lost); the run transition's copy is made without those bytes.
enum class SaveFor { user,
    running };
Result<std::unique_ptr<FormDocument>> write_form_files(Form& form, const std::string& path, SaveFor purpose = SaveFor::user);
Result<std::unique_ptr<Form>> read_form_files(Host& host, const std::string& path, Mode mode);

} // namespace host
