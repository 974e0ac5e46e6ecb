#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Benchmarks the real program under Xvfb and prints:
#   - the CPU time it uses while it waits 10 seconds on its first screen, as a
#     share of one core;
#   - the time from its start to its first presented frame, less the game's
#     own 1000 ms pause before the splash screen.
# Usage: bench/idle_cpu.sh [BUILD-DIR] [SECONDS]   (the CPU figures over SECONDS, 10 by default)
# BENCH_SCREEN sets the X server's screen (800x600x24 when not set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(readlink -f "${1:-$here/../build}")
seconds=${2:-10}
work=$(mktemp -d)
trap 'kill $game $xvfb 2>/dev/null || true; rm -rf "$work"' EXIT
game=""; xvfb=""

cc -O2 -o "$work/firstframe" "$here/firstframe.c" -lX11
# shellcheck disable=SC2046  # pkg-config gives its flags as words
cc -O2 -o "$work/bare" "$here/bare.c" $(pkg-config --libs allegro)
cp "$build/quorv" "$build/quorv.dat" "$build/quorvelin.bmp" "$work/"

# A display number of the X server's own choosing, told through a file.
exec 9>"$work/display"
Xvfb -displayfd 9 -screen 0 "${BENCH_SCREEN:-800x600x24}" -br -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
exec 9>&-
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done

start=$(date +%s%3N)
(cd "$work" && exec ./quorv) >/dev/null 2>&1 &
game=$!
first=$("$work/firstframe" "$start" 20000 || echo "none")

sleep 1
ticks=$(getconf CLK_TCK)
# share PID: the CPU time PID uses over SECONDS, in percent of one core
share() {
    local c0 c1 t0 t1
    c0=$(awk '{print $14 + $15}' "/proc/$1/stat"); t0=$(date +%s.%N)
    sleep "$seconds"
    c1=$(awk '{print $14 + $15}' "/proc/$1/stat"); t1=$(date +%s.%N)
    awk -v a="$c0" -v b="$c1" -v s="$t0" -v e="$t1" -v hz="$ticks" 'BEGIN { printf "%.2f", 100 * (b - a) / hz / (e - s) }'
}
game_share=$(share "$game")
kill "$game"; wait "$game" 2>/dev/null || true
"$work/bare" >/dev/null 2>&1 &
game=$!
sleep 1
bare_share=$(share "$game")

echo "waiting on the first screen: ${game_share}% of one core over ${seconds} s"
echo "the library alone (a window and a sleeping loop): ${bare_share}% of one core"
if [ "$first" = "none" ]; then
    echo "first presented frame: not seen within 20 s"
else
    echo "first presented frame: $((first - 1000)) ms after start (${first} ms less the game's 1000 ms pause)"
fi
