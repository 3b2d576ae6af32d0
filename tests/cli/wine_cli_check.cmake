# What the Wine check scripts share: running zorvane-cli.exe and checking what it wrote, and
# the internal header of the 32 KiB LoROM images they generate. A script is run as
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... [-DWORK=...] [-D...] -P <script>
# where RUNNER runs a Windows program in the Wine session STATE and WORK is its own folder.

# zorvane_run_cli(<prefix> [INPUT file] [OUTPUT_FILE file] ARGS argument...): runs the
# program in WORK (when given) and sets <prefix>_output, <prefix>_errors, <prefix>_status.
function(zorvane_run_cli prefix)
  cmake_parse_arguments(RUN "" "INPUT;OUTPUT_FILE" "ARGS" ${ARGN})
  set(options "")
  if(RUN_INPUT)
    list(APPEND options INPUT_FILE ${RUN_INPUT})
  endif()
  if(RUN_OUTPUT_FILE)
    list(APPEND options OUTPUT_FILE ${RUN_OUTPUT_FILE})
  else()
    list(APPEND options OUTPUT_VARIABLE output)
  endif()
  if(WORK)
    list(APPEND options WORKING_DIRECTORY ${WORK})
  endif()
  execute_process(COMMAND ${RUNNER} ${STATE} ${PROGRAM} ${RUN_ARGS} ${options}
    ERROR_VARIABLE errors RESULT_VARIABLE status)
  set(${prefix}_output "${output}" PARENT_SCOPE)
  set(${prefix}_errors "${errors}" PARENT_SCOPE)
  set(${prefix}_status "${status}" PARENT_SCOPE)
endfunction()

# zorvane_expect_cli(<status> [ERRORS_ONLY] [INPUT file] PARTS part... ARGS argument...):
# the run must end with the status and show every part, in its standard output or error
# (in its standard error alone with ERRORS_ONLY).
function(zorvane_expect_cli expected)
  cmake_parse_arguments(CASE "ERRORS_ONLY" "INPUT" "PARTS;ARGS" ${ARGN})
  set(input "")
  if(CASE_INPUT)
    set(input INPUT ${CASE_INPUT})
  endif()
  zorvane_run_cli(run ${input} ARGS ${CASE_ARGS})
  set(shown "${run_output}${run_errors}")
  if(CASE_ERRORS_ONLY)
    set(shown "${run_errors}")
  endif()
  if(NOT run_status EQUAL expected)
    message(FATAL_ERROR
      "${CASE_ARGS}: status ${run_status}, not ${expected}:\n${run_output}${run_errors}")
  endif()
  foreach(part IN LISTS CASE_PARTS)
    string(FIND "${shown}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${CASE_ARGS}: no ${part} in\n${run_output}${run_errors}")
    endif()
  endforeach()
endfunction()

# zorvane_lorom_header(<var> title-byte...): the 64 bytes of a LoROM header (the title
# padded with blanks to 21 bytes, map mode 20, cart type 01, ROM 32 KiB, SRAM 2 KiB, region
# 01, maker 01, version 1.1, complement A55A and checksum 5AA5, reset vector 8181), as a list
# of numbers. It holds no zero byte, since a CMake string cannot.
function(zorvane_lorom_header var)
  set(bytes ${ARGN})
  list(LENGTH bytes length)
  while(length LESS 21)
    list(APPEND bytes 32)
    math(EXPR length "${length} + 1")
  endwhile()
  list(APPEND bytes
    32 1 5 1 1 1 1
    90 165 165 90
    33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33
    129 129 33 33)
  set(${var} ${bytes} PARENT_SCOPE)
endfunction()
