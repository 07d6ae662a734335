# Runs the program on one case and compares what it writes with what the case expects.
#
#   cmake -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=... [-DEMULATOR=...] -P run_case.cmake
#
# A case folder holds, each optional but the first:
#   expected.txt   everything written to standard output (empty for none)
#   runlog.txt     copied into the fresh working directory the program starts in
#   files/         its contents copied there too (run logs in folders of their own)
#   keys           standard input (empty when missing)
#   args           the program's arguments, one a line, byte for byte (control characters
#                  and bytes past ASCII too); an argument with a '[' that no ']' closes must
#                  be the last, as CMake's lists would join the ones after it
#   status         the exit status (0 when missing)
#   stderr.txt     standard error exactly; stderr.regex: a regular expression that its one
#                  line (without the line end) must match; with neither it must be empty
#
# Line ends are normalised (the Windows build writes CR LF); nothing else is.
foreach(required PROGRAM CASE_DIR WORK_DIR)
  if(NOT DEFINED ${required})
    message(FATAL_ERROR "${required} is not set")
  endif()
endforeach()

file(REMOVE_RECURSE "${WORK_DIR}")
file(MAKE_DIRECTORY "${WORK_DIR}")
if(EXISTS "${CASE_DIR}/runlog.txt")
  file(COPY "${CASE_DIR}/runlog.txt" DESTINATION "${WORK_DIR}")
endif()
if(IS_DIRECTORY "${CASE_DIR}/files")
  file(COPY "${CASE_DIR}/files/" DESTINATION "${WORK_DIR}")
endif()

set(arguments)
if(EXISTS "${CASE_DIR}/args")
  # Not file(STRINGS): it drops control characters and splits lines at bytes past ASCII.
  file(READ "${CASE_DIR}/args" arguments)
  string(REGEX REPLACE "\n$" "" arguments "${arguments}")
  string(REPLACE ";" "\\;" arguments "${arguments}")
  string(REPLACE "\n" ";" arguments "${arguments}")
endif()
set(input "${CASE_DIR}/keys")
if(NOT EXISTS "${input}")
  set(input "${WORK_DIR}/no-keys")
  file(WRITE "${input}" "")
endif()
set(expected_status 0)
if(EXISTS "${CASE_DIR}/status")
  file(STRINGS "${CASE_DIR}/status" expected_status LIMIT_COUNT 1)
endif()

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ${arguments}
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${input}"
  OUTPUT_FILE "${WORK_DIR}/output.txt"
  ERROR_FILE "${WORK_DIR}/stderr-output.txt"
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status STREQUAL expected_status)
  message(FATAL_ERROR "exit status ${status}, expected ${expected_status}")
endif()

file(READ "${WORK_DIR}/stderr-output.txt" errors)
string(REPLACE "\r\n" "\n" errors "${errors}")
if(EXISTS "${CASE_DIR}/stderr.txt")
  file(READ "${CASE_DIR}/stderr.txt" expected_errors)
  if(NOT errors STREQUAL expected_errors)
    message(FATAL_ERROR "Standard error differs:\n${errors}\nexpected:\n${expected_errors}")
  endif()
elseif(EXISTS "${CASE_DIR}/stderr.regex")
  file(STRINGS "${CASE_DIR}/stderr.regex" pattern LIMIT_COUNT 1)
  string(REGEX REPLACE "\n$" "" line "${errors}")
  if(line MATCHES "\n" OR NOT line MATCHES "${pattern}")
    message(FATAL_ERROR "Standard error does not match ${pattern}:\n${errors}")
  endif()
elseif(NOT errors STREQUAL "")
  message(FATAL_ERROR "Unexpected output on standard error:\n${errors}")
endif()

file(READ "${WORK_DIR}/output.txt" actual)
string(REPLACE "\r\n" "\n" actual "${actual}")
set(expected "")
if(EXISTS "${CASE_DIR}/expected.txt")
  file(READ "${CASE_DIR}/expected.txt" expected)
endif()
if(NOT actual STREQUAL expected)
  file(WRITE "${WORK_DIR}/actual.txt" "${actual}")
  message(FATAL_ERROR "The screens differ:\n  diff ${CASE_DIR}/expected.txt ${WORK_DIR}/actual.txt")
endif()
