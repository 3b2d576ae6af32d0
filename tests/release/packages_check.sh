#!/bin/bash
# The release packages as a user gets them. Builds them with CPack from the two trees (into
# WORK, not build/dist), lists each package's files against what it must hold, and runs the
# programs from unpacked copies: zorvane-cli from the tar.gz and the .deb, zorvane-cli.exe
# from the zip under Wine, and the tar.gz's zorvane launcher, headless, which must bring up
# the window. Exit status 77 (skipped) without a built native tree.
#
#   packages_check.sh NATIVE_TREE WINDOWS_TREE WORK WINE_RUN WINE_STATE DRIVER VERSION_TEXT
# (the one version the packages' names and fields, --version and the man pages show)
set -u
if [ $# -ne 7 ]; then
    echo "usage: packages_check.sh NATIVE_TREE WINDOWS_TREE WORK WINE_RUN WINE_STATE DRIVER" \
        "VERSION_TEXT" >&2
    exit 2
fi
native=$1 windows=$2 work=$3 wine_run=$4 wine_state=$5 driver=$6
version=$7 version_text=$7
SkipStatus=77
Sample=808000

if [ ! -x "$native/zorvane-cli" ] || [ ! -f "$native/CPackConfig.cmake" ]; then
    echo "No built native tree at '$native': the Linux packages cannot be made; skipped."
    exit $SkipStatus
fi

failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}
# Prints the regular files of a "tar tv"-style listing, one path a line, sorted.
files_of() { awk '/^-/ { print $NF }' | sed 's|^\./||' | sort; }
expect_files() { # NAME EXPECTED(newline-separated) ACTUAL
    if [ "$2" != "$3" ]; then
        fail "$1 holds the wrong files:"
        diff <(printf '%s\n' "$2") <(printf '%s\n' "$3") | sed 's/^/    /'
    fi
}
expect_same() { # WHAT EXPECTED ACTUAL
    [ "$2" = "$3" ] || fail "$1: expected '$2', got '$3'"
}
# An executable built without its debug sections, by the objdump for its format.
expect_stripped() { # OBJDUMP FILE
    if "$1" -h "$2" | grep -q '\.debug_'; then
        fail "$2 is not stripped"
    fi
}

rm -rf "$work" && mkdir -p "$work/dist" || exit 1
for tree in "$native" "$windows"; do
    if ! cpack --config "$tree/CPackConfig.cmake" -B "$work/dist" >"$work/cpack.log" 2>&1; then
        cat "$work/cpack.log"
        fail "cpack failed in $tree"
        exit 1
    fi
done

zip=$work/dist/zorvane-$version-win64.zip
tgz=$work/dist/zorvane-$version-linux-x86_64.tar.gz
deb=$work/dist/zorvane_${version}_amd64.deb
for package in "$zip" "$tgz" "$deb"; do
    [ -f "$package" ] || fail "no package $(basename "$package")"
done
[ $failures = 0 ] || exit 1

linux_files="bin/zorvane
bin/zorvane-cli
lib/zorvane/Zorvane.exe
share/applications/zorvane.desktop
share/doc/zorvane/LICENSE
share/doc/zorvane/README.md
share/doc/zorvane/copyright
share/icons/hicolor/256x256/apps/zorvane.png
share/man/man1/zorvane-cli.1.gz
share/man/man1/zorvane.1.gz"
linux_files+=$'\nshare/bash-completion/completions/zorvane-cli
share/fish/vendor_completions.d/zorvane-cli.fish
share/zsh/vendor-completions/_zorvane-cli'

top=zorvane-$version-win64
expect_files "the zip" "$(printf '%s\n' LICENSE.txt README.txt Zorvane.exe zorvane-cli.exe |
    sed "s|^|$top/|" | sort)" "$(cmake -E tar tvf "$zip" | files_of)"
top=zorvane-$version-linux-x86_64
expect_files "the tar.gz" "$(printf '%s\n' "$linux_files" | sed "s|^|$top/|" | sort)" \
    "$(tar tvzf "$tgz" | files_of)"
expect_files "the .deb" "$(printf '%s\n' "$linux_files" | sed 's|^|usr/|' | sort)" \
    "$(dpkg-deb -c "$deb" | files_of)"

expect_same "the .deb's name" zorvane "$(dpkg-deb -f "$deb" Package)"
expect_same "the .deb's version" "$version" "$(dpkg-deb -f "$deb" Version)"
expect_same "the .deb's recommendation" wine "$(dpkg-deb -f "$deb" Recommends)"
expect_same "the .deb's suggestion" bash-completion "$(dpkg-deb -f "$deb" Suggests)"
# No field holds a made-up value.
if dpkg-deb -f "$deb" | grep -qi 'example\.\(org\|com\)'; then
    fail "the .deb's fields hold a placeholder: $(dpkg-deb -f "$deb" | grep -i example)"
fi
# The man pages are gzip files that man reads; the copyright is machine-readable.
mkdir -p "$work/contents" && dpkg-deb -x "$deb" "$work/contents"
for page in "$work/contents/usr/share/man/man1/"*.gz; do
    gzip -t "$page" 2>/dev/null || fail "$page is not a gzip file"
done
head -1 "$work/contents/usr/share/doc/zorvane/copyright" | grep -q '^Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/$' ||
    fail "the copyright file is not machine-readable"
main_categories=$(grep '^Categories=' "$work/contents/usr/share/applications/zorvane.desktop" |
    tr ';=' '\n\n' | grep -cx 'AudioVideo\|Audio\|Video\|Development\|Education\|Game\|Graphics\|Network\|Office\|Science\|Settings\|System\|Utility')
expect_same "the desktop entry's main categories" 1 "$main_categories"
case "$(dpkg-deb -f "$deb" Depends)" in
*wine*) fail "the .deb depends on wine; it may only recommend it" ;;
"") fail "the .deb names no dependencies" ;;
esac

# Unpacked copies.
mkdir -p "$work/tgz" "$work/deb" "$work/zip"
if ! { tar xzf "$tgz" -C "$work/tgz" && dpkg-deb -x "$deb" "$work/deb" &&
    (cd "$work/zip" && cmake -E tar xf "$zip"); }; then
    fail "a package did not unpack"
    exit 1
fi
tgz_root=$work/tgz/zorvane-$version-linux-x86_64
zip_root=$work/zip/zorvane-$version-win64

for program in "$tgz_root/bin/zorvane-cli" "$work/deb/usr/bin/zorvane-cli"; do
    expect_same "$program --version" "zorvane-cli $version_text" "$("$program" --version)"
    expect_same "$program snes2pc $Sample" "$("$native/zorvane-cli" snes2pc "$Sample")" \
        "$("$program" snes2pc "$Sample")"
    expect_stripped objdump "$program"
done
for program in "$tgz_root/bin/zorvane" "$tgz_root/bin/zorvane-cli"; do
    [ -x "$program" ] || fail "$program is not executable"
done
expect_stripped x86_64-w64-mingw32-objdump "$zip_root/Zorvane.exe"
expect_stripped x86_64-w64-mingw32-objdump "$tgz_root/lib/zorvane/Zorvane.exe"
cmp -s "$zip_root/Zorvane.exe" "$tgz_root/lib/zorvane/Zorvane.exe" ||
    fail "the zip and the tar.gz carry different Zorvane.exe"

expect_same "zorvane-cli.exe from the zip" "zorvane-cli $version_text" \
    "$("$wine_run" "$wine_state" "$zip_root/zorvane-cli.exe" --version)"
expect_same "zorvane-cli.exe snes2pc $Sample" "$("$native/zorvane-cli" snes2pc "$Sample")" \
    "$("$wine_run" "$wine_state" "$zip_root/zorvane-cli.exe" snes2pc "$Sample")"

# The launcher, headless: Wine is the test session's (through wine-run), the program the
# unpacked one. The window comes up, takes an address and closes; the launcher ends with 0.
shim=$work/wine-shim
printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$wine_run" "$wine_state" >"$shim" && chmod +x "$shim"
# The session's prefix exists, so the launcher starts the program at once.
WINE=$shim WINEPREFIX=$wine_state/prefix "$tgz_root/bin/zorvane" &
launcher=$!
texts=$("$wine_run" "$wine_state" "$driver" type "$Sample")
case "$texts" in
*"SNES field: $Sample"*) ;;
*) fail "the launched window did not take the address: $texts" ;;
esac
if "$wine_run" "$wine_state" "$driver" close; then
    wait "$launcher"
    expect_same "the launcher's exit status" 0 "$?"
else
    fail "the launched window did not close"
    kill "$launcher" 2>/dev/null # the session's stop ends what it started
    wait "$launcher"
fi

if [ $failures != 0 ]; then
    echo "$failures package check(s) failed"
    exit 1
fi
echo "Packages checked: $(basename "$zip") $(basename "$tgz") $(basename "$deb")"
rm -rf "$work"
