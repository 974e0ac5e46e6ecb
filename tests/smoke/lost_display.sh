#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The window system goes away while the game runs: its X server is killed, or
# the server drops the game's connection (as for a killed client).  At the
# splash, on the title, in play, and just before and just after the state
# file is written at the first puzzle's start.  Every time the game must end
# within a second, with the same one line and the same status, and leave a
# valid state file (a 42x32 8-bit picture with exactly one marker) and no
# shared memory behind.
#
# The ten runs go side by side, each with its own X server and game folder.
source "$(dirname "$0")/lib.bash"

SMOKE_OUT=$SMOKE_OUT/lost-display
mkdir -p "$SMOKE_OUT"
RUNS_TOP=$SMOKE_OUT
EXPECTED_STATUS=3
EXPECTED_LINE="quorv: the connection to the display was lost; the game has ended"

MARKER=$(shipped_marker)

now_ms() { echo $(( $(date +%s%N) / 1000000 )); }

# The screens before play, by the clock as walk.sh takes them.
walk_to_title() {
    sleep 2
    click_at 320 348       # the splash, away from the link
    sleep 5
    click_at 163 378       # the window choice: window
    sleep 5.5
}
walk_to_game() {
    walk_to_title
    click_at 104 410       # play
    sleep 3; click_at 165 240    # mode 1
    sleep 3; click_at 222 332    # 2 seats
    sleep 3; click_at 192 332    # no computer seat
    sleep 3; click_at 270 405    # target 60 000
}

# Wait up to $1 seconds for the state file to be replaced.
wait_for_write() {
    local before
    before=$(stat -c %i:%Y:%s "$GAME_DIR/quorvelin.bmp")
    for _ in $(seq 1 $(($1 * 100))); do
        [ "$(stat -c %i:%Y:%s "$GAME_DIR/quorvelin.bmp" 2>/dev/null)" != "$before" ] && return 0
        sleep 0.01
    done
    return 1
}

one_run() {
    local moment=$1 way=$2
    GAME_DIR=$(mktemp -d)
    SMOKE_TMP=$(mktemp -d)
    SMOKE_OUT=$RUNS_TOP/$moment-$way
    mkdir -p "$SMOKE_OUT"
    XVFB_PID=""
    GAME_PID=""
    trap smoke_cleanup EXIT
    start_x
    install_game
    shm_snapshot
    start_game
    case "$moment" in
    splash) sleep 2 ;;
    title) walk_to_title ;;
    play) walk_to_game; sleep 9 ;;
    before-write) walk_to_game; sleep 1 ;;
    after-write) walk_to_game; wait_for_write 30 || fail "$moment/$way: the state file was never written" ;;
    esac
    kill -0 "$GAME_PID" 2>/dev/null || fail "$moment/$way: the game ended early: $(cat "$SMOKE_OUT/game.log")"
    local written=no
    [ "$(state_check "$GAME_DIR/quorvelin.bmp" "$MARKER")" = "ok 1" ] || written=yes

    local start
    start=$(now_ms)
    if [ "$way" = server ]; then
        kill -KILL "$XVFB_PID"
        { wait "$XVFB_PID"; } 2>/dev/null || true
    else
        xdotool search --name '^quorv$' | head -1 | xargs -r xdotool windowkill
    fi
    while kill -0 "$GAME_PID" 2>/dev/null && [ $(($(now_ms) - start)) -lt 5000 ]; do sleep 0.01; done
    local took=$(($(now_ms) - start)) status=0
    kill -0 "$GAME_PID" 2>/dev/null && fail "$moment/$way: the game still runs 5 s after the display went"
    wait "$GAME_PID" || status=$?
    local shm=gone
    shm_gone "$GAME_PID" || shm="left behind: segment $(segments_of "$GAME_PID" | tr '\n' ' ')"
    GAME_PID=""
    [ "$way" = server ] && XVFB_PID=""

    local state log
    state=$(state_check "$GAME_DIR/quorvelin.bmp" "$MARKER")
    log=$(cat "$SMOKE_OUT/game.log")
    echo "lost display at $moment ($way; state file written before: $written): status $status after $took ms," \
         "state file $state, shared memory $shm"
    [ "$status" = "$EXPECTED_STATUS" ] || fail "$moment/$way: exit status $status, expected $EXPECTED_STATUS: $log"
    [ "$took" -le 1000 ] || fail "$moment/$way: the game took $took ms to end"
    [ "$log" = "$EXPECTED_LINE" ] || fail "$moment/$way: the game said: $log"
    case "$state" in ok*) ;; *) fail "$moment/$way: state file $state" ;; esac
    [ "$shm" = gone ] || fail "$moment/$way: the game's shared memory was $shm"
    # written the moment it was: the marker one slot on from the shipped one
    if [ "$moment" = after-write ] && [ "$state" != "ok 2" ]; then fail "$moment/$way: state file $state, expected ok 2"; fi
}

pids=()
names=()
for moment in splash title play before-write after-write; do
    for way in server connection; do
        one_run "$moment" "$way" >"$RUNS_TOP/$moment-$way.out" 2>&1 &
        pids+=($!)
        names+=("$moment-$way")
    done
done
wait_lanes "the game did not end well in every run (see above)"
echo "smoke lost_display: ok"
