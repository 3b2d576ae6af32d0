# Builds the self-contained page: index.html with the stylesheet and the script inlined
# (a script or a stylesheet by URL would be a request), the module's bytes as base64 in a
# data block beside it (text the script's compile need not scan) and the version in the
# script. The script is a classic one at the end of the body, so it runs as the parser
# reaches it, not in a task after parsing as a module script would; a block keeps its names
# out of the window's globals and strict mode gives it a module's rules.
#   cmake -DSOURCE_DIR=web -DWASM=zorvane.wasm -DPAGE=out/index.html -DVERSION=x.y.z -P build-page.cmake
file(READ ${SOURCE_DIR}/index.html html)
file(READ ${SOURCE_DIR}/zorvane.css css)
file(READ ${SOURCE_DIR}/zorvane.js script)

execute_process(COMMAND base64 -w0 ${WASM} OUTPUT_VARIABLE encoded RESULT_VARIABLE status)
if(NOT status EQUAL 0 OR encoded STREQUAL "")
  message(FATAL_ERROR "cannot encode ${WASM}")
endif()
string(REPLACE "@ZORVANE_WASM_BASE64@" "${encoded}" html "${html}")
string(REPLACE "@ZORVANE_VERSION@" "${VERSION}" script "${script}")

set(style_tag [[<link rel="stylesheet" href="zorvane.css">]])
set(script_tag [[<script src="zorvane.js"></script>]])
foreach(tag style_tag script_tag)
  string(FIND "${html}" "${${tag}}" at)
  if(at LESS 0)
    message(FATAL_ERROR "index.html has no ${${tag}}")
  endif()
endforeach()
string(REPLACE "${style_tag}" "<style>\n${css}</style>" html "${html}")
string(REPLACE "${script_tag}" "<script>\n'use strict';\n{\n${script}}\n</script>" html "${html}")
file(WRITE ${PAGE} "${html}")
