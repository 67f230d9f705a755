# Build the Debian package with CPack and check what a user would get from
# `dpkg -i`: the control fields, run-time dependencies found by
# dpkg-shlibdeps, and the files under /usr.
include("${CMAKE_CURRENT_LIST_DIR}/InstallCheckSupport.cmake")

require_tool(dpkg_deb dpkg-deb dpkg)
require_tool(dpkg_shlibdeps dpkg-shlibdeps dpkg-dev)
if(NOT EXISTS "${VORNISK_PROGRAM}")
  message(FATAL_ERROR "${VORNISK_PROGRAM} is not built: build the target 'vornisk' first.")
endif()
get_filename_component(cmake_bin "${CMAKE_COMMAND}" DIRECTORY)
find_program(cpack cpack HINTS "${cmake_bin}" NO_DEFAULT_PATH NO_CACHE)
if(NOT cpack)
  message(FATAL_ERROR "cpack not found beside ${CMAKE_COMMAND}")
endif()

set(app_id org.vornisk.Vornisk)
file(REMOVE_RECURSE "${SCRATCH}")
run_checked("cpack -G DEB" "${cpack}" -G DEB -C "${VORNISK_CONFIG}"
            --config "${VORNISK_BUILD_DIR}/CPackConfig.cmake" -B "${SCRATCH}")
file(GLOB debs "${SCRATCH}/*.deb")
list(LENGTH debs count)
if(NOT count EQUAL 1)
  message(FATAL_ERROR "expected one .deb in ${SCRATCH}, found: ${debs}")
endif()

run_checked("dpkg-deb -f" "${dpkg_deb}" -f "${debs}" Package Version Section Maintainer Depends Description)
set(fields "${run_output}")
foreach(expected
    "Package: vornisk\n"
    "Version: ${VORNISK_VERSION}\n"
    "Section: science\n")
  string(FIND "${fields}" "${expected}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "control fields lack '${expected}':\n${fields}")
  endif()
endforeach()
if(NOT fields MATCHES "\nMaintainer: [^\n]+ <[^\n]+@[^\n]+>\n")
  message(FATAL_ERROR "no Maintainer with an address:\n${fields}")
endif()
# Read off the program by dpkg-shlibdeps, so they follow the system's Qt.
foreach(library libqt6widgets6 libqt6gui6 libqt6core6 libc6)
  if(NOT fields MATCHES "\nDepends: [^\n]*${library}")
    message(FATAL_ERROR "Depends lacks ${library}:\n${fields}")
  endif()
endforeach()
if(NOT fields MATCHES "\nDescription: [^\n]+\n [^\n]+")
  message(FATAL_ERROR "Description has no long text:\n${fields}")
endif()

run_checked("dpkg-deb -c" "${dpkg_deb}" -c "${debs}")
set(listing "${run_output}")
foreach(path
    ./usr/bin/vornisk
    ./usr/share/applications/${app_id}.desktop
    ./usr/share/metainfo/${app_id}.metainfo.xml
    ./usr/share/icons/hicolor/48x48/apps/${app_id}.png
    ./usr/share/icons/hicolor/scalable/apps/${app_id}.svg)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()
if(listing MATCHES " \\./usr/local/" OR listing MATCHES " \\./(home|tmp|work)/")
  message(FATAL_ERROR "the package installs outside /usr:\n${listing}")
endif()
if(NOT listing MATCHES "-rwxr-xr-x [^\n]* \\./usr/bin/vornisk\n")
  message(FATAL_ERROR "/usr/bin/vornisk is not an executable file:\n${listing}")
endif()
message(STATUS "package checked: ${debs}")
