#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian packages are reproducible: two builds from two copies of the
# source tree, in folders of different names and depths, made at different
# times (each copy dated when it is made), with other time zones, locales,
# umasks and numbers of parallel jobs but the same SOURCE_DATE_EPOCH (the
# changelog's), give the same .deb files byte for byte (cmp; diffoscope,
# where it is installed, shows what differs).
#   reproducible.sh SOURCE-FOLDER OUTPUT-FOLDER
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
source "$here/lib.bash"
[ $# = 2 ] && [ -n "$1" ] && [ -n "$2" ] || fail "usage: reproducible.sh SOURCE-FOLDER OUTPUT-FOLDER"
top=$(cd "$1" && pwd)
need dpkg-buildpackage dpkg-dev dh debhelper
out=$(mkdir -p "$2" && cd "$2" && pwd)
case $out in / | "$top" | "${HOME:-/}") fail "the output folder must be a folder of its own, not $out" ;; esac
rm -rf "$out/first" "$out/second-build"
epoch=$(changelog_time "$top")
cores=$(nproc)

first=$out/first
second=$out/second-build/in/a/deeper/folder
mkdir -p "$first" "$second"
(umask 022 && PARALLEL=$cores build_packages "$top" "$first" SOURCE_DATE_EPOCH="$epoch" TZ=UTC LC_ALL=C.UTF-8)
sleep 1.1   # the second copy's files are dated later
(umask 002 && PARALLEL=$(((cores + 1) / 2)) build_packages "$top" "$second" SOURCE_DATE_EPOCH="$epoch" \
    TZ=Pacific/Kiritimati LC_ALL=C LANG=C)

debs=$(cd "$first" && find . -maxdepth 1 -name '*.deb' -printf '%f\n' | sort)
[ -n "$debs" ] || fail "the first build made no .deb files"
[ "$debs" = "$(cd "$second" && find . -maxdepth 1 -name '*.deb' -printf '%f\n' | sort)" ] ||
    fail "the two builds made other files: $(ls "$first") / $(ls "$second")"
differ=()
for f in $debs; do
    cmp -s "$first/$f" "$second/$f" || differ+=("$f")
done
if ((${#differ[@]})); then
    for f in "${differ[@]}"; do
        if command -v diffoscope >/dev/null; then
            diffoscope --text - "$first/$f" "$second/$f" 2>&1 | head -60 >&2 || true
        else
            diff <(dpkg-deb -c "$first/$f") <(dpkg-deb -c "$second/$f") | head -20 >&2 || true
        fi
    done
    fail "the builds differ in ${differ[*]}"
fi
echo "reproducible: ok (${debs//$'\n'/ }, SOURCE_DATE_EPOCH=$epoch, the same in both builds)"
