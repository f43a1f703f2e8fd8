// Where in the control module an allocation is asked for.
//
// A site is a call instruction of the module that reaches an allocation: its return address,
// as an offset into the module's file. The census lists every call the module makes to a
// function that creates a heap block, window, menu, GDI object, device context, dialog,
// message box or host string (read from the module's own machine code with objdump); the
// caller of a failing allocation is found on the stack at the moment the fault strikes.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <string>

namespace reliability {

using SiteOffset = std::uintptr_t;

struct Site {
    SiteOffset offset = 0; // the call's return address in the module
    std::string callee; // the allocating function, as objdump names it
    std::string caller; // the module function that makes the call
};

// Every allocation call in the module's code, by return address. Empty with `error` set
// when the census cannot be taken.
std::map<SiteOffset, Site> allocation_census(const std::string& module_path, std::string* error);

// The innermost frame of the current stack that lies in the module: the module's call that
// led to the allocation being made now; 0 when no frame lies in it.
SiteOffset innermost_module_site(const std::string& module_path);

// "menu/menu_list.cpp:52" for a site, read from the module's debug information.
std::string source_of(const std::string& module_path, SiteOffset offset);

} // namespace reliability
