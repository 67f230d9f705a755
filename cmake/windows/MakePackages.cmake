# Makes the Windows packages from the build: the program's folder (installed,
# stripped, signed when a certificate is given), the portable zip and the
# per-user MSI (wixl).
#   cmake -D BINARY_DIR=... -D SOURCE_DIR=... -D PROJECT_VERSION=... -D OUTPUT=...
#         -D STRIP=... -P MakePackages.cmake
# Signing: see Sign.cmake.
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
include("${CMAKE_CURRENT_LIST_DIR}/PackageFacts.cmake")

set(stage "${BINARY_DIR}/stage")
set(folder "${stage}/${VORNISK_WINDOWS_FOLDER}")
file(REMOVE_RECURSE "${stage}")
execute_process(COMMAND "${CMAKE_COMMAND}" --install "${BINARY_DIR}" --prefix "${folder}"
                OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)

# The installed folder holds what the facts list, and nothing else.
file(GLOB_RECURSE present RELATIVE "${folder}" "${folder}/*")
list(SORT present)
set(expected ${VORNISK_WINDOWS_FILES})
list(SORT expected)
if(NOT present STREQUAL expected)
  message(FATAL_ERROR "The program's folder holds\n  ${present}\nbut the package facts say\n  ${expected}")
endif()

file(GLOB_RECURSE binaries "${folder}/*.exe" "${folder}/*.dll")
foreach(binary IN LISTS binaries)
  execute_process(COMMAND "${STRIP}" --strip-unneeded "${binary}" COMMAND_ERROR_IS_FATAL ANY)
endforeach()

function(sign file)
  execute_process(COMMAND "${CMAKE_COMMAND}" -D "FILES=${file}" -D "NAME=${VORNISK_WINDOWS_PRODUCT}"
                          -P "${CMAKE_CURRENT_FUNCTION_LIST_DIR}/Sign.cmake"
                  COMMAND_ERROR_IS_FATAL ANY)
endfunction()
sign("${folder}/${VORNISK_WINDOWS_EXE}")

file(MAKE_DIRECTORY "${OUTPUT}")
set(zip "${OUTPUT}/${VORNISK_WINDOWS_ZIP}")
file(REMOVE "${zip}")
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar cf "${zip}" --format=zip "${VORNISK_WINDOWS_FOLDER}"
                WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)
message(STATUS "Wrote ${zip}")

# The installer's description: one component per file, each file its key.
set(components "")
set(refs "")
set(folders "")
set(n 0)
set(subfolders)
foreach(file IN LISTS VORNISK_WINDOWS_FILES)
  get_filename_component(dir "${file}" DIRECTORY)
  list(APPEND subfolders "${dir}")
endforeach()
list(REMOVE_DUPLICATES subfolders)
# wixl takes the files' paths relative to where it runs: the stage.
foreach(dir IN LISTS subfolders)
  set(entries "")
  set(remove "          <RemoveFolder Id=\"remove_${n}\" On=\"uninstall\"/>\n")
  foreach(file IN LISTS VORNISK_WINDOWS_FILES)
    get_filename_component(file_dir "${file}" DIRECTORY)
    if(NOT file_dir STREQUAL dir)
      continue()
    endif()
    math(EXPR n "${n} + 1")
    string(UUID guid NAMESPACE "${VORNISK_WINDOWS_UPGRADE_CODE}" NAME "${file}" TYPE SHA1 UPPER)
    string(APPEND entries
           "        <Component Id=\"c${n}\" Guid=\"${guid}\" Win64=\"yes\">\n"
           "          <File Id=\"f${n}\" Source=\"${VORNISK_WINDOWS_FOLDER}/${file}\" KeyPath=\"yes\"/>\n"
           "${remove}"
           "        </Component>\n")
    # The folder goes once, with its first file.
    set(remove "")
    string(APPEND refs "      <ComponentRef Id=\"c${n}\"/>\n")
  endforeach()
  if(dir STREQUAL "")
    set(top_entries "${entries}")
  else()
    string(MAKE_C_IDENTIFIER "dir_${dir}" id)
    string(APPEND folders "        <Directory Id=\"${id}\" Name=\"${dir}\">\n${entries}        </Directory>\n")
  endif()
endforeach()
set(VORNISK_WINDOWS_COMPONENTS "${top_entries}${folders}")
set(VORNISK_WINDOWS_COMPONENT_REFS "${refs}")
file(COPY_FILE "${VORNISK_WINDOWS_ICON}" "${stage}/vornisk.ico")
string(UUID VORNISK_WINDOWS_MENU_GUID NAMESPACE "${VORNISK_WINDOWS_UPGRADE_CODE}" NAME "menu" TYPE SHA1 UPPER)
set(wxs "${BINARY_DIR}/windows/Vornisk.wxs")
configure_file("${CMAKE_CURRENT_LIST_DIR}/Vornisk.wxs.in" "${wxs}" @ONLY)

set(msi "${OUTPUT}/${VORNISK_WINDOWS_MSI}")
file(REMOVE "${msi}")
execute_process(COMMAND wixl --arch x64 -o "${msi}" "${wxs}"
                WORKING_DIRECTORY "${stage}" COMMAND_ERROR_IS_FATAL ANY)
sign("${msi}")
message(STATUS "Wrote ${msi}")
