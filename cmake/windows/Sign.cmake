# Signs the Windows files named in FILES (a list) in place with osslsigncode,
# SHA-256, when the environment names a certificate and its key:
#   VORNISK_SIGN_CERT  the certificate (PEM or DER; a chain may follow it)
#   VORNISK_SIGN_KEY   its private key
#   VORNISK_SIGN_PASS  the key's password, if it has one
# Without them nothing is signed (and Windows' SmartScreen warns).
#   cmake -D "FILES=a.exe;b.msi" [-D NAME=Vornisk] -P Sign.cmake
cmake_minimum_required(VERSION 3.25)
if(NOT DEFINED ENV{VORNISK_SIGN_CERT} OR NOT DEFINED ENV{VORNISK_SIGN_KEY})
  return()
endif()
if(NOT NAME)
  set(NAME Vornisk)
endif()
set(pass)
if(DEFINED ENV{VORNISK_SIGN_PASS})
  set(pass -pass "$ENV{VORNISK_SIGN_PASS}")
endif()
foreach(file IN LISTS FILES)
  file(REMOVE "${file}.signed")
  execute_process(COMMAND osslsigncode sign -certs "$ENV{VORNISK_SIGN_CERT}"
                          -key "$ENV{VORNISK_SIGN_KEY}" ${pass} -h sha256 -n "${NAME}"
                          -in "${file}" -out "${file}.signed"
                  OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
  file(RENAME "${file}.signed" "${file}")
  message(STATUS "Signed ${file}")
endforeach()
