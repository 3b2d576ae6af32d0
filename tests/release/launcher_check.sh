#!/bin/bash
# The zorvane launcher without a real Wine: it names what is missing (Wine, or Zorvane.exe)
# with its own exit status, and otherwise hands Wine the installed program, the arguments
# as given and the user's own WINEPREFIX (a stand-in "wine" records what it gets), also
# when started through a symbolic link, as from a bin folder elsewhere.
#
#   launcher_check.sh LAUNCHER WORK
set -u
if [ $# -ne 2 ]; then
    echo "usage: launcher_check.sh LAUNCHER WORK" >&2
    exit 2
fi
launcher=$1 work=$2
StubStatus=42

rm -rf "$work" && mkdir -p "$work/prefix/bin" "$work/prefix/lib/zorvane" "$work/elsewhere" ||
    exit 1
cp "$launcher" "$work/prefix/bin/zorvane" && chmod +x "$work/prefix/bin/zorvane" || exit 1
ln -s "$work/prefix/bin/zorvane" "$work/elsewhere/zorvane"
stub=$work/wine
cat >"$stub" <<STUB
#!/bin/sh
{ echo "WINEPREFIX=\${WINEPREFIX-unset} WINEDEBUG=\${WINEDEBUG-unset}"; printf '%s\n' "\$@"; } >"$work/record"
exit $StubStatus
STUB
chmod +x "$stub"
exe=$work/prefix/lib/zorvane/Zorvane.exe

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
run() { # WINE [ARGS...]: runs the launcher through the link; sets status and err
    rm -f "$work/record"
    err=$(WINE=$1 WINEPREFIX="$work/user prefix" "$work/elsewhere/zorvane" "${@:2}" 2>&1 >/dev/null)
    status=$?
}

# No Wine: says so, how to get it, and that zorvane-cli needs none.
run zorvane-test-no-such-wine
[ $status = 127 ] || fail "without Wine: status $status, expected 127"
for part in "Wine ('zorvane-test-no-such-wine') was not found" "apt install wine" zorvane-cli; do
    [[ "$err" == *"$part"* ]] || fail "without Wine: the message lacks '$part': $err"
done

# Wine but no program: names the path it looked at.
run "$stub"
[ $status = 1 ] || fail "without Zorvane.exe: status $status, expected 1"
[[ "$err" == *"not found at $exe"* ]] || fail "without Zorvane.exe: the message lacks the path: $err"
[ ! -f "$work/record" ] || fail "without Zorvane.exe: Wine was started"

# Both: Wine gets the program and the arguments; the prefix is the user's; status is Wine's.
touch "$exe"
run "$stub" "two words" --flag
[ $status = $StubStatus ] || fail "with both: status $status, expected Wine's $StubStatus"
expected="WINEPREFIX=$work/user prefix WINEDEBUG=-all
$exe
two words
--flag"
recorded=$(cat "$work/record" 2>/dev/null)
[ "$recorded" = "$expected" ] || fail "with both: Wine got
$recorded
expected
$expected"

if [ $failures != 0 ]; then
    echo "$failures launcher check(s) failed"
    exit 1
fi
echo "Launcher: missing Wine, missing program and a start checked"
rm -rf "$work"
