# Builds a program against Tarvik as an outside project does and runs it on the example form.
#   MODE=installed     installs BUILD into SCRATCH/prefix; builds examples/embed and the guide's
#                      find_package project with CMAKE_PREFIX_PATH pointing there
#   MODE=subdirectory  builds the guide's add_subdirectory project, the source tree in its
#                      folder `tarvik`
# The guide's projects are its CMake blocks as written, around examples/embed/main.cpp; none
# of them sets a C++ standard, so the targets must carry the one their headers need. Each
# program must print the Click of the picked entry.
cmake_minimum_required(VERSION 3.21)

function(step)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(NOT result EQUAL 0)
    string(JOIN " " command ${ARGN})
    message(FATAL_ERROR "failed (${result}): ${command}\n${output}")
  endif()
  set(step_output "${output}" PARENT_SCOPE)
endfunction()

# The guide's ```cmake block that holds `marker`, written as PROJECT/CMakeLists.txt.
function(guide_project marker project)
  file(READ ${SOURCE}/docs/USAGE.md guide)
  string(REGEX MATCHALL "```cmake\n[^`]*```" blocks "${guide}")
  foreach(block IN LISTS blocks)
    string(FIND "${block}" "${marker}" at)
    if(at GREATER -1)
      string(REGEX REPLACE "^```cmake\n(.*)```$" "\\1" text "${block}")
      file(MAKE_DIRECTORY ${project})
      file(WRITE ${project}/CMakeLists.txt "${text}")
      file(COPY ${SOURCE}/examples/embed/main.cpp DESTINATION ${project})
      return()
    endif()
  endforeach()
  message(FATAL_ERROR "docs/USAGE.md has no cmake block with ${marker}")
endfunction()

file(REMOVE_RECURSE ${SCRATCH})
set(jobs $ENV{CMAKE_BUILD_PARALLEL_LEVEL})
if(NOT jobs)
  set(jobs 4)
endif()
set(common -DCMAKE_EXPORT_COMPILE_COMMANDS=ON -DCMAKE_CXX_COMPILER=${CXX} -DCMAKE_BUILD_TYPE=${BUILD_TYPE})
if(SANITIZE)
  # A program linking sanitized libraries must be sanitized itself.
  list(APPEND common "-DCMAKE_CXX_FLAGS=-fsanitize=address,undefined" "-DCMAKE_EXE_LINKER_FLAGS=-fsanitize=address,undefined")
endif()

# Configures, builds and runs one outside project; its program is `program`.
function(build_and_run project build program)
  step(${CMAKE_COMMAND} -S ${project} -B ${build} ${common} ${ARGN})
  step(${CMAKE_COMMAND} --build ${build} --parallel ${jobs})
  # Tarvik's warning flags stay with its targets: the outside program is compiled without them.
  file(STRINGS ${build}/compile_commands.json main_command REGEX "\"command\": .* -c ${project}/main.cpp\"")
  if(NOT main_command)
    message(FATAL_ERROR "no compile command for ${project}/main.cpp")
  elseif(main_command MATCHES "-Werror|-Wextra")
    message(FATAL_ERROR "Tarvik's warning flags reached the outside program: ${main_command}")
  endif()
  step(${build}/${program} ${SOURCE}/examples/forms/file_menu.frm "Edit/Paste")
  if(NOT step_output STREQUAL "Tarvik1_Click 10, \"mnuPaste\"\n")
    message(FATAL_ERROR "${project} printed:\n${step_output}")
  endif()
  message(STATUS "${project}: ${step_output}")
endfunction()

if(MODE STREQUAL "installed")
  step(${CMAKE_COMMAND} --install ${BUILD} --prefix ${SCRATCH}/prefix)
  foreach(file include/tarvik/host/program.h include/tarvik/host/api/control_api.h include/tarvik/platform/api/window.h
          bin/tarvik)
    if(NOT EXISTS ${SCRATCH}/prefix/${file})
      message(FATAL_ERROR "the install left out ${file}")
    endif()
  endforeach()
  # The installed command runs from its prefix: it finds its libraries and the module there.
  step(${SCRATCH}/prefix/bin/tarvik info)
  if(NOT step_output MATCHES "class Tarvik from ${SCRATCH}/prefix/")
    message(FATAL_ERROR "the installed tarvik did not load the installed module:\n${step_output}")
  endif()
  build_and_run(${SOURCE}/examples/embed ${SCRATCH}/embed embed -DCMAKE_PREFIX_PATH=${SCRATCH}/prefix)
  guide_project("find_package(Tarvik" ${SCRATCH}/guide)
  build_and_run(${SCRATCH}/guide ${SCRATCH}/guide-build app -DCMAKE_PREFIX_PATH=${SCRATCH}/prefix)
elseif(MODE STREQUAL "subdirectory")
  guide_project("add_subdirectory(tarvik)" ${SCRATCH}/guide)
  file(CREATE_LINK ${SOURCE} ${SCRATCH}/guide/tarvik SYMBOLIC)
  build_and_run(${SCRATCH}/guide ${SCRATCH}/guide-build app)
else()
  message(FATAL_ERROR "MODE must be installed or subdirectory")
endif()
