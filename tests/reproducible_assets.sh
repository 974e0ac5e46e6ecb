#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Two builds of the assets from the same sources, in two folders of different
# names, must write the same quorv.dat, quorvelin.bmp and window icon, byte for
# byte, and the same as the build's own.
#   reproducible_assets.sh PYTHON BUILDER LAYOUT PASSWORD DAT ESPEAK SOX BUILD-DIR
set -euo pipefail
python=$1 builder=$2 layout=$3 password=$4 dat=$5 espeak=$6 sox=$7 build=$8
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
build_in() {
    mkdir -p "$1"
    (cd "$1" && "$python" "$builder" --layout "$layout" --out "$1" --password "$password" \
        --dat "$dat" --espeak "$espeak" --sox "$sox" --icon "$1/quorv_icon.c")
}
start=$(date +%s%N)
build_in "$work/first" &
one=$!
build_in "$work/a second folder" &
two=$!
wait "$one"
wait "$two"
echo "two asset builds side by side: $(( ($(date +%s%N) - start) / 1000000 )) ms"
status=0
for f in quorv.dat quorvelin.bmp quorv_icon.c; do
    if ! cmp "$work/first/$f" "$work/a second folder/$f"; then
        echo "FAIL: $f differs between two builds"
        status=1
    fi
    if [ -e "$build/$f" ] && ! cmp "$work/first/$f" "$build/$f"; then
        echo "FAIL: $f differs from the build's own"
        status=1
    fi
done
[ "$status" = 0 ] && echo "the same files, byte for byte"
exit "$status"
