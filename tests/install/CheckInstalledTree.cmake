# `cmake --install` into a scratch prefix, then check the tree as a desktop
# session would use it: the menu entry, the metadata, the icons, and the
# program started the way the menu starts it.
include("${CMAKE_CURRENT_LIST_DIR}/InstallCheckSupport.cmake")

require_tool(desktop_validate desktop-file-validate desktop-file-utils)
require_tool(appstreamcli appstreamcli appstream)
if(NOT EXISTS "${VORNISK_PROGRAM}")
  message(FATAL_ERROR "${VORNISK_PROGRAM} is not built: build the target 'vornisk' first.")
endif()

set(app_id org.vornisk.Vornisk)
set(prefix "${SCRATCH}/prefix")
file(REMOVE_RECURSE "${SCRATCH}")
run_checked("cmake --install" "${CMAKE_COMMAND}" --install "${VORNISK_BUILD_DIR}"
            --config "${VORNISK_CONFIG}" --prefix "${prefix}")

# Exactly these files: anything else is an install rule nobody meant to ship.
set(expected
  bin/vornisk
  share/applications/${app_id}.desktop
  share/doc/vornisk/changelog.gz
  share/doc/vornisk/copyright
  share/icons/hicolor/48x48/apps/${app_id}.png
  share/icons/hicolor/scalable/apps/${app_id}.svg
  share/man/man1/vornisk.1.gz
  share/man/uk/man1/vornisk.1.gz
  share/metainfo/${app_id}.metainfo.xml)
file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${prefix}" "${prefix}/*")
list(SORT installed)
if(NOT installed STREQUAL expected)
  string(REPLACE ";" "\n  " got "${installed}")
  string(REPLACE ";" "\n  " want "${expected}")
  message(FATAL_ERROR "installed files differ.\nGot:\n  ${got}\nExpected:\n  ${want}")
endif()

set(desktop "${prefix}/share/applications/${app_id}.desktop")
set(metainfo "${prefix}/share/metainfo/${app_id}.metainfo.xml")

# desktop-file-validate exits 0 on warnings and hints, yet a hint such as "no
# main category" leaves the entry in a catch-all menu: a clean entry prints nothing.
run_checked("desktop-file-validate" "${desktop_validate}" "${desktop}")
if(NOT run_output STREQUAL "")
  message(FATAL_ERROR "desktop-file-validate:\n${run_output}")
endif()
# --no-net: the screenshot host is a placeholder (see the metainfo file).
run_checked("appstreamcli validate" "${appstreamcli}" validate --no-net "${metainfo}")
# The tree check also looks up the launchable desktop file under the prefix.
run_checked("appstreamcli validate-tree" "${appstreamcli}" validate-tree --no-net "${prefix}")

# Every text the user sees is Ukrainian, the menu entry included.
desktop_value("${desktop}" "Name\\[uk\\]" name_uk)
foreach(key GenericName Comment)
  desktop_value("${desktop}" "${key}\\[uk\\]" text_uk)
  # Byte-wise regex: common Cyrillic letters as whole UTF-8 sequences.
  if(NOT text_uk MATCHES "(а|е|и|і|о|н|т|р)")
    message(FATAL_ERROR "${key}[uk] is not Ukrainian: ${text_uk}")
  endif()
endforeach()
desktop_value("${desktop}" "Categories" categories)
if(NOT categories MATCHES "(^|;)Engineering;")
  message(FATAL_ERROR "the menu entry is not in Engineering: ${categories}")
endif()

# The pieces must name each other: entry -> icon and program, metadata -> entry.
desktop_value("${desktop}" "Icon" icon)
if(NOT icon STREQUAL app_id)
  message(FATAL_ERROR "Icon=${icon}, but the icons are installed as ${app_id}")
endif()
file(READ "${metainfo}" meta)
foreach(needle
    "<id>${app_id}</id>"
    "<launchable type=\"desktop-id\">${app_id}.desktop</launchable>"
    "<binary>vornisk</binary>"
    "<release version=\"${VORNISK_VERSION}\"")
  string(FIND "${meta}" "${needle}" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "${metainfo} lacks ${needle}")
  endif()
endforeach()

png_size("${prefix}/share/icons/hicolor/48x48/apps/${app_id}.png" w h)
if(NOT w EQUAL 48 OR NOT h EQUAL 48)
  message(FATAL_ERROR "the 48x48 icon is ${w}x${h}")
endif()
file(READ "${prefix}/share/icons/hicolor/scalable/apps/${app_id}.svg" svg)
if(NOT svg MATCHES "<svg[^>]*viewBox=\"0 0 ([0-9.]+) ([0-9.]+)\"" OR NOT CMAKE_MATCH_1 STREQUAL CMAKE_MATCH_2)
  message(FATAL_ERROR "the scalable icon is not an SVG with a square viewBox")
endif()

# Start the installed program the way the menu does, without a display. It
# must draw its main window and still be running then; an exit before is a
# crash or a start-up failure. Qt's own account of its painting says when the
# window is drawn.
desktop_value("${desktop}" "Exec" exec)
string(REGEX REPLACE " .*" "" exec_program "${exec}")
if(NOT EXISTS "${prefix}/bin/${exec_program}")
  message(FATAL_ERROR "Exec=${exec} names no installed program in ${prefix}/bin")
endif()
set(ENV{QT_QPA_PLATFORM} offscreen)
set(ENV{QT_LOGGING_RULES} "qt.widgets.painting=true")
set(started_log "${SCRATCH}/started.log")
execute_process(
  COMMAND sh -c [=[
"$1" >"$2" 2>&1 &
pid=$!
deadline=$(($(date +%s) + 60))
until grep -q 'qt.widgets.painting: Drawing .* of TForm_Main(' "$2"; do
    if ! kill -0 "$pid" 2>/dev/null; then
        wait "$pid"
        echo "it ended by itself with $?"
        exit 1
    fi
    if [ "$(date +%s)" -gt "$deadline" ]; then
        kill "$pid"
        echo "it drew nothing in 60 s"
        exit 1
    fi
    sleep 0.05
done
kill "$pid"
]=] sh "${prefix}/bin/${exec_program}" "${started_log}"
  RESULT_VARIABLE rc OUTPUT_VARIABLE why)
if(NOT rc EQUAL 0)
  file(STRINGS "${started_log}" said)
  list(FILTER said EXCLUDE REGEX "^qt\\.widgets\\.painting: ")
  list(JOIN said "\n" said)
  message(FATAL_ERROR "the installed program did not stay up to draw its main window: ${why}${said}")
endif()
message(STATUS "installed tree checked: ${prefix}")
