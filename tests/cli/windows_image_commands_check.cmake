# Runs zorvane-cli.exe under Wine on a generated 32 KiB LoROM image: --rom settles the type
# and header and marks an offset outside the image, --board folds it, read dumps the header's title, and
# checksum --ips writes its patch (refusing it a second time, and the image always), which
# the patch reader then lists. The image holds no zero byte, since a CMake string cannot.
#   cmake -DRUNNER=... -DSTATE=... -DPROGRAM=... -DWORK=... -P windows_image_commands_check.cmake
include(${CMAKE_CURRENT_LIST_DIR}/wine_cli_check.cmake)
zorvane_lorom_header(header 87 73 78 69) # title "WINE"
string(ASCII 33 fill)
string(REPEAT "${fill}" 32704 image) # up to the header at 7FC0
string(ASCII ${header} headerText)
string(APPEND image "${headerText}")
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK})
file(WRITE ${WORK}/image.sfc "${image}")

zorvane_expect_cli(0 ARGS snes2pc --rom image.sfc 80:8000 81:8000 PARTS
  "SNES LoROM $80:8000 -> PC File Address $00:0000\n"
  "SNES LoROM $81:8000 -> PC File Address $00:8000 (outside the image)\n")
# --board: the ROM mirrored to the image's 32 KiB, the lower half of bank 40 open bus.
zorvane_expect_cli(0 ARGS snes2pc --rom image.sfc --board 81:8000 40:0000 PARTS
  "SNES LoROM $81:8000 -> PC File Address $00:0000\n"
  "SNES Open Bus $40:0000 -> PC N/A $00:0000\n")
zorvane_expect_cli(0 ARGS read --rom image.sfc 80:FFC0 4 PARTS
  "$80:FFC0  007FC0  57 49 4E 45")
zorvane_expect_cli(0 ARGS detect --json image.sfc PARTS "\"suggestedType\":\"lorom\"")
zorvane_expect_cli(1 ARGS checksum --ips=fix.ips image.sfc PARTS "result:       BAD; write "
  "ips:          fix.ips written")
zorvane_expect_cli(1 ERRORS_ONLY ARGS checksum --ips=fix.ips image.sfc PARTS
  "fix.ips: exists (--force replaces it)")
zorvane_expect_cli(1 ERRORS_ONLY ARGS checksum --ips=image.sfc --force image.sfc PARTS
  "image.sfc: is the image itself, which is never written")
zorvane_expect_cli(0 ARGS patch --no-header fix.ips PARTS "PC $00:7FDC-$00:7FDF (4 bytes)")
file(READ ${WORK}/image.sfc after)
if(NOT after STREQUAL image)
  message(FATAL_ERROR "the image was changed")
endif()
file(REMOVE_RECURSE ${WORK})
