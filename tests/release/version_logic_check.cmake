# The version module's rules on cases of their own (cmake -P): the shown form's two-digit
# minor, and where the build time comes from (SOURCE_DATE_EPOCH, a commit, the fixed day).
# WORK is an empty scratch folder.
cmake_minimum_required(VERSION 3.25)
include(${MODULE})

set(failures 0)
macro(expect what actual expected)
  if(NOT "${actual}" STREQUAL "${expected}")
    message(SEND_ERROR "${what}: got '${actual}', expected '${expected}'")
    math(EXPR failures "${failures} + 1")
  endif()
endmacro()

foreach(case "1;5;1.05" "1;0;1.00" "2;12;2.12" "0;99;0.99" "1;100;")
  list(GET case 0 major)
  list(GET case 1 minor)
  list(LENGTH case fields)
  set(expected "")
  if(fields EQUAL 3)
    list(GET case 2 expected)
  endif()
  zorvane_version_text(${major} ${minor} shown)
  expect("shown form of ${major}.${minor}" "${shown}" "${expected}")
endforeach()

# __DATE__'s form: the day padded with a blank, two-digit days as they are.
foreach(case "1767225600;Jan  1 2026" "1797600636;Dec 18 2026" "951782400;Feb 29 2000")
  list(GET case 0 epoch)
  list(GET case 1 expected)
  zorvane_date_text(${epoch} text)
  expect("date of ${epoch}" "${text}" "${expected}")
endforeach()

# Outside a checkout: the fixed day. In one: the last commit's time. Set: the environment's.
unset(ENV{SOURCE_DATE_EPOCH})
file(REMOVE_RECURSE ${WORK})
file(MAKE_DIRECTORY ${WORK}/plain ${WORK}/checkout)
zorvane_source_date_epoch(${WORK}/plain epoch)
expect("epoch outside git" "${epoch}" "${ZORVANE_FALLBACK_EPOCH}")

set(ENV{GIT_COMMITTER_DATE} "@1700000000 +0000")
set(ENV{GIT_AUTHOR_DATE} "@1600000000 +0000")
set(git git -C ${WORK}/checkout -c user.name=test -c user.email=test@example.org)
execute_process(COMMAND ${git} init -q RESULT_VARIABLE s1)
execute_process(COMMAND ${git} commit -q --allow-empty -m first RESULT_VARIABLE s2)
expect("scratch repository made" "${s1}${s2}" "00")
zorvane_source_date_epoch(${WORK}/checkout epoch)
expect("epoch of the last commit (committer time)" "${epoch}" "1700000000")

set(ENV{SOURCE_DATE_EPOCH} 1234567890)
zorvane_source_date_epoch(${WORK}/checkout epoch)
expect("epoch from the environment" "${epoch}" "1234567890")

if(failures GREATER 0)
  message(FATAL_ERROR "${failures} version rule(s) failed")
endif()
