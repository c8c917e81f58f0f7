# The pass phrase and the 32-byte key base of enciphered save files. A reader and a writer must
# share them, so they are fixed per build; change them only together with a save migration.
# The values are never printed.
set(MAKEOVER_SAVE_PASS_PHRASE "k4m9tq2wx7hd3p" CACHE STRING "Pass phrase of enciphered save files")
set(MAKEOVER_SAVE_KEY_BASE "41248dddccdf33a4ea3b6d3024a3ce65b167993c4cfe2ff4b272e086c337124c"
    CACHE STRING "Key base of enciphered save files: 32 bytes as 64 hexadecimal digits")
mark_as_advanced(MAKEOVER_SAVE_PASS_PHRASE MAKEOVER_SAVE_KEY_BASE)

if(NOT MAKEOVER_SAVE_KEY_BASE MATCHES "^[0-9a-fA-F]+$")
  message(FATAL_ERROR "MAKEOVER_SAVE_KEY_BASE must be 64 hexadecimal digits")
endif()
string(LENGTH "${MAKEOVER_SAVE_KEY_BASE}" MAKEOVER_KEY_BASE_LENGTH)
if(NOT MAKEOVER_KEY_BASE_LENGTH EQUAL 64)
  message(FATAL_ERROR "MAKEOVER_SAVE_KEY_BASE must be 64 hexadecimal digits")
endif()
if(MAKEOVER_SAVE_PASS_PHRASE STREQUAL "" OR MAKEOVER_SAVE_PASS_PHRASE MATCHES "[\"\\\\]")
  message(FATAL_ERROR "MAKEOVER_SAVE_PASS_PHRASE must be non-empty and hold no quote or backslash")
endif()
string(REGEX REPLACE "([0-9a-fA-F][0-9a-fA-F])" "0x\\1, " MAKEOVER_SAVE_KEY_BASE_BYTES "${MAKEOVER_SAVE_KEY_BASE}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/SaveSecrets.h.in ${PROJECT_BINARY_DIR}/generated/SaveSecrets.h @ONLY)
