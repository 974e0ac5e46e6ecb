#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A puzzle pack in the real game, over three starts: each start walks to the
# first puzzle and finds the pack's next puzzle on the board (told apart by
# which cells hold tiles), the pack's own file in the player's state folder
# moves on by one each time, and the built-in rotation's file beside the game
# stays byte for byte as it was.  A pack with a bad line is refused before a
# window opens.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/walk_lib.bash"

private_x
install_game
state_home=$SMOKE_TMP/state
pack=$GAME_DIR/three.txt
# cells told apart: (row 2, col 4) holds a tile in the second puzzle only,
# (row 0, col 3) in the second and third, (row 1, col 4) in all three
printf '# three puzzles\nzz\njukebox|jazz|quiz\nhot dog stand\n' >"$pack"
cp "$GAME_DIR/quorvelin.bmp" "$SMOKE_TMP/store-before.bmp"

check=$(cd "$GAME_DIR" && XDG_STATE_HOME=$state_home ./quorv --check-puzzles three.txt) ||
    fail "--check-puzzles refused the pack: $check"
keeper=$(tail -1 <<<"$check" | sed -n 's/.*(kept in \(.*\))$/\1/p')
case $keeper in "$state_home"/quorv/pack-*.txt) ;; *) fail "the pack's file is not in the state folder: $keeper" ;; esac

# The area of the board cell at row $2, column $3 of screenshot $1, cut out.
cell() {
    convert "$1" -crop "30x35+$((156 + 32 * $3))+$((181 + 37 * $2))" +repage "$SMOKE_OUT/cell-$4.png"
    echo "$SMOKE_OUT/cell-$4.png"
}
same_cell() { [ "$(screens_differ "$(cell "$1" "$3" "$4" a)" "$(cell "$2" "$3" "$4" b)")" = 0 ]; }

boards=()
for start in 1 2 3; do
    start_game_in "$GAME_DIR" env XDG_STATE_HOME="$state_home" ./quorv --puzzles three.txt
    walk_to_first_puzzle "$keeper"
    sleep 3
    board=$(shot "board-$start")
    [ "$(colours "$board")" -gt 50 ] || fail "start $start: the game screen looks blank ($board)"
    boards+=("$board")
    [ "$(cat "$keeper")" = $((start + 1)) ] || fail "start $start: the pack's file says '$(cat "$keeper")'"
    hold_key Escape 0.5
    wait_game_exit 10
    [ "$GAME_STATUS" = 0 ] || fail "start $start: Escape: exit status $GAME_STATUS"
    cmp -s "$GAME_DIR/quorvelin.bmp" "$SMOKE_TMP/store-before.bmp" ||
        fail "start $start: the built-in rotation's file changed"
done
b1=${boards[0]} b2=${boards[1]} b3=${boards[2]}
same_cell "$b1" "$b3" 2 4 && ! same_cell "$b1" "$b2" 2 4 || fail "the second start's board is not the second puzzle"
same_cell "$b2" "$b3" 0 3 && ! same_cell "$b1" "$b3" 0 3 || fail "the third start's board is not the third puzzle"
same_cell "$b1" "$b2" 1 4 && same_cell "$b2" "$b3" 1 4 || fail "a cell with a tile in every puzzle differs"
[ "$(find "$state_home/quorv" -type f | wc -l)" = 1 ] || fail "files in the state folder: $(ls "$state_home/quorv")"

# A bad pack: every bad line told, status 1, and no window.
printf 'fine\nroute 66\nnot-fine\n' >"$GAME_DIR/bad.txt"
status=0
(cd "$GAME_DIR" && XDG_STATE_HOME=$state_home ./quorv --puzzles bad.txt) >"$SMOKE_OUT/bad.log" 2>&1 || status=$?
[ "$status" = 1 ] || fail "a bad pack: exit status $status"
grep -q "^bad.txt:2: column 7: '6' is not a letter" "$SMOKE_OUT/bad.log" || fail "a bad pack: $(cat "$SMOKE_OUT/bad.log")"
grep -q "^bad.txt:3: column 4: '-' is not a letter" "$SMOKE_OUT/bad.log" || fail "a bad pack: $(cat "$SMOKE_OUT/bad.log")"
! xdotool search --name '^quorv$' >/dev/null 2>&1 || fail "a bad pack opened a window"
[ "$(cat "$keeper")" = 4 ] || fail "a bad pack moved the rotation"
cmp -s "$GAME_DIR/quorvelin.bmp" "$SMOKE_TMP/store-before.bmp" || fail "a bad pack changed the built-in rotation's file"

echo "smoke pack_rotation: ok (three starts: puzzles 1, 2, 3; the pack's file at $(cat "$keeper"); the store unchanged)"
