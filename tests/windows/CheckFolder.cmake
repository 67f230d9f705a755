# The program's folder and the zip as Windows gets them: exactly the files the
# package facts list; every DLL a binary imports is in the folder or part of
# Windows; every binary randomises its address with high entropy and keeps
# data from running (DllCharacteristics); the program is a GUI program.
#   cmake -D SOURCE_DIR=... -D PROJECT_VERSION=... -D STAGE=... -D ZIP=... -D OBJDUMP=...
#         -P CheckFolder.cmake
cmake_minimum_required(VERSION 3.25)
set(PROJECT_SOURCE_DIR "${SOURCE_DIR}")
include("${SOURCE_DIR}/cmake/windows/PackageFacts.cmake")
set(folder "${STAGE}/${VORNISK_WINDOWS_FOLDER}")
set(failures "")

# The zip holds the folder, file for file.
execute_process(COMMAND "${CMAKE_COMMAND}" -E tar tf "${ZIP}" OUTPUT_VARIABLE listing
                COMMAND_ERROR_IS_FATAL ANY)
string(REPLACE "\n" ";" listing "${listing}")
set(zipped)
foreach(entry IN LISTS listing)
  if(entry MATCHES "^${VORNISK_WINDOWS_FOLDER}/(.*[^/])$")
    list(APPEND zipped "${CMAKE_MATCH_1}")
  endif()
endforeach()
set(expected ${VORNISK_WINDOWS_FILES})
list(SORT expected)
list(SORT zipped)
if(NOT zipped STREQUAL expected)
  string(APPEND failures "the zip holds ${zipped}\n  instead of ${expected}\n")
endif()

string(TOLOWER "${VORNISK_WINDOWS_SYSTEM_DLLS}" system)
file(GLOB beside RELATIVE "${folder}" "${folder}/*.dll")
string(TOLOWER "${beside}" beside)
file(GLOB_RECURSE binaries "${folder}/*.exe" "${folder}/*.dll")
foreach(binary IN LISTS binaries)
  file(RELATIVE_PATH name "${folder}" "${binary}")
  execute_process(COMMAND "${OBJDUMP}" -p "${binary}" OUTPUT_VARIABLE dump COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX MATCHALL "DLL Name: [^\n]+" imports "${dump}")
  foreach(import IN LISTS imports)
    string(REGEX REPLACE "^DLL Name: " "" dll "${import}")
    string(TOLOWER "${dll}" dll)
    if(NOT dll IN_LIST system AND NOT dll IN_LIST beside)
      string(APPEND failures "${name} imports ${dll}: neither in the folder nor part of Windows\n")
    endif()
  endforeach()
  # 0x20 high-entropy addresses, 0x40 relocatable (ASLR), 0x100 no execution of data (DEP).
  if(NOT dump MATCHES "DllCharacteristics[ \t]+([0-9a-fA-F]+)")
    string(APPEND failures "${name}: no DllCharacteristics\n")
  else()
    math(EXPR flags "0x${CMAKE_MATCH_1} & 0x160" OUTPUT_FORMAT DECIMAL)
    if(NOT flags EQUAL 352)
      string(APPEND failures "${name}: DllCharacteristics 0x${CMAKE_MATCH_1} lacks ASLR, high entropy or DEP\n")
    endif()
  endif()
  if(name STREQUAL VORNISK_WINDOWS_EXE AND NOT dump MATCHES "Subsystem[ \t]+0+2[ \t]")
    string(APPEND failures "${name} is not a GUI program: a console window would open beside it\n")
  endif()
endforeach()

if(failures)
  message(FATAL_ERROR "${failures}")
endif()
list(LENGTH binaries count)
message(STATUS "${count} binaries: every import found, ASLR (high entropy) and DEP in each")
