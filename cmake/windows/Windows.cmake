# The Windows program: GUI subsystem, resources (icon, manifest, version), the
# folder it runs from (Qt's libraries and plugins, the compiler's run-time,
# Qt's Ukrainian catalogue, qt.conf, the licences) and the target that turns
# that folder into the zip and the MSI.
include("${CMAKE_CURRENT_LIST_DIR}/PackageFacts.cmake")

string(REPLACE "." "," VORNISK_WINDOWS_VERSION_COMMAS "${VORNISK_WINDOWS_VERSION},0")
set(VORNISK_WINDOWS_VERSION4 "${VORNISK_WINDOWS_VERSION}.0")
set(vornisk_manifest "${CMAKE_BINARY_DIR}/windows/vornisk.manifest")
configure_file("${CMAKE_CURRENT_LIST_DIR}/vornisk.manifest.in" "${vornisk_manifest}" @ONLY)
configure_file("${CMAKE_CURRENT_LIST_DIR}/vornisk.rc.in" "${CMAKE_BINARY_DIR}/windows/vornisk.rc" @ONLY)
target_sources(vornisk PRIVATE "${CMAKE_BINARY_DIR}/windows/vornisk.rc")
set_property(SOURCE "${CMAKE_BINARY_DIR}/windows/vornisk.rc" APPEND PROPERTY
             OBJECT_DEPENDS "${vornisk_manifest}" "${VORNISK_WINDOWS_ICON}")
# No console window beside the program; --help and --version borrow the caller's.
set_target_properties(vornisk PROPERTIES WIN32_EXECUTABLE ON)

# Where the compiler keeps the run-time libraries the program needs.
set(runtime_dlls)
foreach(dll IN LISTS VORNISK_WINDOWS_RUNTIME_DLLS)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=${dll}
                  OUTPUT_VARIABLE found OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT IS_ABSOLUTE "${found}")
    find_file(found_${dll} ${dll} PATHS "${CMAKE_FIND_ROOT_PATH}/lib" NO_DEFAULT_PATH REQUIRED)
    set(found "${found_${dll}}")
  endif()
  list(APPEND runtime_dlls "${found}")
  get_filename_component(dir "${found}" DIRECTORY)
  list(APPEND VORNISK_WINDOWS_DLL_PATH "${dir}")
endforeach()
list(PREPEND VORNISK_WINDOWS_DLL_PATH "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}")
list(REMOVE_DUPLICATES VORNISK_WINDOWS_DLL_PATH)

set(qt_dlls)
foreach(dll IN LISTS VORNISK_WINDOWS_QT_DLLS)
  list(APPEND qt_dlls "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_BINS}/${dll}")
endforeach()
install(FILES ${qt_dlls} ${runtime_dlls} DESTINATION .)
foreach(plugin IN LISTS VORNISK_WINDOWS_PLUGINS)
  get_filename_component(folder "${plugin}" DIRECTORY)
  install(FILES "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/${plugin}" DESTINATION "${folder}")
endforeach()
foreach(catalogue IN LISTS VORNISK_WINDOWS_TRANSLATIONS)
  install(FILES "${VORNISK_WINDOWS_TRANSLATIONS_DIR}/${catalogue}" DESTINATION translations)
endforeach()
install(FILES "${CMAKE_CURRENT_LIST_DIR}/qt.conf" DESTINATION .)
install(FILES "${PROJECT_SOURCE_DIR}/LICENSE" DESTINATION . RENAME LICENSE.txt)
install(FILES "${VORNISK_WINDOWS_FONT_LICENCE}" DESTINATION . RENAME LiberationSans-LICENSE.txt)

# build/windows/ of the source tree, unless the build is elsewhere.
set(VORNISK_WINDOWS_OUTPUT "${CMAKE_BINARY_DIR}/packages" CACHE PATH
    "Where the MSI and the zip are written")
add_custom_target(windows_packages
  COMMAND "${CMAKE_COMMAND}"
          -D "BINARY_DIR=${CMAKE_BINARY_DIR}"
          -D "SOURCE_DIR=${PROJECT_SOURCE_DIR}"
          -D "PROJECT_VERSION=${PROJECT_VERSION}"
          -D "OUTPUT=${VORNISK_WINDOWS_OUTPUT}"
          -D "STRIP=${CMAKE_STRIP}"
          -P "${CMAKE_CURRENT_LIST_DIR}/MakePackages.cmake"
  DEPENDS vornisk
  USES_TERMINAL
  VERBATIM)

# Tests run as Windows programs under Wine, in a prefix of this build's own.
set(CMAKE_CROSSCOMPILING_EMULATOR "${CMAKE_CURRENT_LIST_DIR}/wine-run")
string(REPLACE ";" ":" dll_path "${VORNISK_WINDOWS_DLL_PATH}")
set(VORNISK_WINE_ENVIRONMENT
    "WINEPREFIX=${CMAKE_BINARY_DIR}/wine" "VORNISK_WINE_DLL_PATH=${dll_path}"
    # Offscreen Qt on Windows reads fonts from one folder: the same faces as on Linux.
    "QT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu"
    # Debian's tools (poppler-utils) are Linux programs: tests that need one skip.
    "VORNISK_NO_LINUX_TOOLS=1")
