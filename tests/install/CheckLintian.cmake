# Debian's own package checker on the .deb: any error or warning fails.
# Pedantic and informational tags are printed but pass (see the README).
include("${CMAKE_CURRENT_LIST_DIR}/InstallCheckSupport.cmake")

require_tool(lintian lintian lintian)
require_tool(dpkg_shlibdeps dpkg-shlibdeps dpkg-dev)
require_tool(file_tool file file)
build_package("${SCRATCH}" deb)
execute_process(COMMAND "${lintian}" --fail-on error,warning --display-info --pedantic
                        --no-tag-display-limit "${deb}"
                RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err)
message(STATUS "lintian:\n${out}")
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "lintian failed (${rc}):\n${out}${err}")
endif()
