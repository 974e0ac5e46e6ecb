#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages as a Debian games packager checks them: dpkg-buildpackage
# makes quorv (the program, for this architecture) and quorv-data (the asset
# file, the shipped state file and the puzzle pack, for all); lintian -EvIL
# +pedantic finds no error or warning in either; each holds exactly its files,
# in /usr/games and /usr/share/games/quorv; the program is hardened and
# stripped; both install with dpkg into a scratch root, where the program
# answers --help and --version and checks the shipped puzzle pack by its name
# without a display, the menu entry and the metainfo are valid, and the game
# starts from /usr/games, finds its data and ends on Escape.
#   deb.sh SOURCE-FOLDER OUTPUT-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
[ $# = 2 ] && [ -n "$1" ] && [ -n "$2" ] || fail "usage: deb.sh SOURCE-FOLDER OUTPUT-FOLDER"
top=$(cd "$1" && pwd)
need dpkg-buildpackage dpkg-dev dh debhelper lintian lintian appstreamcli appstream \
     desktop-file-validate desktop-file-utils Xvfb xvfb xdotool xdotool
out=$(mkdir -p "$2" && cd "$2" && pwd)
case $out in / | "$top" | "${HOME:-/}") fail "the output folder must be a folder of its own, not $out" ;; esac
rm -rf "${out:?}/build" "${out:?}/root" "${out:?}/home"
mkdir -p "$out/build"

version=$(changelog_version "$top")
arch=$(dpkg --print-architecture)
build_packages "$top" "$out/build"
echo "built: $(cd "$out/build" && find . -maxdepth 1 -name '*.deb' -printf '%f ')"
deb=$out/build/quorv_${version}_${arch}.deb
data=$out/build/quorv-data_${version}_all.deb
[ -f "$deb" ] && [ -f "$data" ] || fail "no quorv_${version}_${arch}.deb and quorv-data_${version}_all.deb: $(ls "$out/build")"

# --- the control fields ----------------------------------------------------------
field() { dpkg-deb -f "$1" "$2"; }
[ "$(field "$deb" Architecture)" = "$arch" ] || fail "quorv is for $(field "$deb" Architecture), not $arch"
[ "$(field "$data" Architecture)" = all ] || fail "quorv-data is for $(field "$data" Architecture), not all"
for p in "$deb" "$data"; do
    [ "$(field "$p" Section)" = games ] || fail "$(basename "$p"): section $(field "$p" Section)"
    if dpkg-deb -f "$p" | grep -Ei >/dev/null 'example\.(org|com|net)|placeholder'; then
        fail "$(basename "$p") carries a placeholder address: $(dpkg-deb -f "$p" | grep -Ei 'example|placeholder')"
    fi
done
depends=$(field "$deb" Depends)
for dep in "quorv-data (= $version)" liballegro4.4 libc6 libstdc++6; do
    grep -qF "$dep" <<<"$depends" || fail "quorv's Depends lacks $dep: $depends"
done

# --- lintian: no error, no warning -----------------------------------------------
lint_status=0
lintian -EvIL +pedantic --fail-on error,warning --color never "$deb" "$data" >"$out/lintian.txt" 2>&1 ||
    lint_status=$?
grep -Ev '^N: |running with root privileges' "$out/lintian.txt" | sed 's/^/lintian: /' || true
if [ "$lint_status" != 0 ] || grep -Eq '^[EW]: ' "$out/lintian.txt"; then
    fail "lintian (status $lint_status): $(grep -Ev '^N: ' "$out/lintian.txt" | tr '\n' ';')"
fi

# --- what each package holds -------------------------------------------------------
files() { dpkg-deb -c "$1" | awk '$1 !~ /^d/ {print $6}' | sort; }
expected_program="./usr/games/quorv
./usr/share/applications/quorv.desktop
./usr/share/doc/quorv/CREDITS.md
./usr/share/doc/quorv/NEWS.md.gz
./usr/share/doc/quorv/README.md.gz
./usr/share/doc/quorv/changelog.gz
./usr/share/doc/quorv/copyright
./usr/share/icons/hicolor/128x128/apps/quorv.png
./usr/share/icons/hicolor/16x16/apps/quorv.png
./usr/share/icons/hicolor/24x24/apps/quorv.png
./usr/share/icons/hicolor/256x256/apps/quorv.png
./usr/share/icons/hicolor/32x32/apps/quorv.png
./usr/share/icons/hicolor/48x48/apps/quorv.png
./usr/share/icons/hicolor/64x64/apps/quorv.png
./usr/share/man/man6/quorv.6.gz
./usr/share/metainfo/invalid.quorv.quorv.metainfo.xml"
expected_data="./usr/share/doc/quorv-data/CREDITS.md
./usr/share/doc/quorv-data/changelog.gz
./usr/share/doc/quorv-data/copyright
./usr/share/games/quorv/puzzles/everyday.txt
./usr/share/games/quorv/quorv.dat
./usr/share/games/quorv/quorvelin.bmp"
[ "$(files "$deb")" = "$expected_program" ] || fail "files in quorv: $(files "$deb" | tr '\n' ' ')"
[ "$(files "$data")" = "$expected_data" ] || fail "files in quorv-data: $(files "$data" | tr '\n' ' ')"

# --- installed with dpkg into a scratch root -----------------------------------------
root=$out/root
mkdir -p "$root/var/lib/dpkg/info" "$root/var/lib/dpkg/updates"
: >"$root/var/lib/dpkg/status"
as_user=()
[ "$(id -u)" = 0 ] || as_user=(--force-not-root)
# (the libraries the program needs are this system's, not the scratch root's)
dpkg --root="$root" "${as_user[@]}" --force-depends --log=/dev/null -i "$data" "$deb" >"$out/dpkg.log" 2>&1 ||
    fail "dpkg -i into the scratch root: $(cat "$out/dpkg.log")"
dpkg --root="$root" -L quorv | grep -x /usr/games/quorv >/dev/null || fail "dpkg does not list /usr/games/quorv for quorv"
program=$root/usr/games/quorv

# hardened with Debian's flags, and stripped (the tools' output is read whole:
# grep -q closing the pipe early would fail the pipe)
header=$(readelf -h "$program")
dynamic=$(readelf -d "$program")
segments=$(readelf -l -W "$program")
symbols=$(readelf --dyn-syms -W "$program")
sections=$(readelf -S -W "$program")
grep -q 'Type:.*DYN' <<<"$header" || fail "the program is not position-independent"
grep -Eq 'BIND_NOW|FLAGS.*\bNOW\b' <<<"$dynamic" || fail "the program is not linked with -z now (bindnow)"
grep -q GNU_RELRO <<<"$segments" || fail "the program has no read-only relocations (relro)"
grep -q '__stack_chk_fail' <<<"$symbols" || fail "the program has no stack protector"
grep -Eq '__[a-z_]+_chk@' <<<"$symbols" || fail "the program has no fortified functions"
if grep -Eq '\.debug_|\.comment' <<<"$sections"; then
    fail "the packaged program carries debugging or unneeded sections: $(grep -E '\.debug_|\.comment' <<<"$sections")"
fi

# --help and --version on the terminal, without a display
help_status=0
env -u DISPLAY "$program" --help >"$out/help.txt" 2>&1 || help_status=$?
[ "$help_status" = 0 ] || fail "quorv --help: status $help_status: $(cat "$out/help.txt")"
for s in --help --version "A to Z" "Escape, held" "F1, held" "Tab, held" /usr/share/games/quorv XDG_STATE_HOME; do
    grep -qF -- "$s" "$out/help.txt" || fail "quorv --help does not mention $s"
done
[ "$(env -u DISPLAY "$program" --version 2>&1)" = "quorv $version" ] ||
    fail "quorv --version says '$(env -u DISPLAY "$program" --version 2>&1)', the changelog $version"
# the shipped puzzle pack, found by its name and checked whole, without a display
pack_status=0
env -u DISPLAY HOME="$out/check-home" "$program" --check-puzzles everyday >"$out/pack.txt" 2>&1 || pack_status=$?
[ "$pack_status" = 0 ] || fail "quorv --check-puzzles everyday: status $pack_status: $(head -5 "$out/pack.txt")"
pack_end=$(tail -1 "$out/pack.txt")
case $pack_end in
"$root/usr/share/games/quorv/puzzles/everyday.txt: "[0-9]*" puzzles, every one fits the board;"*) ;;
*) fail "quorv --check-puzzles everyday ends with: $pack_end" ;;
esac
pack_count=${pack_end#*everyday.txt: }
[ "${pack_count%% *}" -ge 200 ] || fail "the shipped pack has ${pack_count%% *} puzzles, fewer than 200"
metainfo=$root/usr/share/metainfo/invalid.quorv.quorv.metainfo.xml
grep -q "<release version=\"$version\"" "$metainfo" || fail "the metainfo has no release $version"
grep -q "^## $version " "$top/NEWS.md" || fail "NEWS.md has no entry for $version"
zcat "$root/usr/share/man/man6/quorv.6.gz" | grep -E "^\.TH QUORV 6 .*\"quorv $version\"" >/dev/null ||
    fail "the manual page is not the one of quorv $version"

# the menu entry, the metainfo and the manual page
desktop-file-validate "$root/usr/share/applications/quorv.desktop" >"$out/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$out/desktop.log")"
appstreamcli validate-tree --pedantic --no-net "$root" >"$out/appstream.log" 2>&1 ||
    fail "appstreamcli validate-tree: $(cat "$out/appstream.log")"
appstreamcli validate --pedantic --no-net "$metainfo" >>"$out/appstream.log" 2>&1 ||
    fail "appstreamcli validate: $(cat "$out/appstream.log")"
man_out=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$root/usr/share/man/man6/quorv.6.gz" 2>&1 >/dev/null) ||
    fail "man: $man_out"
[ -z "$man_out" ] || fail "the manual page has faults: $man_out"
man_text=$(LC_ALL=C.UTF-8 MANWIDTH=80 man -l "$root/usr/share/man/man6/quorv.6.gz" 2>/dev/null)
for s in OPTIONS KEYS FILES --help --version "$(printf 'XDG_STATE_HOME')" /usr/share/games/quorv/quorv.dat; do
    grep -qF -- "$s" <<<"$man_text" || fail "the manual page does not mention $s"
done

# --- the installed game starts from /usr/games -----------------------------------
home=$out/home
mkdir -p "$home"
before=$(cd "$root" && find usr -type f | sort | md5sum)
number_file=$out/display
: >"$number_file"
Xvfb -displayfd 3 -screen 0 800x600x24 -nolisten tcp -noreset 3>"$number_file" >/dev/null 2>&1 &
xvfb=$!
game=""
trap '[ -n "$game" ] && kill -KILL "$game" 2>/dev/null; kill "$xvfb" 2>/dev/null || true' EXIT
for _ in $(seq 1 100); do
    [ -s "$number_file" ] && DISPLAY=":$(cat "$number_file")" xdotool getdisplaygeometry >/dev/null 2>&1 && break
    sleep 0.05
done
DISPLAY=":$(cat "$number_file")"
export DISPLAY
(cd / && exec env -u XDG_STATE_HOME HOME="$home" "$program") >"$out/game.log" 2>&1 &
game=$!
for _ in $(seq 1 200); do
    xdotool search --name '^quorv$' >/dev/null 2>&1 && break
    kill -0 "$game" 2>/dev/null || fail "the installed game ended before its window showed: $(cat "$out/game.log")"
    sleep 0.05
done
xdotool search --name '^quorv$' >/dev/null 2>&1 || fail "the installed game showed no window"
sleep 1
xdotool keydown Escape
status=timeout
for _ in $(seq 1 100); do
    if ! kill -0 "$game" 2>/dev/null; then
        status=0
        wait "$game" || status=$?
        game=""
        break
    fi
    sleep 0.1
done
xdotool keyup Escape
[ "$status" = 0 ] || fail "the installed game, on Escape: status $status: $(cat "$out/game.log")"
[ ! -s "$out/game.log" ] || fail "the installed game said: $(cat "$out/game.log")"
[ "$(stat -c %a "$home/.local/state/quorv" 2>/dev/null)" = 700 ] ||
    fail "the installed game made no private state folder in the player's home"
[ "$(cd "$root" && find usr -type f | sort | md5sum)" = "$before" ] || fail "the game wrote into the installed tree"

echo "package: ok ($(basename "$deb"), $(basename "$data"); Depends: $depends)"
