#!/bin/bash
# The bash completion against the program: the subcommands, each subcommand's options and
# the types it completes are those the program's help lists, and words complete as typed.
#   completion_test.sh COMPLETION_SCRIPT PROGRAM
set -u
source "$1"
cli=$2
failures=0

# The completions for a command line whose last word is being typed.
completions() {
    COMP_WORDS=(zorvane-cli "$@")
    COMP_CWORD=$#
    _zorvane_cli
    printf '%s\n' "${COMPREPLY[@]}" | sort
}

expect() {
    local what=$1 expected=$2 got=$3
    if [[ $expected != "$got" ]]; then
        echo "FAIL $what: expected [$(echo $expected)] got [$(echo $got)]"
        failures=$((failures + 1))
    fi
}

lines() { printf '%s\n' "$@" | sort; }

# From the help: the subcommand list, a subcommand's long options, the type list.
help_subcommands() { "$cli" --help | sed -n '/^Subcommands:/,/^$/p' | awk 'NF > 1 { print $1 }' | sort; }
help_options() {
    "$cli" "$1" --help | sed -n '/^Options:/,/^$/p' | grep -o -- '--[a-z0-9-]*=\?' | sort
}
help_types() {
    "$cli" snes2pc --help | sed -n '/--type=TYPE/,/--header/p' | sed '1d;$d' | tr ', ' '\n\n' |
        grep . | sort
}
[[ $(help_subcommands | wc -l) -ge 4 && $(help_types | wc -l) -ge 7 ]] ||
    { echo "FAIL cannot read the program's help"; exit 1; }

expect "subcommands" "$(help_subcommands)" "$(completions '')"
expect "top-level options" "$(lines --help --version)" "$(completions -)"
for sub in $(help_subcommands); do
    expect "options of $sub" "$(help_options "$sub")" "$(completions "$sub" --)"
done
expect "types after -t" "$(help_types)" "$(completions snes2pc -t '')"
expect "types after --type" "$(lines hirom)" "$(completions pc2snes 8000 --type h)"
expect "types after --type=" "$(lines exhirom exlorom)" "$(completions pc2snes --type = ex)"
expect "types joined to -t" "$(lines -tzsnes-ram -tzsnes-vram)" "$(completions snes2pc -tzs)"
expect "an option's abbreviation" "$(lines --no-header)" "$(completions snes2pc --no)"
expect "help's subcommands" "$(lines pc2snes)" "$(completions help pc)"
expect "labels' formats after --to" "$(lines json)" "$(completions labels --to j)"
expect "labels' formats after --from=" "$(lines sym mlb asm json)" "$(completions labels --from = '')"
expect "labels' orders after --sort=" "$(lines address)" "$(completions labels --sort = ad)"

dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
touch "$dir/game.sfc" "$dir/game.smc" "$dir/-odd.sfc" "$dir/other.txt"
cd "$dir"
expect "detect's files" "$(lines game.sfc game.smc)" "$(completions detect --json game)"
expect "labels' files" "$(lines other.txt)" "$(completions labels --to=mlb oth)"
expect "files after --" "$(lines -odd.sfc)" "$(completions detect -- -o)"
expect "no files for addresses" "" "$(completions snes2pc ga)"
expect "an image after --rom" "$(lines game.sfc game.smc)" "$(completions read --rom game)"
expect "an image after --rom=" "$(lines game.sfc game.smc)" "$(completions snes2pc --rom = game)"
expect "checksum's image" "$(lines game.sfc game.smc)" "$(completions checksum game)"

[[ $failures -eq 0 ]] && echo "completion: all checks passed"
exit $((failures > 0))
