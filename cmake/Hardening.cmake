# The hardening Debian builds its packages with: position-independent program,
# read-only relocations bound at start, stack protector, checked libc calls;
# and what newer distributions add: stack clash protection and control-flow
# protection (where the compiler supports them for the target).
include(CheckCXXCompilerFlag)
option(VORNISK_HARDENING "Build with Debian's hardening flags" ON)
# Whether the checked libc calls are in (a generator expression), for the package test.
set(VORNISK_FORTIFY 0)
if(VORNISK_HARDENING AND CMAKE_SYSTEM_NAME STREQUAL "Linux")
  add_compile_options(-fstack-protector-strong)
  foreach(flag -fstack-clash-protection -fcf-protection)
    string(MAKE_C_IDENTIFIER "VORNISK_CXX_HAS${flag}" supported)
    check_cxx_compiler_flag(${flag} ${supported})
    if(${supported})
      add_compile_options(${flag})
    endif()
  endforeach()
  # The checked calls need the optimiser, and they hide the calls from the
  # sanitizers' own checks, so only the optimised build types get them, and
  # no sanitizer build.
  if(NOT VORNISK_FUZZ AND NOT CMAKE_CXX_FLAGS MATCHES "-fsanitize")
    set(VORNISK_FORTIFY "$<CONFIG:Release,RelWithDebInfo,MinSizeRel>")
    add_compile_options("$<${VORNISK_FORTIFY}:-U_FORTIFY_SOURCE;-D_FORTIFY_SOURCE=2>")
  endif()
  add_link_options(-Wl,-z,relro -Wl,-z,now
                   "$<$<STREQUAL:$<TARGET_PROPERTY:TYPE>,EXECUTABLE>:-pie>")
elseif(VORNISK_HARDENING AND WIN32 AND CMAKE_CXX_COMPILER_ID STREQUAL "GNU")
  # Windows: address-space randomisation with high entropy and no execution
  # of data (binutils' defaults, said here so that they stay); the stack
  # protector and checked calls from the static libssp, so no libssp DLL.
  add_compile_options(-fstack-protector-strong "$<$<CONFIG:Release,RelWithDebInfo,MinSizeRel>:-D_FORTIFY_SOURCE=2>")
  add_link_options(-Wl,--dynamicbase -Wl,--high-entropy-va -Wl,--nxcompat)
  execute_process(COMMAND "${CMAKE_CXX_COMPILER}" -print-file-name=libssp.a
                  OUTPUT_VARIABLE vornisk_libssp OUTPUT_STRIP_TRAILING_WHITESPACE)
  string(APPEND CMAKE_CXX_STANDARD_LIBRARIES " \"${vornisk_libssp}\"")
endif()

# The installed program finds Qt where the system keeps it; Debian wants no run
# path in a packaged program.
set(CMAKE_SKIP_INSTALL_RPATH ON)

# Installed folders get the usual modes whatever the umask of the person building.
set(CMAKE_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
