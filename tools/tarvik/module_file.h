// What a control module's file says about itself, read from the file without loading it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tarvik_tool {

// The description a native module carries as its ELF note (owner "Tarvik", type 1). Nothing
// when the file is an ELF file without that note; nothing with `error` set when the file
// cannot be read or is no well-formed 64-bit ELF file.
std::optional<std::string> module_description(std::string_view bytes, std::string* error);
std::optional<std::string> module_file_description(const std::string& path, std::string* error);

} // namespace tarvik_tool
