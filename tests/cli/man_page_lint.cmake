# The man page formats without a single groff warning, with every warning turned on.
#   cmake -DPAGE=doc/zorvane-cli.1 -P man_page_lint.cmake
find_program(GROFF groff REQUIRED)
execute_process(COMMAND ${GROFF} -man -ww -z ${PAGE}
  ERROR_VARIABLE warnings RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR NOT warnings STREQUAL "")
  message(FATAL_ERROR "groff -ww on ${PAGE}:\n${warnings}")
endif()
