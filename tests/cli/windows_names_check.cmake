# Runs zorvane-cli.exe under Wine on files with non-ASCII names: detect, info and patch (its
# --source too) must open them, and plain and JSON output must carry each name as UTF-8, as
# must a rejected argument. A long name has more UTF-8 bytes than MAX_PATH but fewer UTF-16
# units. The files hold no zero byte, since a CMake string cannot.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_names_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
zorvane_lorom_header(header 90 79 82 86 65 78 69) # title "ZORVANE"
string(REPEAT "!" 32704 image) # up to the LoROM header at 7FC0
string(ASCII ${header} headerText)
string(APPEND image "${headerText}")

string(REPEAT "ゲ" 80 longStem)
set(image_name "ゲーム é.sfc")
set(long_name "${longStem}.sfc")
set(patch_name "パッチ.ips")
set(source_name "元.sfc")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
foreach(name "${image_name}" "${long_name}" "${source_name}")
  file(WRITE "${WORK}/${name}" "${image}")
endforeach()
string(REPEAT "Z" 8481 data)
file(WRITE "${WORK}/${patch_name}" "PATCH!!!!!${data}EOF") # 0x2121 bytes at 21:2121

zorvane_expect_cli(0 ARGS detect --json "${image_name}" "${long_name}"
  PARTS "{\"file\":\"${image_name}\",\"header\":false,\"type\":\"lorom\","
        "{\"file\":\"${long_name}\",\"header\":false,\"type\":\"lorom\",")
zorvane_expect_cli(0 ARGS detect "${image_name}" PARTS "lorom no-header")
zorvane_expect_cli(1 ARGS detect "missing ${image_name}"
  PARTS "zorvane-cli: missing ${image_name}: Could not access ROM! (No such file or directory)")
zorvane_expect_cli(0 ARGS info --json "${long_name}"
  PARTS "{\"file\":\"${long_name}\",\"size\":32768," "\"suggestedType\":\"lorom\"")
zorvane_expect_cli(0 ARGS info "${image_name}" PARTS "file:           ${image_name}\n")
zorvane_expect_cli(0 ARGS patch --json --no-header --source "${source_name}" "${patch_name}"
  PARTS "{\"patch\":\"${patch_name}\",\"pcStart\":2171169,"
        "\"format\":\"ips\",\"records\":1,\"ranges\":1,\"bytes\":8481,\"changed\":8481,\"sourceSize\":32768,")
zorvane_expect_cli(1 ARGS snes2pc --json "é" 80:8000
  PARTS "{\"input\":\"é\",\"error\":\"not an address\"}\n{\"input\":\"80:8000\",")
file(REMOVE_RECURSE ${WORK})
