# Runs zorvane-cli.exe labels under Wine on label files with non-ASCII names: each must
# open, with CR LF lines and a byte-order mark, Japanese comments passing through byte for
# byte, and every report, JSON record and error naming the file as UTF-8; a label with no
# place still exits 1 with the rest written.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_labels_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
set(sym_name "ラベル é.sym")
set(asm_name "定義.asm")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
string(ASCII 239 187 191 mark)
file(WRITE "${WORK}/${sym_name}"
  "${mark}[labels]\r\n80:8000 Reset\r\n7E:0010 FrameCounter\r\n00:6000 Nowhere\r\n")
file(WRITE "${WORK}/${asm_name}" "!Table = $C0:1234 ; 敵のテーブル\r\nINIDISP = $2100\r\n")

# zorvane_labels_case(expected-status OUT exact-output [ERR part...] ARGS argument...)
function(zorvane_labels_case expected)
  cmake_parse_arguments(CASE "" "OUT" "ERR;ARGS" ${ARGN})
  zorvane_run_cli(run ARGS ${CASE_ARGS})
  if(NOT run_status EQUAL expected)
    message(FATAL_ERROR "${CASE_ARGS}: status ${run_status}, not ${expected}:\n${run_errors}")
  endif()
  if(NOT run_output STREQUAL CASE_OUT)
    message(FATAL_ERROR "${CASE_ARGS}: output\n${run_output}\nnot\n${CASE_OUT}")
  endif()
  foreach(part IN LISTS CASE_ERR)
    string(FIND "${run_errors}" "${part}" at)
    if(at EQUAL -1)
      message(FATAL_ERROR "${CASE_ARGS}: no ${part} in\n${run_errors}")
    endif()
  endforeach()
endfunction()

zorvane_labels_case(1 ARGS labels --to=mlb "${sym_name}"
  OUT "SnesPrgRom:0000:Reset\nSnesWorkRam:0010:FrameCounter\n"
  ERR "zorvane-cli: ${sym_name}:4: 'Nowhere' at $00:6000 has no place under lorom")
zorvane_labels_case(0 ARGS labels --to=mlb -t hirom "${asm_name}"
  OUT "SnesPrgRom:1234:Table:敵のテーブル\nSnesRegister:2100:INIDISP\n")
zorvane_labels_case(0 ARGS labels --to=json -t hirom --only=rom "${asm_name}"
  OUT "{\"name\":\"Table\",\"comment\":\"敵のテーブル\",\"snesAddress\":12587572,\"memoryType\":\"SnesPrgRom\",\"offset\":4660,\"length\":1,\"file\":\"${asm_name}\",\"line\":1}\n")
zorvane_expect_cli(1 ERRORS_ONLY ARGS labels --to=sym "missing ${sym_name}"
  PARTS "zorvane-cli: missing ${sym_name}: cannot open the file")
file(REMOVE_RECURSE ${WORK})
