// Side-file names matched without regard to case; see form_side_file.h.
#include "host/form_side_file.h"

#include <filesystem>
#include <sys/stat.h>
#include <vector>

#include "base/text.h"
#include "host/file_io.h"

namespace host {

namespace {

namespace fs = std::filesystem;

// The form's path up to its file name: "" or "folder/".
std::string prefix_of(const FormPaths& paths) { return paths.frx.substr(0, paths.frx.size() - paths.frx_name.size()); }

// The names in the folder that equal `name` without regard to case.
std::vector<std::string> matches(const std::string& folder, std::string_view name)
{
    std::vector<std::string> found;
    // Each match is copied into a string of its own, so the list does not depend on the view
    // passed to the callback.
    for_each_name_in(folder, [&](std::string_view candidate) {
        if (base::equal_ignoring_case(candidate, name))
            found.emplace_back(candidate);
    });
    return found;
}

// Only a-z after the dot disqualifies, so digits pass: "SHOP.FRM" is true, "Form1.Frm" false, and
// no extension or a lone dot false.
bool upper_case_extension(const std::string& path)
{
    std::string extension = fs::path(path).extension().string();
    if (extension.size() < 2)
        return false;
    for (std::size_t i = 1; i < extension.size(); ++i) {
        if (extension[i] >= 'a' && extension[i] <= 'z')
            return false;
    }
    return true;
}

} // namespace

bool name_exists(const std::string& path)
{
#if defined(_WIN32)
    std::error_code error;
    // Only not_found counts as absent here; a status that fails for another reason still counts as
    // a name that exists.
    return fs::symlink_status(path, error).type() != fs::file_type::not_found;
#else
    struct stat status { };
    return ::lstat(path.c_str(), &status) == 0;
#endif
}

FormPaths form_paths(const std::string& frm_path)
{
    FormPaths paths(frm_path);
    if (name_exists(paths.frx))
        return paths;
    // Taken before frx_name changes, because prefix_of cuts frx by the length of frx_name.
    std::string prefix = prefix_of(paths);
    auto found = matches(paths.folder, paths.frx_name);
    if (found.size() == 1) {
        paths.frx_name = found.front();
    } else if (found.empty() && upper_case_extension(frm_path)) {
        // The last four bytes give way to the upper-case extension, so the name must have at least
        // four.
        paths.frx_name = paths.frx_name.substr(0, paths.frx_name.size() - 4) + ".FRX";
    } else {
        // Several matches, or none for a form whose extension is not upper case, leave the derived
        // name without an error.
        return paths;
    }
    paths.frx = prefix + paths.frx_name;
    return paths;
}

Result<std::string> side_file_path(const FormPaths& paths, std::string_view name)
{
    const std::string prefix = prefix_of(paths);
    std::string exact = prefix + std::string(name);
    // An exact spelling wins before the folder is listed, so other-case twins matter only without
    // it.
    if (name_exists(exact))
        return exact;
    auto found = matches(paths.folder, name);
    if (found.empty())
        return exact; // reading it says it is missing
    // The count covers all matches, but the message names just the first two.
    if (found.size() > 1)
        return Status::failure(ERR_LOAD, "cannot read " + exact + ": the folder holds " + std::to_string(found.size()) + " files of that name in other cases (" + found[0] + ", " + found[1] + "), so which one is meant is not known");
    return prefix + found.front();
}

} // namespace host
