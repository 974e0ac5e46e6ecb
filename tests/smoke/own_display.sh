#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The smoke tests' X server is their own: a display that another server holds
# is never used, even when that server leaves no lock file and no socket file
# behind (as a server in another run, container or session may), and the
# game's window is on the server the test started.
source "$(dirname "$0")/lib.bash"

# Someone else's servers on the display numbers a fixed search would try
# first, reachable only through the abstract socket.
others=()
for n in $(seq 0 3) $(seq 70 73); do
    Xvfb ":$n" -nolock -nolisten unix -screen 0 320x200x8 >/dev/null 2>&1 &
    others+=($!)
done
held_cleanup() { kill "${others[@]}" 2>/dev/null || true; smoke_cleanup; }
trap held_cleanup EXIT
sleep 1

start_x
kill -0 "$XVFB_PID" 2>/dev/null || fail "the X server this test started is not running (DISPLAY=$DISPLAY)"
[ "$(xdotool getdisplaygeometry)" = "800 600" ] || fail "DISPLAY=$DISPLAY is another server ($(xdotool getdisplaygeometry))"
install_game
start_game
echo "smoke own_display: ok on $DISPLAY"
