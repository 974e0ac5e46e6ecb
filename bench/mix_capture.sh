#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game's mixed sound, captured and measured.
#
#   bench/mix_capture.sh [PATH-TO-QUORV [SECONDS [OUTPUT-DIR]]]
#
# Runs the real program under Xvfb with an ALSA "file" plugin as its default
# sound device (an .asoundrc in a private HOME), paced to real time by
# alsa_pace.c, and plays a scripted game: through the screens before play into
# mode 1 with two seats, the second one the computer's, and no target; the
# human seat stops the bar with the stop button and clicks letters in order of
# frequency, the computer plays its own turns, solved puzzles are clicked
# away.  After SECONDS (default 300) of play, Escape ends the game and
# mix_levels.py prints the figures of the capture: peaks and clipping, every
# sound's level, the announcer against the music while it speaks, the bands
# of both, the spin ratchet against the music.  The capture (capture.wav) and
# the screenshots stay in OUTPUT-DIR (default: a new folder in /tmp).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(dirname "$here")
quorv=${1:-$root/build/quorv}
seconds=${2:-300}
out=${3:-$(mktemp -d -t quorv-mix.XXXXXX)}
mkdir -p "$out"
out=$(readlink -f "$out")
build=$(dirname "$(readlink -f "$quorv")")

python=""
if [ -f "$build/CMakeCache.txt" ]; then
    python=$(sed -n 's/^QUORV_PYTHON:FILEPATH=//p' "$build/CMakeCache.txt")
fi
[ -n "$python" ] || python=python3

source "$root/tests/smoke/lib.bash" "$quorv" "$out"

# The pacing shim and the capture device.
cc -shared -fPIC -O2 -o "$GAME_DIR/alsa_pace.so" "$here/alsa_pace.c" -ldl
mkdir -p "$GAME_DIR/home"
cat >"$GAME_DIR/home/.asoundrc" <<ASOUND
pcm.!default {
    type file
    slave.pcm "null"
    file "$out/capture.wav"
    format "wav"
}
ASOUND
rm -f "$out/capture.wav"

start_x
install_game
(cd "$GAME_DIR" && HOME="$GAME_DIR/home" LD_PRELOAD="$GAME_DIR/alsa_pace.so" exec ./quorv) >"$out/game.log" 2>&1 &
GAME_PID=$!
started=$SECONDS
for _ in $(seq 1 100); do
    xdotool search --name '^quorv$' >/dev/null 2>&1 && break
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended before its window appeared"
    sleep 0.1
done

sleep 2
click_at 320 348                # the splash, away from the link
click_next window-choice 163 378
click_next title 104 410        # play
click_next mode 165 240         # mode 1
click_next seats 222 332        # two seats
click_next computers 240 332    # one of them the computer's
click_next target 570 330   # no limit

# The game: stop, pick, again.  Presses made while they mean nothing (the
# computer's turn, a spin still in its lead-in) do nothing.
letters=(176 357  282 357  73 359  97 420  180 392  152 392  130 357  253 357  268 392  295 392
         149 357  95 392  119 420  118 392  172 420  200 357  229 357  236 420  210 392  96 357
         147 420  69 392  303 357  211 420  237 392  264 420)
end=$((SECONDS + seconds))
n=0
while [ $SECONDS -lt $end ]; do
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended during the capture"
    click_at 583 254            # the stop button
    sleep 1.6
    click_at "${letters[$((2 * (n % 26)))]}" "${letters[$((2 * (n % 26) + 1))]}"
    n=$((n + 1))
    move_to 400 300
    sleep 2.2
done
shot last-moment >/dev/null
hold_key Escape 3.5
wait_game_exit 15
[ "$GAME_STATUS" = "0" ] || fail "the game did not end on Escape (status $GAME_STATUS)"
# Allegro hands ALSA unsigned 16-bit samples, which the file plugin writes
# under a header that says signed: every player hears the capture as noise
# at full scale.  Make it the signed file its header says it is (mix_levels.py
# reads either).
"$python" - "$out/capture.wav" <<'FIX'
import sys
import numpy as np
path = sys.argv[1]
raw = bytearray(open(path, "rb").read())
at = raw.find(b"data") + 8
body = np.frombuffer(raw, dtype="<u2", count=(len(raw) - at) // 2, offset=at)
if len(body) and np.median(body[:88200]) > 16384:
    raw[at:at + 2 * len(body)] = (body ^ 0x8000).astype("<u2").tobytes()
    open(path, "wb").write(raw)
FIX
captured=$(( $(stat -c %s "$out/capture.wav") / 176400 ))
echo "captured $captured s of sound in $out/capture.wav"
# The game mixes a period at every tick of its sound thread: on a machine too
# busy to run that thread in time, the capture falls behind the clock and
# sounds meet in it that never met in the game.
ran=$((SECONDS - started))
if [ $((captured * 10)) -lt $((ran * 9)) ]; then
    echo "warning: $captured s of sound for $ran s of play: the machine was too busy, the figures are not the game's"
fi
"$python" "$here/mix_levels.py" "$out/capture.wav" "$build/asset-src"
