#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The first moments of the real game: killed with SIGKILL many times within
# its first 20 ms (at once when a shared-memory segment of its own shows, else
# at a random moment), no start may leave a System V segment in the system;
# and with its X server stopped (SIGSTOP), an ending signal during the
# library's start-up must end the game within a second, by that signal.
# QUORV_START_KILLS sets the number of kills (default 60).
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/walk_lib.bash"

helper=${QUORV_KILL_AT_START:?the kill_at_start helper}
[ -x "$helper" ] || fail "no kill_at_start helper at $helper"
install_game
private_x

# Kills in the first 20 ms.
"$helper" "${QUORV_START_KILLS:-60}" 20 "$GAME_DIR/quorv" >"$SMOKE_OUT/start-kills.log" 2>&1 || {
    grep -v ', left 0$' "$SMOKE_OUT/start-kills.log" | tail -20 >&2
    fail "starts killed early left shared-memory segments (log: $SMOKE_OUT/start-kills.log)"
}
echo "start kills: $(tail -1 "$SMOKE_OUT/start-kills.log")"
left=$(find "$GAME_DIR" -name 'quorvelin.bmp?*' | head -1)
[ -z "$left" ] || fail "a start killed early left $left"

now_ms() { echo $(($(date +%s%N) / 1000000)); }

# Ending signals with the X server stopped: before the game starts (it waits
# on the server's first answer) and at a moment of its start-up.
for trial in TERM:0 INT:0 TERM:0.03 INT:0.06; do
    sig=${trial%:*} after=${trial#*:}
    if [ "$after" = 0 ]; then kill -STOP "$XVFB_PID"; fi
    (exec env --default-signal=INT,QUIT "$GAME_DIR/quorv") >"$SMOKE_OUT/game.log" 2>&1 &
    GAME_PID=$!
    if [ "$after" != 0 ]; then sleep "$after"; kill -STOP "$XVFB_PID"; fi
    sleep 0.3
    kill -0 "$GAME_PID" 2>/dev/null || fail "SIG$sig, server stopped after $after s: the game ended before the signal: $(cat "$SMOKE_OUT/game.log")"
    start=$(now_ms)
    kill -s "$sig" "$GAME_PID"
    while kill -0 "$GAME_PID" 2>/dev/null && [ $(($(now_ms) - start)) -lt 3000 ]; do sleep 0.01; done
    took=$(($(now_ms) - start))
    status=0
    if kill -0 "$GAME_PID" 2>/dev/null; then
        kill -KILL "$GAME_PID"
        wait "$GAME_PID" 2>/dev/null || true
        GAME_PID=""
        kill -CONT "$XVFB_PID"
        fail "SIG$sig, server stopped after $after s: the game still runs 3 s after the signal"
    fi
    wait "$GAME_PID" || status=$?
    GAME_PID=""
    kill -CONT "$XVFB_PID"
    echo "SIG$sig with the server stopped after $after s: status $status after $took ms: $(cat "$SMOKE_OUT/game.log")"
    [ "$status" = $((128 + $(kill -l "$sig"))) ] || fail "SIG$sig: exit status $status"
    [ "$took" -le 1000 ] || fail "SIG$sig: the game took $took ms to end"
done
echo "smoke start_kills: ok"
