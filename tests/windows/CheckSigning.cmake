# Signing as a packager does it, with a throw-away self-signed certificate:
# the signed program and installer verify against that certificate, an
# unsigned copy does not verify, and a signed one that is changed afterwards
# no longer does.
#   cmake -D SOURCE_DIR=... -D EXE=... -D MSI=... -D WORK=... -P CheckSigning.cmake
cmake_minimum_required(VERSION 3.25)
file(REMOVE_RECURSE "${WORK}")
file(MAKE_DIRECTORY "${WORK}")
execute_process(COMMAND openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Vornisk test"
                        -keyout "${WORK}/key.pem" -out "${WORK}/cert.pem"
                OUTPUT_QUIET ERROR_QUIET COMMAND_ERROR_IS_FATAL ANY)
set(ENV{VORNISK_SIGN_CERT} "${WORK}/cert.pem")
set(ENV{VORNISK_SIGN_KEY} "${WORK}/key.pem")
set(failures "")
foreach(original IN ITEMS "${EXE}" "${MSI}")
  get_filename_component(name "${original}" NAME)
  set(copy "${WORK}/${name}")
  file(COPY_FILE "${original}" "${copy}")
  execute_process(COMMAND osslsigncode verify -CAfile "${WORK}/cert.pem" -in "${copy}"
                  RESULT_VARIABLE unsigned OUTPUT_QUIET ERROR_QUIET)
  if(unsigned EQUAL 0)
    string(APPEND failures "${name} verifies before it is signed\n")
  endif()
  execute_process(COMMAND "${CMAKE_COMMAND}" -D "FILES=${copy}"
                          -P "${SOURCE_DIR}/cmake/windows/Sign.cmake"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  execute_process(COMMAND osslsigncode verify -CAfile "${WORK}/cert.pem" -in "${copy}"
                  RESULT_VARIABLE verified OUTPUT_VARIABLE said ERROR_VARIABLE said)
  if(NOT verified EQUAL 0)
    string(APPEND failures "${name} does not verify once signed:\n${said}\n")
  endif()
  if(name MATCHES "\\.exe$")
    # One byte of the program changed after signing breaks the signature.
    execute_process(COMMAND sh -c "printf 'X' | dd of=\"$1\" bs=1 seek=1024 conv=notrunc 2>/dev/null" sh "${copy}"
                    COMMAND_ERROR_IS_FATAL ANY)
    execute_process(COMMAND osslsigncode verify -CAfile "${WORK}/cert.pem" -in "${copy}"
                    RESULT_VARIABLE tampered OUTPUT_QUIET ERROR_QUIET)
    if(tampered EQUAL 0)
      string(APPEND failures "${name} still verifies after it was changed\n")
    endif()
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
message(STATUS "signed and verified: ${EXE}, ${MSI}")
