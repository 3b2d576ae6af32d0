# CPack, after installing into its staging folder: a Linux package without the window is
# no release. Fails the package when Zorvane.exe is not among the staged files.
file(GLOB_RECURSE staged_programs "${CPACK_TEMPORARY_DIRECTORY}/*/Zorvane.exe")
if(NOT staged_programs)
  message(FATAL_ERROR "Zorvane.exe is missing from the package: build the windows tree first "
                      "(cmake --preset windows && cmake --build --preset windows)")
endif()
