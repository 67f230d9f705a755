# Build the Debian package with CPack and check what a user would get from
# `dpkg -i`: the control fields, run-time dependencies found by
# dpkg-shlibdeps, the files under /usr with their modes, and a program built
# the way Debian hardens its own.
include("${CMAKE_CURRENT_LIST_DIR}/InstallCheckSupport.cmake")

require_tool(dpkg_deb dpkg-deb dpkg)
require_tool(dpkg_shlibdeps dpkg-shlibdeps dpkg-dev)
require_tool(file_tool file file)
require_tool(readelf readelf binutils)
require_tool(objdump objdump binutils)
require_tool(hardening_check hardening-check devscripts)

set(app_id org.vornisk.Vornisk)
build_package("${SCRATCH}/package" debs)

run_checked("dpkg-deb -f" "${dpkg_deb}" -f "${debs}"
            Package Version Section Maintainer Depends Recommends Description)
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
# The libraries are read off the program by dpkg-shlibdeps, so they follow the
# system's Qt; the font is ours to name, since the layout is measured with it,
# and so is Qt's Ukrainian catalogue.
foreach(library libqt6widgets6 libqt6gui6 libqt6core6 libc6 fonts-liberation2
        qt6-translations-l10n)
  if(NOT fields MATCHES "\nDepends: ([^\n]*, )?${library}[ ,\n]")
    message(FATAL_ERROR "Depends lacks ${library}:\n${fields}")
  endif()
endforeach()
if(NOT fields MATCHES "\nRecommends: ([^\n]*, )?qt6-wayland[ ,\n]")
  message(FATAL_ERROR "Recommends lacks qt6-wayland:\n${fields}")
endif()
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
    ./usr/share/icons/hicolor/scalable/apps/${app_id}.svg
    ./usr/share/doc/vornisk/copyright
    ./usr/share/doc/vornisk/changelog.gz
    ./usr/share/man/man1/vornisk.1.gz
    ./usr/share/man/uk/man1/vornisk.1.gz)
  string(FIND "${listing}" " ${path}\n" at)
  if(at EQUAL -1)
    message(FATAL_ERROR "the package lacks ${path}:\n${listing}")
  endif()
endforeach()
if(listing MATCHES " \\./usr/local/" OR listing MATCHES " \\./(home|tmp|work)/")
  message(FATAL_ERROR "the package installs outside /usr:\n${listing}")
endif()

# Built under umask 000: folders 0755, files 0644, the program 0755, all root's.
string(REGEX MATCHALL "[^\n]+" entries "${listing}")
foreach(entry IN LISTS entries)
  if(NOT entry MATCHES "^([-dl][rwxsStT-]+) ([^ ]+) .* (\\./[^ ]*)$")
    message(FATAL_ERROR "unexpected line in the package listing: ${entry}")
  endif()
  set(mode "${CMAKE_MATCH_1}")
  set(owner "${CMAKE_MATCH_2}")
  set(path "${CMAKE_MATCH_3}")
  if(path MATCHES "/$")
    set(want drwxr-xr-x)
  elseif(path STREQUAL "./usr/bin/vornisk")
    set(want -rwxr-xr-x)
  else()
    set(want -rw-r--r--)
  endif()
  if(NOT mode STREQUAL want OR NOT owner STREQUAL "root/root")
    message(FATAL_ERROR "${path} is ${mode} ${owner}, expected ${want} root/root")
  endif()
endforeach()

# The program as installed: position-independent, relocations read-only and
# bound at start, stack protector and checked libc calls linked in, stack clash
# and control-flow protection, no symbol table, no run path.
set(unpacked "${SCRATCH}/unpacked")
run_checked("dpkg-deb -x" "${dpkg_deb}" -x "${debs}" "${unpacked}")
set(program "${unpacked}/usr/bin/vornisk")
run_checked("readelf" "${readelf}" -W --file-header --program-headers --dynamic
            --section-headers --dyn-syms "${program}")
set(elf "${run_output}")
set(checks
  "Type: +DYN" "not position-independent"
  "Flags: [^\n]*PIE" "not position-independent"
  "GNU_RELRO" "no read-only relocations (RELRO)"
  "\\(FLAGS\\) +[^\n]*BIND_NOW" "no immediate binding (BIND_NOW)"
  "__stack_chk_fail" "no stack protector")
# Left out of Debug and sanitizer builds, whose package is for looking only.
if(VORNISK_FORTIFY)
  list(APPEND checks "__[a-z]+_chk@" "no checked libc calls (_FORTIFY_SOURCE)")
endif()
while(checks)
  list(POP_FRONT checks pattern problem)
  if(NOT elf MATCHES "${pattern}")
    message(FATAL_ERROR "/usr/bin/vornisk: ${problem}")
  endif()
endwhile()
foreach(unwanted RPATH RUNPATH)
  if(elf MATCHES "\\(${unwanted}\\)")
    message(FATAL_ERROR "/usr/bin/vornisk has a ${unwanted}")
  endif()
endforeach()
foreach(section .symtab .comment)
  string(REPLACE "." "\\." pattern "${section}")
  if(elf MATCHES "] ${pattern} ")
    message(FATAL_ERROR "/usr/bin/vornisk is not stripped: it has ${section}")
  endif()
endforeach()

# Debian's own checker agrees on the five above.
set(hardening_args --nocfprotection)
if(NOT VORNISK_FORTIFY)
  list(APPEND hardening_args --nofortify)
endif()
run_checked("hardening-check" "${hardening_check}" ${hardening_args} "${program}")

# Stack clash and control-flow protection, which hardening-check cannot confirm
# here: it knows the stack probes only as a loop (g++ 12 writes them out page by
# page), and it reads control-flow protection off a note that the linker sets
# only when every object has it, which Debian 12's C start files (crt1.o,
# crti.o) lack. So the code itself is read.
cmake_host_system_information(RESULT machine QUERY OS_PLATFORM)
if(machine MATCHES "^(x86_64|AMD64)$")
  set(disassemble "${objdump}" -d --no-show-raw-insn -M intel "${program}")
  # Every function whose address may escape starts with endbr64; without
  # -fcf-protection only the two of the C runtime are there.
  execute_process(COMMAND ${disassemble} COMMAND grep -c "endbr64$"
                  OUTPUT_VARIABLE marks OUTPUT_STRIP_TRAILING_WHITESPACE)
  if(NOT marks GREATER 100)
    message(FATAL_ERROR "/usr/bin/vornisk: no control-flow protection (-fcf-protection): "
                        "${marks} endbr64")
  endif()
  # A frame of a page or more is reached page by page, each page touched
  # (sub rsp,0x1000 and a write to [rsp]), never skipped over in one step.
  execute_process(COMMAND ${disassemble} COMMAND grep -E -A1 "sub +rsp,0x[0-9a-f]{1,8}$"
                  OUTPUT_VARIABLE allocations)
  if(NOT allocations MATCHES "sub +rsp,0x1000\n[^\n]*\t(or|mov) +QWORD PTR \\[rsp\\],0x0\n")
    message(FATAL_ERROR "/usr/bin/vornisk: no stack probes (-fstack-clash-protection)")
  endif()
  # A sanitizer build links the sanitizers' own runtime, which is not built so.
  set(steps)
  if(NOT VORNISK_SANITIZED)
    string(REGEX MATCHALL "sub +rsp,0x[0-9a-f]+\n" steps "${allocations}")
  endif()
  foreach(step IN LISTS steps)
    string(REGEX REPLACE ".*,(0x[0-9a-f]+)\n" "\\1" bytes "${step}")
    math(EXPR bytes "${bytes}")
    if(bytes GREATER 4096)
      message(FATAL_ERROR "/usr/bin/vornisk: ${bytes} bytes of stack taken in one step, "
                          "past the guard page (-fstack-clash-protection)")
    endif()
  endforeach()
endif()
message(STATUS "package checked: ${debs}")
