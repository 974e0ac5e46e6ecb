#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real program in a real window: it starts, shows its first screen, ends
# with status 0 on Escape, and without its asset file ends with a message.
source "$(dirname "$0")/lib.bash"

start_x
install_game
start_game
sleep 2.5
first=$(shot first-screen)
[ "$(colours "$first")" -gt 50 ] || fail "the first screen looks blank ($first)"
# the window carries the game's own icon
xprop -id "$(xdotool search --name '^quorv$' | head -1)" WM_HINTS | grep -q "icon" || fail "the window has no icon"
hold_key Escape 1.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "Escape: exit status $GAME_STATUS, expected 0"

rm "$GAME_DIR/quorv.dat"
start_status=0
(cd "$GAME_DIR" && ./quorv) >"$SMOKE_OUT/missing.log" 2>&1 || start_status=$?
[ "$start_status" != "0" ] || fail "without quorv.dat the game exited with status 0"
grep -q "quorv.dat" "$SMOKE_OUT/missing.log" || fail "no message naming quorv.dat: $(cat "$SMOKE_OUT/missing.log")"
[ "$(wc -l < "$SMOKE_OUT/missing.log")" -le 3 ] || fail "more than a short message: $(cat "$SMOKE_OUT/missing.log")"
no_display_status=0
(cd "$GAME_DIR" && env -u DISPLAY ./quorv) >"$SMOKE_OUT/nodisplay.log" 2>&1 || no_display_status=$?
[ "$no_display_status" != "0" ] || fail "without a display the game exited with status 0"
grep -q "display" "$SMOKE_OUT/nodisplay.log" || fail "no message about the display: $(cat "$SMOKE_OUT/nodisplay.log")"

echo "smoke start_and_escape: ok"
