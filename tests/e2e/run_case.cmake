# Runs the program in a fresh directory holding a case's run log (if it has one), with the
# case's keys on standard input, and compares everything it writes with the expected screens.
#
#   cmake -DPROGRAM=... -DCASE_DIR=... -DWORK_DIR=... [-DEMULATOR=...] -P run_case.cmake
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

execute_process(
  COMMAND ${EMULATOR} "${PROGRAM}" ignored arguments
  WORKING_DIRECTORY "${WORK_DIR}"
  INPUT_FILE "${CASE_DIR}/keys"
  OUTPUT_FILE "${WORK_DIR}/output.txt"
  RESULT_VARIABLE status
  TIMEOUT 60)
if(NOT status EQUAL 0)
  message(FATAL_ERROR "exit status ${status}, expected 0")
endif()

file(READ "${WORK_DIR}/output.txt" actual)
string(REPLACE "\r\n" "\n" actual "${actual}")
file(READ "${CASE_DIR}/expected.txt" expected)
if(NOT actual STREQUAL expected)
  file(WRITE "${WORK_DIR}/actual.txt" "${actual}")
  message(FATAL_ERROR "The screens differ:\n  diff ${CASE_DIR}/expected.txt ${WORK_DIR}/actual.txt")
endif()
