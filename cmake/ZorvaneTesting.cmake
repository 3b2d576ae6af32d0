# GoogleTest from Debian's source package, built inside each tree, and zorvane_add_test().
# Windows test programs run under Wine (the toolchain's emulator); every one of them
# depends on the "wine" fixture, which starts a private session before the first test
# and shuts Wine and its virtual display down after the last.

set(ZORVANE_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources (Debian package googletest)")
if(BUILD_TESTING)
  set(INSTALL_GTEST OFF CACHE BOOL "" FORCE)
  set(BUILD_GMOCK OFF CACHE BOOL "" FORCE)
  add_subdirectory(${ZORVANE_GTEST_SOURCE} ${CMAKE_BINARY_DIR}/googletest EXCLUDE_FROM_ALL)
  # No debug information for GoogleTest itself: nobody steps through it, and linked into
  # every test program it would be most of each program's size and of the build tree.
  target_compile_options(gtest PRIVATE -g0)
  target_compile_options(gtest_main PRIVATE -g0)
endif()

set(ZORVANE_WINE_RUN ${PROJECT_SOURCE_DIR}/tools/wine-run)
set(ZORVANE_WINE_STATE ${CMAKE_BINARY_DIR}/wine)

if(BUILD_TESTING AND CMAKE_CROSSCOMPILING)
  add_test(NAME wine_session_start COMMAND ${ZORVANE_WINE_RUN} ${ZORVANE_WINE_STATE} --start)
  set_tests_properties(wine_session_start PROPERTIES FIXTURES_SETUP wine)
  add_test(NAME wine_session_stop COMMAND ${ZORVANE_WINE_RUN} ${ZORVANE_WINE_STATE} --stop)
  set_tests_properties(wine_session_stop PROPERTIES FIXTURES_CLEANUP wine)
endif()

# zorvane_add_test(name SOURCES src... [LIBS lib...] [NO_GTEST_MAIN] [RUN_SERIAL])
# One CTest entry per program. Under Wine the program runs through tools/wine-run.
function(zorvane_add_test name)
  if(NOT BUILD_TESTING)
    return()
  endif()
  cmake_parse_arguments(T "NO_GTEST_MAIN;RUN_SERIAL" "" "SOURCES;LIBS" ${ARGN})
  add_executable(${name} ${T_SOURCES})
  # Tests include their shared helpers by path from the top ("tests/support/...").
  target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR})
  if(T_NO_GTEST_MAIN)
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest)
  else()
    target_link_libraries(${name} PRIVATE ${T_LIBS} GTest::gtest_main)
  endif()
  add_test(NAME ${name} COMMAND ${name})
  if(CMAKE_CROSSCOMPILING)
    set_tests_properties(${name} PROPERTIES FIXTURES_REQUIRED wine)
  endif()
  if(T_RUN_SERIAL)
    set_tests_properties(${name} PROPERTIES RUN_SERIAL TRUE)
  endif()
endfunction()

# A test or benchmark that runs the built zorvane-cli: ZORVANE_CLI names the program, and it
# is built first.
function(zorvane_uses_cli target)
  target_compile_definitions(${target} PRIVATE ZORVANE_CLI="$<TARGET_FILE:zorvane-cli>")
  add_dependencies(${target} zorvane-cli)
endfunction()
