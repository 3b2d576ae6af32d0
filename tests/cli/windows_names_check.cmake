# Runs zorvane-cli.exe under Wine on files with non-ASCII names: detect, info and patch (its
# --source too) must open them, and plain and JSON output must carry each name as UTF-8, as
# must a rejected argument. A long name has more UTF-8 bytes than MAX_PATH but fewer UTF-16
# units. The files hold no zero byte, since a CMake string cannot.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_names_check.cmake
set(header
  90 79 82 86 65 78 69 32 32 32 32 32 32 32 32 32 32 32 32 32 32 # title "ZORVANE"
  32 1 5 1 1 1 1   # map mode 20, cart type 01, ROM 32 KiB, SRAM 2 KiB, region 01, maker 01, 1.1
  90 165 165 90    # complement A55A, checksum 5AA5
  33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 33 # vectors
  129 129 33 33)   # reset vector 8181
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

# zorvane_names_case(expected-status expected-part... ARGS argument...)
function(zorvane_names_case expected)
  cmake_parse_arguments(CASE "" "" "PARTS;ARGS" ${ARGN})
  execute_process(COMMAND ${RUNNER} ${STATE} ${PROGRAM} ${CASE_ARGS}
    WORKING_DIRECTORY ${WORK} OUTPUT_VARIABLE output ERROR_VARIABLE errors
    RESULT_VARIABLE status)
  if(NOT status EQUAL expected)
    message(FATAL_ERROR "${CASE_ARGS}: status ${status}, not ${expected}:\n${output}${errors}")
  endif()
  foreach(part IN LISTS CASE_PARTS)
    string(FIND "${output}${errors}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${CASE_ARGS}: no ${part} in\n${output}${errors}")
    endif()
  endforeach()
endfunction()

zorvane_names_case(0 ARGS detect --json "${image_name}" "${long_name}"
  PARTS "{\"file\":\"${image_name}\",\"header\":false,\"type\":\"lorom\","
        "{\"file\":\"${long_name}\",\"header\":false,\"type\":\"lorom\",")
zorvane_names_case(0 ARGS detect "${image_name}" PARTS "lorom no-header")
zorvane_names_case(1 ARGS detect "missing ${image_name}"
  PARTS "zorvane-cli: missing ${image_name}: Could not access ROM! (No such file or directory)")
zorvane_names_case(0 ARGS info --json "${long_name}"
  PARTS "{\"file\":\"${long_name}\",\"size\":32768," "\"suggestedType\":\"lorom\"")
zorvane_names_case(0 ARGS info "${image_name}" PARTS "file:           ${image_name}\n")
zorvane_names_case(0 ARGS patch --json --no-header --source "${source_name}" "${patch_name}"
  PARTS "{\"patch\":\"${patch_name}\",\"pcStart\":2171169,"
        "\"format\":\"ips\",\"records\":1,\"ranges\":1,\"bytes\":8481,\"changed\":8481,\"sourceSize\":32768,")
zorvane_names_case(1 ARGS snes2pc --json "é" 80:8000
  PARTS "{\"input\":\"é\",\"error\":\"not an address\"}\n{\"input\":\"80:8000\",")
file(REMOVE_RECURSE ${WORK})
