#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first frame after start, measured from outside on an X server that is
# already running (Xvfb, started once): RUNS starts of the game, each ended
# as soon as its first picture shows.  Prints the milliseconds from start to
# the first frame less the game's own 1000 ms pause (minimum / median /
# maximum), and with --steps the time to each step of one more start, traced
# (strace -f -tt).
#
# Usage: bench/firstframe.sh [--steps] [BUILD-DIR] [RUNS]
# BENCH_SCREEN sets the X server's screen (800x600x24 when not set).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
steps=0
if [ "${1:-}" = "--steps" ]; then steps=1; shift; fi
build=$(readlink -f "${1:-$here/../build}")
runs=${2:-15}
work=$(mktemp -d)
xvfb=""; game=""
cleanup() {
    [ -n "$game" ] && kill "$game" 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

cc -O2 -o "$work/firstframe" "$here/firstframe.c" -lX11
exec 9>"$work/display"
Xvfb -displayfd 9 -noreset -screen 0 "${BENCH_SCREEN:-800x600x24}" -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
for _ in $(seq 1 100); do [ -s "$work/display" ] && break; sleep 0.05; done
DISPLAY=":$(head -1 "$work/display")"
export DISPLAY
exec 9>&-
for _ in $(seq 1 100); do xdotool getdisplaygeometry >/dev/null 2>&1 && break; sleep 0.05; done
mkdir "$work/game"
cp "$build/quorv" "$build/quorv.dat" "$build/quorvelin.bmp" "$work/game/"
# A first start that is not counted: the files in the page cache.
(cd "$work/game" && exec ./quorv) >/dev/null 2>&1 & game=$!
"$work/firstframe" "$(date +%s%3N)" 20000 >/dev/null || true
kill "$game"; wait "$game" 2>/dev/null || true; game=""

figures=()
for _ in $(seq 1 "$runs"); do
    start=$(date +%s%3N)
    (cd "$work/game" && exec ./quorv) >/dev/null 2>&1 &
    game=$!
    first=$("$work/firstframe" "$start" 20000 || echo "")
    kill "$game" 2>/dev/null || true; wait "$game" 2>/dev/null || true; game=""
    [ -n "$first" ] && figures+=($((first - 1000)))
    sleep 0.3
done
printf '%s\n' "${figures[@]}" | sort -n | awk -v b="$build" '{ v[NR] = $1 }
    END { printf "first frame, ms after start less the 1000 ms pause, %d runs (min / median / max): %s / %s / %s  (%s)\n",
          NR, v[1], v[int((NR + 1) / 2)], v[NR], b }'

if [ "$steps" = 1 ]; then
    # Where the time goes before the pause, by the first system call of each
    # step of the start (strace -f -tt; tracing slows every call, so the
    # figures are larger than untraced ones, their shares comparable).
    (cd "$work/game" && exec strace -f -tt -o "$work/trace" ./quorv) >/dev/null 2>&1 &
    tracer=$!
    "$work/firstframe" "$(date +%s%3N)" 20000 >/dev/null || true
    # strace itself ignores SIGTERM while its program runs: the game is ended.
    kill "$(awk 'NR == 1 { print $1; exit }' "$work/trace")" 2>/dev/null || true
    wait "$tracer" 2>/dev/null || true
    awk '
        function ms(t,  p) { split(t, p, ":"); return (p[1] * 3600 + p[2] * 60 + p[3]) * 1000 }
        function step(label) {
            if (label in seen) return
            seen[label] = 1
            t = ms($2)
            printf "%8.1f ms  (+%6.1f)  %s\n", t - t0, t - last, label
            last = t
        }
        NR == 1 { main = $1; t0 = ms($2); last = t0; step("start (execve)") }
        $1 != main { next }
        /connect\(.*X11-unix/ { step("connecting to the X server (allegro_init)") }
        /openat\(.*\/locale\/|XCOMPOSE|\/Compose"/ { step("the locale and the input method (install_keyboard)") }
        /shmget\(/ { step("the window picture made (set_gfx_mode)") }
        /openat\(.*("\/dev\/snd|alsa\.conf")/ { step("opening the sound device (install_sound)") }
        /openat\(.*quorv\.dat"/ { step("opening the asset file (its check)") }
        /openat\(.*\/proc\/self\/fd\// { step("the library loads the asset file") }
        /clock_nanosleep\(/ { step("the 1000 ms pause begins"); exit }
    ' "$work/trace"
fi
