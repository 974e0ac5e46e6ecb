#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window under Xvfb, measured from outside:
#   - the first frame after start (less the game's own 1000 ms pause);
#   - the CPU of every kind of screen while it waits (the game's share of one
#     core and the X server's beside it), the running light bar included;
#   - the light bar's rate of visible changes and the spread of their gaps;
#   - the time from a press to the first change of the window it causes
#     (median and 95th percentile over 50 presses, on the seats screen);
#   - with --clicks: of 20 clicks held 2, 5, 10, 20 and 50 ms, how many were
#     taken on the seats screen and on the title's help page.
# Every figure but the clicks is taken in each of RUNS runs and printed as
# minimum / median / maximum.  SPAN is the seconds each CPU figure is taken
# over (4 by default; the test run's short form takes 0.5).
#
# Usage: bench/platform.sh [--clicks] [BUILD-DIR] [RUNS] [SPAN]
# BENCH_SCREEN sets the X server's screen (800x600x24 when not set); on a
# display where the window opens enlarged, BENCH_SCALE gives its scale, so that
# the clicks and the watched places land where they show.  The game takes its
# own settings from the environment (QUORV_SCALE=1 for the picture unenlarged).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
clicks=0
if [ "${1:-}" = "--clicks" ]; then clicks=1; shift; fi
build=$(readlink -f "${1:-$here/../build}")
runs=${2:-3}
span=${3:-4}
work=$(mktemp -d)
game=""; xvfb=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/xprobe" "$here/xprobe.c" -lX11 -l:libXtst.so.6 -l:libXdamage.so.1 -lm
cc -O2 -o "$work/firstframe" "$here/firstframe.c" -lX11
scale=${BENCH_SCALE:-1}
screen=${BENCH_SCREEN:-800x600x24}
mid() { echo $(($1 * scale + scale / 2)); }     # the middle of a game pixel, on the display
far() { echo $(($1 * scale + scale - 1)); }     # the last display pixel of a game pixel
# xprobe with game pixels: each place the middle of its game pixel, each
# rectangle all of its game pixels.
probe() {
    local what=$1
    shift
    case $what in
    move | click | latency) set -- "$(mid "$1")" "$(mid "$2")" "${@:3}" ;;
    clicks) set -- "$(mid "$1")" "$(mid "$2")" "$3" "$4" ${5:+"$(mid "$5")"} ${6:+"$(mid "$6")"} ;;
    frames) set -- "$1" $(($2 * scale)) $(($3 * scale)) "$(far "$4")" "$(far "$5")" ;;
    still) set -- $(($1 * scale)) $(($2 * scale)) "$(far "$3")" "$(far "$4")" "$5" ;;
    esac
    "$work/xprobe" "$what" "$@"
}

# Nanoseconds of CPU all threads of process $1 have used.
cpu_ns() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{ s += $1 } END { printf "%d", s }'; }
# CPU of the game and of the X server over $1 seconds, "game xserver" in % of a core.
cpu_pair() {
    local g0 g1 x0 x1 t0 t1
    g0=$(cpu_ns "$game"); x0=$(cpu_ns "$xvfb"); t0=$(date +%s%N)
    sleep "$1"
    g1=$(cpu_ns "$game"); x1=$(cpu_ns "$xvfb"); t1=$(date +%s%N)
    awk -v a="$g0" -v b="$g1" -v c="$x0" -v d="$x1" -v s="$t0" -v e="$t1" \
        'BEGIN { printf "%.2f %.2f", 100 * (b - a) / (e - s), 100 * (d - c) / (e - s) }'
}

declare -A figures   # name -> space-separated values, one per run
record() { figures[$1]="${figures[$1]:-} $2"; }
measure_screen() {   # name seconds
    local pair
    pair=$(cpu_pair "$2")
    record "cpu $1 (game)" "${pair% *}"
    record "cpu $1 (X server)" "${pair#* }"
}

start_run() {
    exec 9>"$work/display"
    Xvfb -displayfd 9 -screen 0 "$screen" -nolisten tcp >/dev/null 2>&1 &
    xvfb=$!
    for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
    DISPLAY=":$(head -1 "$work/display")"
    export DISPLAY
    exec 9>&-
    for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
    rm -rf "$work/game"; mkdir "$work/game"
    cp "$build/quorv" "$build/quorv.dat" "$build/quorvelin.bmp" "$work/game/"
    local start
    start=$(date +%s%3N)
    (cd "$work/game" && exec ./quorv) >/dev/null 2>&1 &
    game=$!
    local first
    first=$("$work/firstframe" "$start" 20000 || echo "")
    [ -n "$first" ] && record "first frame, ms after start (less the 1000 ms pause)" "$((first - 1000))"
}

end_run() {
    kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; game=""
    kill "$xvfb" 2>/dev/null || true; wait "$xvfb" 2>/dev/null || true; xvfb=""
}

click_table() {   # name x y [reopen_x reopen_y]
    local name=$1; shift
    local hold line=""
    for hold in 2 5 10 20 50; do
        line="$line  ${hold} ms: $(probe clicks "$1" "$2" "$hold" 20 "${@:3}" | awk '{print $2}')/20"
    done
    echo "clicks taken, $name:$line"
}

for run in $(seq 1 "$runs"); do
    start_run
    sleep 1; probe move 600 60    # the pointer away from the link
    sleep 1; measure_screen "splash" "$span"
    probe click 320 348 60
    sleep 4.5; probe move 600 60; sleep 0.5
    measure_screen "window choice" "$span"
    probe click 163 378 60
    sleep 5.5; probe move 320 100; sleep 0.3
    measure_screen "title" "$span"
    probe click 320 410 60; sleep 0.8; probe move 320 100; sleep 0.3
    measure_screen "title help page" "$span"
    [ "$run" = 1 ] && [ "$clicks" = 1 ] && click_table "title help page (a click on nothing closes it)" 320 100 320 410
    probe click 320 410 60; sleep 0.8                   # help open again, then play
    probe click 104 410 60
    sleep 3.5; probe move 320 470; sleep 0.3
    measure_screen "mode" "$span"
    probe click 165 240 60
    sleep 3.5; probe move 320 460; sleep 0.3
    measure_screen "seats" "$span"
    [ "$run" = 1 ] && [ "$clicks" = 1 ] && click_table "seats screen (a press on nothing flashes it)" 320 460
    lat=$(probe latency 320 460 50)
    record "press to first change, median ms (seats)" "$(echo "$lat" | sed 's/.*median \([0-9.]*\).*/\1/')"
    record "press to first change, 95th percentile ms (seats)" "$(echo "$lat" | sed 's/.*percentile \([0-9.]*\).*/\1/')"
    probe click 270 332 60                              # 3 seats
    sleep 3.5; probe move 320 470; sleep 0.3
    measure_screen "computer seats" "$span"
    probe click 194 332 60                              # none
    sleep 3.5; probe move 320 470; sleep 0.3
    measure_screen "target" "$span"
    probe click 270 405 60                              # 60 000
    sleep 5; probe move 320 200                      # fade, lead-in, the bar runs
    sleep 0.5
    frames=$(probe frames 5 164 20 606 60)
    record "light bar changes a second" "$(echo "$frames" | awk '{print $2}')"
    record "light bar gap sd, ms" "$(echo "$frames" | sed 's/.*sd \([0-9.]*\).*/\1/')"
    record "light bar gaps under 15 ms" "$(echo "$frames" | sed 's/.* \([0-9]*\) of \([0-9]*\) under.*/\1/')"
    measure_screen "spin" "$span"
    for _ in 1 2 3 4 5 6; do                         # a stop that leaves a letter to pick
        probe click 583 254 60; probe move 320 200
        sleep 6
        probe still 164 20 606 60 1500 && break
    done
    measure_screen "letter pick" "$span"
    record "game's resident memory, MB (letter pick)" "$(awk '/^VmRSS/ { printf "%.1f", $2 / 1024 }' /proc/"$game"/status)"
    end_run
done

summary() {
    sort -n | awk '{ v[NR] = $1 } END { if (NR) printf "%s / %s / %s", v[1], v[int((NR + 1) / 2)], v[NR] }'
}
echo "figures over $runs runs (min / median / max) for $build on $screen, QUORV_SCALE=${QUORV_SCALE:-unset}:"
for name in "${!figures[@]}"; do
    printf '  %-60s %s\n' "$name" "$(tr ' ' '\n' <<<"${figures[$name]}" | grep -v '^$' | summary)"
done | sort
