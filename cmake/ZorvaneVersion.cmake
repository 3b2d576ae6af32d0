# The version and the build date in one generated header, generated/version.h in the build
# tree, read by the resource script, the About box, zorvane-cli and the tests. The version
# is written only in project(); the build date comes from SOURCE_DATE_EPOCH (the
# environment's when set, else the last commit's time, else a fixed day), so two builds of
# one commit are byte-identical.

set(ZORVANE_FALLBACK_EPOCH 1767225600) # 2026-01-01 00:00 UTC, for a tree outside git
set(ZORVANE_MAX_SHOWN_MINOR 99)        # the shown form keeps the minor in two digits

# "major.minor" with the minor in two digits (1.5 -> "1.05"); empty when it does not fit.
function(zorvane_version_text major minor out)
  if(minor GREATER ZORVANE_MAX_SHOWN_MINOR)
    set(${out} "" PARENT_SCOPE)
  elseif(minor LESS 10)
    set(${out} "${major}.0${minor}" PARENT_SCOPE)
  else()
    set(${out} "${major}.${minor}" PARENT_SCOPE)
  endif()
endfunction()

# The build time in seconds since 1970: SOURCE_DATE_EPOCH from the environment, else the
# time of the last commit of source_dir, else the fixed fallback.
function(zorvane_source_date_epoch source_dir out)
  if("$ENV{SOURCE_DATE_EPOCH}" MATCHES "^[0-9]+$")
    set(${out} "$ENV{SOURCE_DATE_EPOCH}" PARENT_SCOPE)
    return()
  endif()
  find_program(ZORVANE_GIT git)
  if(ZORVANE_GIT AND EXISTS "${source_dir}/.git")
    execute_process(COMMAND ${ZORVANE_GIT} -C "${source_dir}" log -1 --format=%ct
                    OUTPUT_VARIABLE commit_time OUTPUT_STRIP_TRAILING_WHITESPACE
                    RESULT_VARIABLE status ERROR_QUIET)
    if(status EQUAL 0 AND commit_time MATCHES "^[0-9]+$")
      set(${out} "${commit_time}" PARENT_SCOPE)
      return()
    endif()
  endif()
  set(${out} "${ZORVANE_FALLBACK_EPOCH}" PARENT_SCOPE)
endfunction()

# The day of an epoch (UTC) as __DATE__ writes it: "Mmm dd yyyy", the day padded with a blank.
function(zorvane_date_text epoch out)
  set(saved "$ENV{SOURCE_DATE_EPOCH}")
  set(ENV{SOURCE_DATE_EPOCH} "${epoch}") # string(TIMESTAMP) reads the time from here
  string(TIMESTAMP month "%b" UTC)
  string(TIMESTAMP day "%d" UTC)
  string(TIMESTAMP year "%Y" UTC)
  set(ENV{SOURCE_DATE_EPOCH} "${saved}")
  string(REGEX REPLACE "^0" " " day "${day}")
  set(${out} "${month} ${day} ${year}" PARENT_SCOPE)
endfunction()

# Writes generated/version.h for this project and re-runs CMake when a commit moves HEAD,
# so the build date follows the last commit.
function(zorvane_generate_version_header)
  zorvane_version_text(${PROJECT_VERSION_MAJOR} ${PROJECT_VERSION_MINOR} ZORVANE_VERSION_TEXT)
  if(ZORVANE_VERSION_TEXT STREQUAL "")
    message(FATAL_ERROR "The minor version ${PROJECT_VERSION_MINOR} does not fit two digits")
  endif()
  zorvane_source_date_epoch(${PROJECT_SOURCE_DIR} ZORVANE_SOURCE_DATE_EPOCH)
  zorvane_date_text(${ZORVANE_SOURCE_DATE_EPOCH} ZORVANE_BUILD_DATE)
  set(ZORVANE_VERSION_TEXT ${ZORVANE_VERSION_TEXT} PARENT_SCOPE)
  set(ZORVANE_SOURCE_DATE_EPOCH ${ZORVANE_SOURCE_DATE_EPOCH} PARENT_SCOPE)
  configure_file(${PROJECT_SOURCE_DIR}/cmake/version.h.in
                 ${PROJECT_BINARY_DIR}/generated/version.h @ONLY)
  # What includes "generated/version.h" links this.
  add_library(zorvane_version INTERFACE)
  target_include_directories(zorvane_version INTERFACE ${PROJECT_BINARY_DIR})

  if(ZORVANE_GIT AND EXISTS "${PROJECT_SOURCE_DIR}/.git")
    execute_process(COMMAND ${ZORVANE_GIT} -C "${PROJECT_SOURCE_DIR}" rev-parse
                            --path-format=absolute --git-path logs/HEAD
                    OUTPUT_VARIABLE head_log OUTPUT_STRIP_TRAILING_WHITESPACE ERROR_QUIET)
    if(head_log AND EXISTS "${head_log}")
      set_property(DIRECTORY ${PROJECT_SOURCE_DIR} APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS
                   "${head_log}")
    endif()
  endif()
endfunction()
