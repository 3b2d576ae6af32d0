# Runs zorvane-cli.exe under Wine on a generated IPS patch (printable bytes only, so CMake
# can write it) and through --filter on CR LF text, comparing the output byte for byte:
# the patch file is read in binary, and the filter's streams keep CR LF as they are.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_patch_filter_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
string(REPEAT "Z" 8224 data)
# A record at 41:4243 of 0x2020 bytes ("ABC", "  "), then the end marker.
file(WRITE ${WORK}/exe_check.ips "PATCHABC  ${data}EOF")
zorvane_run_cli(run ARGS patch -t exhirom --no-header ${WORK}/exe_check.ips)
set(output "${run_output}")
set(status "${run_status}")
set(expected "PC $41:4243-$41:6262 (8,224 bytes) -> SNES ExHiROM $41:4243-$41:6262\n1 record, 1 range, 8,224 bytes written\n")
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "patch: status ${status}, output:\n${output}")
endif()

file(WRITE ${WORK}/exe_check.txt "lda $808000\r\nsta 0x80FFFF ; $00:2100\r\n")
# Through a file: execute_process would turn CR LF into LF in an output variable.
zorvane_run_cli(run INPUT ${WORK}/exe_check.txt OUTPUT_FILE ${WORK}/exe_check.out
  ARGS snes2pc --filter)
set(status "${run_status}")
file(READ ${WORK}/exe_check.out output HEX)
file(WRITE ${WORK}/exe_check.txt "lda $00:0200\r\nsta $00:81FF ; $00:2100\r\n")
file(READ ${WORK}/exe_check.txt expected HEX)
if(NOT status EQUAL 0 OR NOT output STREQUAL expected)
  message(FATAL_ERROR "filter: status ${status}, output in hex:\n${output}")
endif()
file(REMOVE ${WORK}/exe_check.ips ${WORK}/exe_check.txt ${WORK}/exe_check.out)
