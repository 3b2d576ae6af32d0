# Runs zorvane-cli.exe info under Wine on a generated 32 KiB image, from the file and from
# standard input, and checks both JSON reports: the streams are binary, so the image's
# CR LF and Ctrl-Z bytes are data (size and checksum agree) and the katakana title arrives
# as UTF-8. The image holds no zero byte, since a CMake string cannot.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_info_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
set(fill 13 10 26 33) # CR LF Ctrl-Z !, repeated up to the LoROM header at 7FC0
zorvane_lorom_header(header 191 222 217 32 87 73 78 69) # title "ｿﾞﾙ WINE"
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

set(parts "\"size\":32768," "\"place\":32704,\"chosenBy\":\"complement\""
  "\"title\":\"ｿﾞﾙ WINE\"" "\"computedChecksum\":${sum}," "\"suggestedType\":\"lorom\"")
zorvane_expect_cli(0 PARTS ${parts} ARGS info --json info_check.sfc)
zorvane_expect_cli(0 INPUT ${WORK}/info_check.sfc PARTS ${parts} ARGS info --json -)
file(REMOVE ${WORK}/info_check.sfc)
