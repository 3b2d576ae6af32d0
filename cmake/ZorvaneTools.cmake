# The build tools the trees use while building (tools/CMakeLists.txt builds them):
# zorvane_stamp_checksum() stamps the PE checksum into a Windows executable after linking,
# with pe-stamp, which runs on the build machine and so is built with the host compiler
# even in the cross tree.
find_program(ZORVANE_HOST_CXX NAMES g++ c++)
set(ZORVANE_PE_STAMP ${CMAKE_BINARY_DIR}/host/pe-stamp)

function(zorvane_stamp_checksum target)
  if(NOT ZORVANE_HOST_CXX)
    message(WARNING "No host C++ compiler: ${target} keeps a zero PE checksum")
    return()
  endif()
  add_dependencies(${target} zorvane_pe_stamp)
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${ZORVANE_PE_STAMP} $<TARGET_FILE:${target}>
    COMMENT "Stamping the PE checksum into ${target}"
    VERBATIM)
endfunction()
