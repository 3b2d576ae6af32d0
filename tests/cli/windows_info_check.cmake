# Runs zorvane-cli.exe info under Wine on a generated 32 KiB image, from the file and from
# standard input, and checks both JSON reports: the streams are binary, so the image's
# CR LF and Ctrl-Z bytes are data (size and checksum agree) and the katakana title arrives
# as UTF-8. The image holds no zero byte, since a CMake string cannot.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_info_check.cmake
set(fill 13 10 26 33) # CR LF Ctrl-Z !, repeated up to the LoROM header at 7FC0
set(header
  191 222 217 32 87 73 78 69 32 32 32 32 32 32 32 32 32 32 32 32 32 # title "ｿﾞﾙ WINE"
  32 1 5 1 1 1 1   # map mode 20, cart type 01, ROM 32 KiB, SRAM 2 KiB, region 01, maker 01, 1.1
  90 165 165 90    # complement A55A, checksum 5AA5
  33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 # vectors
  129 129 33 33)   # reset vector 8181
set(fillCount 8176) # 7FC0 / 4

string(ASCII ${fill} unit)
string(REPEAT "${unit}" ${fillCount} image)
string(ASCII ${header} headerText)
string(APPEND image "${headerText}")
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/info_check.sfc "${image}")

set(sum 0)
foreach(byte IN LISTS fill)
  math(EXPR sum "${sum} + ${byte} * ${fillCount}")
endforeach()
foreach(byte IN LISTS header)
  math(EXPR sum "${sum} + ${byte}")
endforeach()
math(EXPR sum "${sum} % 65536")

foreach(source file stdin)
  if(source STREQUAL "file")
    execute_process(COMMAND ${RUNNER} ${STATE} ${PROGRAM} info --json info_check.sfc
      WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output RESULT_VARIABLE status)
  else()
    execute_process(COMMAND ${RUNNER} ${STATE} ${PROGRAM} info --json -
      INPUT_FILE ${WORK}/info_check.sfc OUTPUT_VARIABLE output RESULT_VARIABLE status)
  endif()
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "info from the ${source} exited with ${status}:\n${output}")
  endif()
  foreach(part "\"size\":32768," "\"place\":32704,\"chosenBy\":\"complement\""
      "\"title\":\"ｿﾞﾙ WINE\"" "\"computedChecksum\":${sum}," "\"suggestedType\":\"lorom\"")
    string(FIND "${output}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "info from the ${source}: no ${part} in\n${output}")
    endif()
  endforeach()
endforeach()
file(REMOVE ${WORK}/info_check.sfc)
