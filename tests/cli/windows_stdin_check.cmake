# Runs zorvane-cli.exe under Wine with CR LF input on standard input and compares the
# output byte for byte: the streams are binary (no CR added to the output, and a Ctrl-Z
# byte is data, not the end of input); the program strips the CR LF itself. --as-typed, so
# the empty line and the Ctrl-Z line convert too.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DINPUT=... -P windows_stdin_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
zorvane_run_cli(run INPUT ${INPUT} ARGS snes2pc --json --as-typed -)
set(output "${run_output}")
set(status "${run_status}")
set(expected "{\"input\":\"80:8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8421376,\"pc\":512,\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File Address\"}\n{\"input\":\"\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":8257536,\"pc\":3091,\"value\":\"$00:0C13\",\"snesCaption\":\"SNES RAM\",\"pcCaption\":\"ZSNES ZST\"}\n{\"input\":\"\\u001a8000\",\"from\":\"snes\",\"type\":\"lorom\",\"header\":true,\"snes\":32768,\"pc\":512,\"value\":\"$00:0200\",\"snesCaption\":\"SNES LoROM\",\"pcCaption\":\"PC File Address\"}\n")
if(NOT status EQUAL 0)
  message(FATAL_ERROR "zorvane-cli.exe exited with ${status}")
endif()
if(NOT output STREQUAL expected)
  message(FATAL_ERROR "unexpected output:\n${output}")
endif()
