#!/bin/bash
# The README's worked example of labels, run as shown: a "$ cat FILE" of a file not made yet
# writes the lines under it to FILE, a later one compares FILE with them, and every other
# command runs in a scratch folder (zorvane-cli being the built program) with its standard
# output and error compared with the lines under it.
#   readme_labels_test.sh README PROGRAM
set -u
readme=$1
program=$(realpath "$2")
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
mkdir "$dir/bin" "$dir/work"
ln -s "$program" "$dir/bin/zorvane-cli"

# The lines between the markers, less the fences.
sed -n '/<!-- labels example/,/<!-- end of labels example/p' "$readme" | sed '1,2d' |
    head -n -2 >"$dir/example"
[[ $(grep -c '^\$ ' "$dir/example") -ge 4 ]] || { echo "FAIL no example in $readme"; exit 1; }

failures=0
check() {
    local command=$1 expected=$dir/expected
    [[ -z $command ]] && return
    if [[ $command =~ ^cat\ ([^ ]+)$ && ! -e $dir/work/${BASH_REMATCH[1]} ]]; then
        cp "$expected" "$dir/work/${BASH_REMATCH[1]}"
        return
    fi
    (cd "$dir/work" && PATH="$dir/bin:$PATH" bash -c "$command" >"$dir/got" 2>&1)
    if ! diff -u "$expected" "$dir/got"; then
        echo "FAIL \$ $command"
        failures=$((failures + 1))
    fi
}

command=""
: >"$dir/expected"
while IFS= read -r line; do
    if [[ $line == '$ '* ]]; then
        check "$command"
        command=${line#\$ }
        : >"$dir/expected"
    else
        printf '%s\n' "$line" >>"$dir/expected"
    fi
done <"$dir/example"
check "$command"

[[ $failures -eq 0 ]] && echo "README labels example: as shown"
exit $((failures > 0))
