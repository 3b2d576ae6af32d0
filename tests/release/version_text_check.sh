#!/bin/bash
# One version text wherever a user sees it: zorvane-cli --version, the man pages' title
# lines, the packages' version and file names (CPack's configuration), the web page, and
# the About box and version block, which take it from the generated header.
#   version_text_check.sh VERSION_TEXT PROGRAM SOURCE_DIR CPACK_CONFIG
set -u
if [ $# -ne 4 ]; then
    echo "usage: version_text_check.sh VERSION_TEXT PROGRAM SOURCE_DIR CPACK_CONFIG" >&2
    exit 2
fi
text=$1 cli=$2 source=$3 cpack=$4
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

[ "$("$cli" --version)" = "zorvane-cli $text" ] || fail "--version says '$("$cli" --version)'"
for page in "$source"/doc/*.1; do
    grep -q "^\.TH .* \"Zorvane $text\" " "$page" || fail "$page: its title line lacks Zorvane $text"
done
grep -q "^set(CPACK_PACKAGE_VERSION \"$text\")$" "$cpack" || fail "the packages' version is not $text"
grep -q "^set(CPACK_PACKAGE_FILE_NAME \"zorvane-$text-" "$cpack" ||
    fail "the packages' file names lack $text"
grep -q '"Version " ZORVANE_VERSION_TEXT' "$source/ui/about_box.cpp" ||
    fail "the About box does not show the generated version text"
[ "$(grep -c 'Version", ZORVANE_VERSION_TEXT' "$source/resources/zorvane.rc")" = 2 ] ||
    fail "the version block does not carry the generated version text"

# The web page, when the tree builds it, names the same version.
page=$(dirname "$cpack")/web/index.html
if [ -f "$page" ]; then
    grep -q "const Version = '$text';" "$page" || fail "the web page does not show $text"
fi

[ $failures = 0 ] && echo "version text $text in every place"
exit $((failures > 0))
