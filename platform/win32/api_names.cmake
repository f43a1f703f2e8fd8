# Included with HEADERS and OUTPUT set. Writes OUTPUT: an #undef for every name the windowing API headers (HEADERS) declare, so
# that a source can include <windows.h> first and the API headers after it. The system
# headers define most of those names (WM_COMMAND, LB_ERR, CreateWindow, ...) as macros.
set(names "")
foreach(header IN LISTS HEADERS)
  file(READ ${header} text)
  string(REGEX REPLACE "//[^\n]*" "" text "${text}")
  string(REGEX MATCHALL "[A-Za-z_][A-Za-z0-9_]*" words "${text}")
  foreach(word IN LISTS words)
    # Keywords and standard names are lower case; the API's names have a capital letter,
    # except for functions such as lstrcmp and wsprintf, found below by their "(".
    if(word MATCHES "[A-Z]" AND NOT word MATCHES "^WIN16_")
      list(APPEND names ${word})
    endif()
  endforeach()
  string(REGEX MATCHALL "[a-z_][a-z0-9_]*[ ]*[(]" calls "${text}")
  foreach(call IN LISTS calls)
    string(REGEX REPLACE "[ (]" "" word "${call}")
    if(NOT word MATCHES "^(if|for|while|switch|return|sizeof|alignof|decltype|noexcept|operator|defined)$")
      list(APPEND names ${word})
    endif()
  endforeach()
endforeach()
list(REMOVE_DUPLICATES names)
list(SORT names)
set(body "// Generated from the windowing API headers; do not edit.\n#pragma once\n")
foreach(name IN LISTS names)
  string(APPEND body "#ifdef ${name}\n#undef ${name}\n#endif\n")
endforeach()
# Rewritten only when it changes, so that an unrelated header edit rebuilds nothing.
file(WRITE ${OUTPUT}.tmp "${body}")
file(COPY_FILE ${OUTPUT}.tmp ${OUTPUT} ONLY_IF_DIFFERENT)
file(REMOVE ${OUTPUT}.tmp)
