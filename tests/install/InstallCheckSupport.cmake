# Helpers shared by the install checks (run with `cmake -P`).

# Finds a tool or stops with the Debian package that brings it.
function(require_tool var name package)
  find_program(${var} ${name} NO_CACHE)
  if(NOT ${var})
    message(FATAL_ERROR "'${name}' not found: install the Debian package '${package}' "
                        "(scripts/ensure-deps).")
  endif()
  set(${var} "${${var}}" PARENT_SCOPE)
endfunction()

# Runs a command and stops, showing its output, unless it exits with 0.
function(run_checked what)
  execute_process(COMMAND ${ARGN} RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
  if(NOT rc EQUAL 0)
    message(FATAL_ERROR "${what} failed (${rc}):\n${out}${err}")
  endif()
  set(run_output "${out}${err}" PARENT_SCOPE)
endfunction()

function(require_file path)
  if(NOT EXISTS "${path}" OR IS_DIRECTORY "${path}")
    message(FATAL_ERROR "missing file: ${path}")
  endif()
endfunction()

# Width and height of a PNG, from its IHDR chunk.
function(png_size path out_w out_h)
  file(READ "${path}" signature LIMIT 8 HEX)
  if(NOT signature STREQUAL "89504e470d0a1a0a")
    message(FATAL_ERROR "not a PNG file: ${path}")
  endif()
  file(READ "${path}" w OFFSET 16 LIMIT 4 HEX)
  file(READ "${path}" h OFFSET 20 LIMIT 4 HEX)
  math(EXPR w "0x${w}")
  math(EXPR h "0x${h}")
  set(${out_w} ${w} PARENT_SCOPE)
  set(${out_h} ${h} PARENT_SCOPE)
endfunction()

# Value of KEY in a desktop file (its only group is [Desktop Entry]).
function(desktop_value file key out)
  file(READ "${file}" text)
  string(REGEX MATCHALL "\n${key}=" hits "\n${text}")
  list(LENGTH hits count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "${file}: expected one '${key}=' line, found ${count}")
  endif()
  string(REGEX MATCH "\n${key}=([^\n]*)" line "\n${text}")
  set(${out} "${CMAKE_MATCH_1}" PARENT_SCOPE)
endfunction()

# Builds the Debian package of the build tree into SCRATCH with CPack, under
# umask 000 so that nothing in the package may take its modes from the
# builder's umask. Sets OUT to the one .deb.
function(build_package scratch out)
  get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
  find_program(cpack cpack HINTS "${cmake_bin}" NO_DEFAULT_PATH NO_CACHE)
  if(NOT cpack)
    message(FATAL_ERROR "cpack not found beside ${CMAKE_COMMAND}")
  endif()
  if(NOT EXISTS "${VORNISK_PROGRAM}")
    message(FATAL_ERROR "${VORNISK_PROGRAM} is not built: build the target 'vornisk' first.")
  endif()
  file(REMOVE_RECURSE "${scratch}")
  run_checked("cpack -G DEB" sh -c "umask 000 && exec \"$0\" \"$@\"" "${cpack}"
              -G DEB -C "${VORNISK_CONFIG}" --config "${VORNISK_BUILD_DIR}/CPackConfig.cmake"
              -B "${scratch}")
  file(GLOB debs "${scratch}/*.deb")
  list(LENGTH debs count)
  if(NOT count EQUAL 1)
    message(FATAL_ERROR "expected one .deb in ${scratch}, found: ${debs}")
  endif()
  set(${out} "${debs}" PARENT_SCOPE)
endfunction()
