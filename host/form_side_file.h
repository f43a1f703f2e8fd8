// Side-file names as the designer's file system matched them: without regard to case. A form
// that says "MAIN.frx" means MAIN.FRX in its folder when there is no MAIN.frx, and no other
// file; two files that both match (main.frx and MAIN.FRX, neither spelled as the reference
// is) are an error rather than a guess.
#pragma once

#include <string>
#include <string_view>

#include "host/form_commit.h"
#include "host/program.h"

namespace host {

// Whether anything (a symbolic link too, not followed) has that name.
bool name_exists(const std::string& path);

// The form's paths with its own side file as the folder holds it: the name the form's path
// gives (Form1.frm -> Form1.frx, SHOP.FRM -> SHOP.FRX) when that exists or nothing matches it,
// else the one file whose name matches it without regard to case.
FormPaths form_paths(const std::string& frm_path);

// The path of the file in the form's folder that a reference's side-file name means, by the
// same rule; the error says which files match.
Result<std::string> side_file_path(const FormPaths& paths, std::string_view name);

} // namespace host
