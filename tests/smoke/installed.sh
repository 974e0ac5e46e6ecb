#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The game as installed: `cmake --install` (with a prefix, and with DESTDIR)
# puts every file in its place and the menu entry is valid; the installed tree,
# read-only to the player, runs from other working folders (through PATH,
# through a link in another folder, by its full path) and its rotation goes on
# from run to run in the player's own state folder, the shipped file left as
# it is.  A link to the program of a build folder finds that folder's files.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/walk_lib.bash"

build=$(dirname "$QUORV_BIN")
work=$GAME_DIR
chmod 755 "$work"
prefix=$work/prefix
trap 'chmod -R u+w "$prefix" 2>/dev/null; walk_cleanup' EXIT

# --- what the install puts where ------------------------------------------------
expected="games/quorv
share/applications/quorv.desktop
share/games/quorv/puzzles/everyday.txt
share/games/quorv/quorv.dat
share/games/quorv/quorvelin.bmp
share/icons/hicolor/128x128/apps/quorv.png
share/icons/hicolor/16x16/apps/quorv.png
share/icons/hicolor/24x24/apps/quorv.png
share/icons/hicolor/256x256/apps/quorv.png
share/icons/hicolor/32x32/apps/quorv.png
share/icons/hicolor/48x48/apps/quorv.png
share/icons/hicolor/64x64/apps/quorv.png
share/man/man6/quorv.6
share/metainfo/invalid.quorv.quorv.metainfo.xml"
cmake --install "$build" --prefix "$prefix" >"$SMOKE_OUT/install.log" || fail "cmake --install failed: $(cat "$SMOKE_OUT/install.log")"
[ "$(cd "$prefix" && find . -type f | sed 's|^\./||' | sort)" = "$expected" ] ||
    fail "installed files: $(cd "$prefix" && find . -type f | sort | tr '\n' ' ')"
DESTDIR=$work/staged cmake --install "$build" --prefix /usr/local >>"$SMOKE_OUT/install.log" ||
    fail "cmake --install with DESTDIR failed"
[ "$(cd "$work/staged/usr/local" && find . -type f | sed 's|^\./||' | sort)" = "$expected" ] ||
    fail "files installed with DESTDIR: $(cd "$work/staged" && find . -type f | sort | tr '\n' ' ')"
cmp -s "$prefix/share/games/quorv/quorvelin.bmp" "$build/quorvelin.bmp" || fail "the installed state file is not the built one"
desktop-file-validate "$prefix/share/applications/quorv.desktop" >"$SMOKE_OUT/desktop.log" 2>&1 ||
    fail "desktop-file-validate: $(cat "$SMOKE_OUT/desktop.log")"
grep -qx "Exec=quorv" "$prefix/share/applications/quorv.desktop" || fail "the menu entry does not start quorv"
grep -qx "Icon=quorv" "$prefix/share/applications/quorv.desktop" || fail "the menu entry has not the quorv icon"
grep -qx "StartupWMClass=quorv" "$prefix/share/applications/quorv.desktop" ||
    fail "the menu entry does not name the window's class"

# --- the player: nobody may write the installed tree ---------------------------
player=$work/player
mkdir -p "$player" "$work/elsewhere" "$work/links"
ln -s "$prefix/games/quorv" "$work/links/quorv"
as_player=()
if [ "$(id -u)" = 0 ]; then
    # root writes anywhere: the game runs as an ordinary user instead
    chown 65534:65534 "$player"
    as_player=(setpriv --reuid=65534 --regid=65534 --clear-groups)
fi
chmod -R a-w "$prefix"
if "${as_player[@]}" sh -c "touch '$prefix/share/games/quorv/probe'" 2>/dev/null; then
    fail "the player can still write the installed tree: the test would prove nothing"
fi
shipped=$prefix/share/games/quorv/quorvelin.bmp
shipped_sum=$(md5sum <"$shipped")
colour=$(marker_colour "$shipped")
[ "$(marker_slot "$shipped" "$colour")" = 1 ] || fail "the shipped state file does not start at slot 1"
state=$player/.local/state/quorv/quorvelin.bmp

private_x
run=0
for how in path link full; do
    run=$((run + 1))
    case $how in
    path) start_game_in "$work/elsewhere" env -u XDG_STATE_HOME HOME="$player" PATH="$prefix/games:$PATH" \
              "${as_player[@]}" quorv ;;
    link) start_game_in "$work/elsewhere" env -u XDG_STATE_HOME HOME="$player" "${as_player[@]}" "$work/links/quorv" ;;
    full) start_game_in / env -u XDG_STATE_HOME HOME="$player" "${as_player[@]}" "$prefix/games/quorv" ;;
    esac
    walk_to_first_puzzle "$state"
    xdotool keydown Escape
    wait_game_exit 10
    xdotool keyup Escape
    [ "$GAME_STATUS" = "0" ] || fail "run $run ($how): exit status $GAME_STATUS: $(cat "$SMOKE_OUT/game.log")"
    slot=$(marker_slot "$state" "$colour")
    [ "$slot" = $((run + 1)) ] || fail "run $run ($how): the rotation stands at $slot, expected $((run + 1))"
    [ -s "$SMOKE_OUT/game.log" ] && fail "run $run ($how) said: $(cat "$SMOKE_OUT/game.log")"
    echo "run $run ($how): the rotation stands at slot $slot"
done
[ "$(md5sum <"$shipped")" = "$shipped_sum" ] || fail "the shipped state file was changed"
[ "$(stat -c %a "$player/.local/state/quorv")" = 700 ] || fail "the state folder is not private to the player"
[ -z "$(ls -A "$work/elsewhere")" ] || fail "the game wrote into its working folder: $(ls -A "$work/elsewhere")"

# --- a link to a build folder's program, started from another folder ----------
mkdir -p "$work/devlink"
ln -s "$QUORV_BIN" "$work/devlink/quorv"
start_game_in "$work/elsewhere" "$work/devlink/quorv"
sleep 2
hold_key Escape 1.5
wait_game_exit 10
[ "$GAME_STATUS" = "0" ] || fail "through a link to the build folder: exit status $GAME_STATUS: $(cat "$SMOKE_OUT/game.log")"
[ ! -s "$SMOKE_OUT/game.log" ] || fail "through a link to the build folder it said: $(cat "$SMOKE_OUT/game.log")"

echo "smoke installed: ok"
