# Every folder below DIR that has a CMakeLists.txt joins the build, so a new
# test, tool or benchmark needs no edit of a shared list.
function(vornisk_add_subdirs dir)
  file(GLOB children LIST_DIRECTORIES true "${CMAKE_CURRENT_SOURCE_DIR}/${dir}/*")
  list(SORT children)
  foreach(child IN LISTS children)
    if(IS_DIRECTORY "${child}" AND EXISTS "${child}/CMakeLists.txt")
      add_subdirectory("${child}")
    endif()
  endforeach()
endfunction()

# The offscreen platform with a screen large enough for both windows at up to
# twice the scale (its own screen, 800 x 600, would make them scroll).
set(VORNISK_OFFSCREEN "offscreen:configfile=${PROJECT_SOURCE_DIR}/tests/common/large_screen.json")

# Called first in a folder whose tests need what only Linux has (an X or
# Wayland session, AT-SPI, the Debian packaging tools): in a Windows build the
# folder adds nothing, and says why.
macro(vornisk_linux_only why)
  if(WIN32)
    message(STATUS "${CMAKE_CURRENT_SOURCE_DIR}: Linux only (${why})")
    return()
  endif()
endmacro()

# vornisk_add_test(NAME SOURCES a.cpp ... LIBS lib ... LABEL core|gui [TIMEOUT s]
#                  [LINUX_ONLY why])
# GUI tests get the offscreen platform; every test pins the C locale of the
# process environment so that nothing depends on the machine's settings.
# Every test runs as a Windows program too (under Wine, through CMake's
# cross-compiling emulator), except those that say why they cannot.
function(vornisk_add_test name)
  cmake_parse_arguments(T "" "LABEL;TIMEOUT;LINUX_ONLY" "SOURCES;LIBS" ${ARGN})
  if(T_LINUX_ONLY AND WIN32)
    message(STATUS "${name}: Linux only (${T_LINUX_ONLY})")
    return()
  endif()
  qt_add_executable(${name} ${T_SOURCES})
  set_target_properties(${name} PROPERTIES WIN32_EXECUTABLE OFF MACOSX_BUNDLE OFF)
  target_link_libraries(${name} PRIVATE Qt6::Test ${T_LIBS})
  target_include_directories(${name} PRIVATE "${PROJECT_SOURCE_DIR}/src" "${PROJECT_SOURCE_DIR}/tests/common")
  target_compile_definitions(${name} PRIVATE
    VORNISK_SOURCE_DIR="${PROJECT_SOURCE_DIR}"
    VORNISK_BINARY_DIR="${CMAKE_CURRENT_BINARY_DIR}")
  add_test(NAME ${name} COMMAND ${name})
  if(NOT T_LABEL)
    set(T_LABEL core)
  endif()
  if(NOT T_TIMEOUT)
    set(T_TIMEOUT 300)
  endif()
  set(env "LC_ALL=C.UTF-8" ${VORNISK_WINE_ENVIRONMENT})
  if(T_LABEL STREQUAL "gui")
    list(APPEND env "QT_QPA_PLATFORM=${VORNISK_OFFSCREEN}")
  endif()
  set_tests_properties(${name} PROPERTIES LABELS "${T_LABEL}" TIMEOUT ${T_TIMEOUT} ENVIRONMENT "${env}")
endfunction()
