#!/usr/bin/env bash
# The Debian package made by CPack: the game's files under /usr, the menu
# entry and the icons, a stripped program, and the run-time dependencies
# found from the program's libraries (so that apt installs them).
#   deb.sh BUILD-FOLDER
set -euo pipefail
build=$(cd "$1" && pwd)
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
fail() { echo "PACKAGE FAIL: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$out") >"$out/cpack.log" 2>&1 || fail "cpack: $(tail -5 "$out/cpack.log")"
debs=("$out"/quorv_*.deb)
[ ${#debs[@]} = 1 ] && [ -f "${debs[0]}" ] || fail "no single quorv_*.deb: $(ls "$out")"
deb=${debs[0]}

files=$(dpkg-deb -c "$deb" | awk '$1 !~ /^d/ {print $6}' | sort)
expected="./usr/bin/quorv
./usr/share/applications/quorv.desktop
./usr/share/icons/hicolor/128x128/apps/quorv.png
./usr/share/icons/hicolor/16x16/apps/quorv.png
./usr/share/icons/hicolor/24x24/apps/quorv.png
./usr/share/icons/hicolor/256x256/apps/quorv.png
./usr/share/icons/hicolor/32x32/apps/quorv.png
./usr/share/icons/hicolor/48x48/apps/quorv.png
./usr/share/icons/hicolor/64x64/apps/quorv.png
./usr/share/quorv/quorv.dat
./usr/share/quorv/quorvelin.bmp"
[ "$files" = "$expected" ] || fail "files in the package: $(echo $files)"

depends=$(dpkg-deb -f "$deb" Depends)
for lib in liballegro4.4 libc6 libstdc++6; do
    grep -q "\b$lib\b" <<<"$depends" || fail "Depends lacks $lib: $depends"
done
[ "$(dpkg-deb -f "$deb" Package)" = quorv ] || fail "package name $(dpkg-deb -f "$deb" Package)"
[ "$(dpkg-deb -f "$deb" Section)" = games ] || fail "section $(dpkg-deb -f "$deb" Section)"

mkdir "$out/root"
dpkg-deb -x "$deb" "$out/root"
file_out=$(od -An -c -N4 "$out/root/usr/bin/quorv" | tr -d ' ')
[ "$file_out" = '177ELF' ] || fail "usr/bin/quorv is not a program"
if readelf -S "$out/root/usr/bin/quorv" | grep -q '\.debug_info'; then fail "the packaged program is not stripped"; fi
cmp -s "$out/root/usr/share/quorv/quorv.dat" "$build/quorv.dat" || fail "the packaged quorv.dat is not the built one"
echo "package: ok ($(basename "$deb"), Depends: $depends)"
