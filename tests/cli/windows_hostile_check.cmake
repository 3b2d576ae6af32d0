# Runs zorvane-cli.exe under Wine on what is no image (a directory, the NUL device, an empty
# file) for detect, info, patch and --source, and on binary standard input with --json
# (invalid UTF-8, a lone CR, Ctrl-Z): each must end with status 1 and its reason, and every
# JSON line must parse; and the filter on endless input whose output fails. No zero byte,
# since a CMake string cannot hold one.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_hostile_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/folder)
file(WRITE ${WORK}/empty.sfc "")
string(REPEAT "Z" 16705 data)
file(WRITE ${WORK}/fix.ips "PATCH!!!AA${data}EOF") # 0x4141 bytes at 21:2121

function(expect_run expected message)
  zorvane_expect_cli(${expected} ERRORS_ONLY INPUT ${WORK}/empty.sfc PARTS "${message}"
    ARGS ${ARGN})
endfunction()

foreach(path folder NUL)
  expect_run(1 "${path}: Could not access ROM! (" detect ${path})
  expect_run(1 "zorvane-cli: ${path}: " info ${path})
  expect_run(1 "${path}: cannot open the patch" patch ${path})
  expect_run(1 "${path}: cannot open the source" patch --source ${path} fix.ips)
endforeach()
expect_run(1 "empty.sfc: Cannot determine ROM memory map type. (no internal header found)"
  detect empty.sfc)
expect_run(1 "empty.sfc: image too small for any header place" info empty.sfc)
expect_run(1 "empty.sfc: not an IPS or BPS patch at byte 0 (0x0)" patch empty.sfc)

# Invalid UTF-8 (a lone FF, an overlong C0 AF, a surrogate ED A0 80), a CR inside a line and
# Ctrl-Z: one JSON record per line, each parsed.
string(ASCII 255 192 175 10 237 160 128 10 56 48 13 56 48 48 48 10 26 56 48 48 48 10 lines)
file(WRITE ${WORK}/binary.txt "${lines}")
foreach(mode "" --as-typed)
  zorvane_run_cli(run INPUT ${WORK}/binary.txt ARGS snes2pc --json ${mode} -)
  set(output "${run_output}")
  string(REGEX MATCHALL "[^\n]+" records "${output}")
  list(LENGTH records count)
  if(NOT count EQUAL 4)
    message(FATAL_ERROR "snes2pc --json ${mode}: ${count} records, not 4:\n${output}")
  endif()
  foreach(record IN LISTS records)
    string(JSON input ERROR_VARIABLE problem GET "${record}" input)
    if(problem)
      message(FATAL_ERROR "snes2pc --json ${mode}: not JSON (${problem}):\n${record}")
    endif()
  endforeach()
endforeach()

# Endless input into the filter whose output fails, a pipe closed early (Windows has no
# SIGPIPE) or a full device: it stops at the first failed write with status 1.
foreach(output pipe full)
  if(output STREQUAL pipe)
    execute_process(COMMAND yes "lda $808000"
      COMMAND ${RUNNER} ${STATE} ${PROGRAM} snes2pc --filter
      COMMAND head -c 20
      OUTPUT_VARIABLE shown ERROR_VARIABLE errors RESULTS_VARIABLE statuses TIMEOUT 60)
  else()
    execute_process(COMMAND yes "lda $808000"
      COMMAND ${RUNNER} ${STATE} ${PROGRAM} snes2pc --filter
      OUTPUT_FILE /dev/full ERROR_VARIABLE errors RESULTS_VARIABLE statuses TIMEOUT 60)
  endif()
  set(status "${statuses}") # a timeout gives one text for the whole pipeline
  list(LENGTH statuses count)
  if(count GREATER 1)
    list(GET statuses 1 status)
  endif()
  string(FIND "${errors}" "zorvane-cli: cannot write the results" at)
  if(NOT status EQUAL 1 OR at EQUAL -1)
    message(FATAL_ERROR "endless --filter into a ${output}: status ${status}, not 1:\n${errors}")
  endif()
endforeach()
file(REMOVE_RECURSE ${WORK})
