#!/bin/bash
# The zorvane launcher without a real Wine: it names what is missing (Wine, or Zorvane.exe)
# with its own exit status, and otherwise hands Wine the installed program, the arguments
# as given and the user's own WINEPREFIX (a stand-in "wine" records what it gets), also
# when started through a symbolic link, as from a bin folder elsewhere. A prefix that does
# not exist yet is set up first with a one-line note, Wine's noise kept in a log that is
# named only when the set-up fails.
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
if [ "\$1" = wineboot ]; then
    echo "wine: created the configuration directory (noise)"
    echo "wineboot \$2" >>"$work/record"
    [ -z "\${STUB_SETUP_FAILS-}" ] || exit 3
    mkdir -p "\$WINEPREFIX" && touch "\$WINEPREFIX/system.reg"
    exit 0
fi
{ echo "WINEPREFIX=\${WINEPREFIX-unset} WINEDEBUG=\${WINEDEBUG-unset}"; printf '%s\n' "\$@"; } >>"$work/record"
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
    err=$(WINE=$1 WINEPREFIX="$work/user prefix" XDG_STATE_HOME="$work/state" \
        "$work/elsewhere/zorvane" "${@:2}" 2>&1 >/dev/null)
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

# Both, on a first start: the note, the prefix set up quietly, then the program.
touch "$exe"
run "$stub" "two words" --flag
[ $status = $StubStatus ] || fail "first start: status $status, expected Wine's $StubStatus"
[ "$err" = "zorvane: setting up Wine for Zorvane, first start only" ] ||
    fail "first start: standard error holds more than the note: $err"
[ "$(head -1 "$work/record" 2>/dev/null)" = "wineboot -i" ] || fail "first start: no wineboot -i"
grep -q noise "$work/state/zorvane/wine-setup.log" || fail "first start: Wine's noise is not logged"

# A set-up that fails: the log is named, the program not started.
rm -rf "$work/user prefix"
STUB_SETUP_FAILS=1 run "$stub"
[ $status = 1 ] || fail "failed set-up: status $status, expected 1"
[[ "$err" == *"its messages are in $work/state/zorvane/wine-setup.log"* ]] ||
    fail "failed set-up: the log is not named: $err"
[ "$(cat "$work/record")" = "wineboot -i" ] || fail "failed set-up: the program was started"

# Both, the prefix in place: Wine gets the program and the arguments; the prefix is the
# user's; status is Wine's.
mkdir -p "$work/user prefix" && touch "$work/user prefix/system.reg"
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
