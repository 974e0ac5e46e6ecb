#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The player's session ends (SIGHUP, SIGTERM) or the terminal stops the game
# (SIGINT, SIGQUIT), at many moments: during start-up and the splash's black
# second, on the splash with the pointer moving, in the pause before the
# window choice, on the title, on a set-up screen, in play at a moment taken
# at random from the puzzle's opening pause to the seat's call, and while the
# light bar runs.  Every time the game must end within a second, by that
# signal (a shell sees 128 + its number), without word of a forced stop, and
# leave a valid state file and no temporary file beside it.
#
# Lanes run side by side, each with its own X server.  The early moments are
# tried again and again at random offsets for as long as the later ones take
# to be reached; the signals take turns.  QUORV_SIGNAL_SECONDS sets the early
# lanes' time (20 s by default).
source "$(dirname "$0")/lib.bash"

SMOKE_OUT=$SMOKE_OUT/signals
mkdir -p "$SMOKE_OUT"
RUNS_TOP=$SMOKE_OUT
LANE_SECONDS=${QUORV_SIGNAL_SECONDS:-20}
SIGNALS=(TERM INT HUP QUIT)
MARKER=$(shipped_marker)
ulimit -c 0    # SIGQUIT's default action would leave a core file

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# The game started as from a terminal: a script's background job would
# otherwise start with SIGINT and SIGQUIT ignored, and the game keeps what it
# was started with.
start_game_here() { start_game_in "$GAME_DIR" env --default-signal=INT,QUIT ./quorv; }

# The pointer wandering over the window until killed (input the background
# thread hands to the game while the signal comes).
jiggle() {
    while :; do xdotool mousemove $((RANDOM % 600 + 20)) $((RANDOM % 440 + 20)) 2>/dev/null || true; done
}

# A random wait of $1 to $2 seconds, in tenths.
sleep_between() { sleep "$(awk -v a="$1" -v b="$2" -v r="$RANDOM" 'BEGIN { printf "%.2f", a + (b - a) * r / 32767 }')"; }

# Send SIG$1 to the game (at moment $2) and check how it ends.
TRIALS=0
end_by() {
    local sig=$1 moment=$2 start took status=0 state log expected
    expected=$((128 + $(kill -l "$sig")))
    kill -0 "$GAME_PID" 2>/dev/null || fail "$moment: the game ended before SIG$sig: $(cat "$SMOKE_OUT/game.log")"
    start=$(now_ms)
    kill -s "$sig" "$GAME_PID"
    while kill -0 "$GAME_PID" 2>/dev/null && [ $(($(now_ms) - start)) -lt 3000 ]; do sleep 0.01; done
    took=$(($(now_ms) - start))
    if kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID"
        GAME_PID=""
        fail "$moment SIG$sig: the game still runs 3 s after the signal"
    fi
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    TRIALS=$((TRIALS + 1))
    state=$(state_check "$GAME_DIR/quorvelin.bmp" "$MARKER")
    log=$(cat "$SMOKE_OUT/game.log")
    echo "SIG$sig at $moment: status $status after $took ms, state file $state"
    [ "$status" = "$expected" ] || fail "$moment SIG$sig: exit status $status, expected $expected: $log"
    [ "$took" -le 1000 ] || fail "$moment SIG$sig: the game took $took ms to end"
    [ -z "$log" ] || fail "$moment SIG$sig: the game said: $log"
    case "$state" in ok*) ;; *) fail "$moment SIG$sig: state file $state" ;; esac
    local left
    left=$(find "$GAME_DIR" -name 'quorvelin.bmp?*' | head -1)
    [ -z "$left" ] || fail "$moment SIG$sig: a temporary file was left: $left"
}

# The screens before play, each clicked once it is up.
to_window_choice() {
    for _ in $(seq 1 100); do
        [ "$(colours "$(shot splash)")" -gt 50 ] && break
        sleep 0.1
    done
    sleep 0.3
    click_at 320 348             # the splash, away from the link
}
to_title() {
    to_window_choice
    click_next window-choice 163 378
}
to_set_up() {
    to_title
    click_next title 104 410     # play
    click_next mode 165 240      # mode 1
}
to_game() {
    to_set_up
    click_next seats 222 332     # 2 seats
    click_next computers 192 332 # no computer seat
    click_next target 270 405    # 60 000
}

# Until the light bar runs: two looks at its row that differ.
wait_for_spin() {
    local a b
    for _ in $(seq 1 60); do
        a=$(shot bar-a)
        sleep 0.1
        b=$(shot bar-b)
        [ "$(colours "$b")" -gt 50 ] && [ "$(region_diff "$a" "$b" 0 20 640 128)" -gt 200 ] && return 0
        sleep 0.2
    done
    fail "the light bar never ran"
}

# One lane: trials at one moment, again and again until the lane's time is
# up (or once, for the moments that take long to reach).
lane() {
    local name=$1 turn=$2 repeat=$3 ends
    GAME_DIR=$(mktemp -d)
    SMOKE_TMP=$(mktemp -d)
    SMOKE_OUT=$RUNS_TOP/$name
    mkdir -p "$SMOKE_OUT"
    XVFB_PID=""
    GAME_PID=""
    JIGGLE_PID=""
    trap '{ [ -n "$JIGGLE_PID" ] && kill "$JIGGLE_PID"; } 2>/dev/null || true; smoke_cleanup' EXIT
    start_x
    ends=$(($(now_ms) + LANE_SECONDS * 1000))
    while :; do
        local sig=${SIGNALS[$((turn % ${#SIGNALS[@]}))]}
        turn=$((turn + 1))
        rm -rf "$GAME_DIR"
        mkdir -p "$GAME_DIR"
        install_game
        start_game_here
        case "$name" in
        start*) sleep_between 0 1.1 ;;
        splash*) sleep 1.5; jiggle & JIGGLE_PID=$!; sleep_between 0.1 1 ;;
        pause*) to_window_choice; sleep_between 0.5 3 ;;
        title*) to_title; sleep 1; jiggle & JIGGLE_PID=$!; sleep_between 0.1 1 ;;
        set-up*) to_set_up; sleep 0.8; jiggle & JIGGLE_PID=$!; sleep_between 0.1 1 ;;
        play*) to_game; sleep_between 0.5 7 ;;
        spin*) to_game; wait_for_spin; sleep_between 0 0.5 ;;
        esac
        end_by "$sig" "$name"
        if [ -n "$JIGGLE_PID" ]; then kill "$JIGGLE_PID" 2>/dev/null || true; wait "$JIGGLE_PID" 2>/dev/null || true; JIGGLE_PID=""; fi
        [ "$repeat" = again ] && [ "$(now_ms)" -lt "$ends" ] || break
    done
    echo "$name: $TRIALS trials"
}

pids=()
names=()
run_lane() {
    lane "$@" >"$RUNS_TOP/$1.out" 2>&1 &
    pids+=($!)
    names+=("$1")
}
run_lane start-1 0 again
run_lane start-2 2 again
run_lane splash-1 1 again
run_lane splash-2 3 again
run_lane pause 0 again
run_lane title-1 1 again
run_lane title-2 2 again
run_lane set-up 3 once
run_lane play-1 0 once
run_lane play-2 1 once
run_lane spin-1 2 once
run_lane spin-2 3 once

wait_lanes "the game did not end well on every signal (see above)"
echo "smoke signals: $(cat "$RUNS_TOP"/*.out | grep -c '^SIG') trials, ok"
