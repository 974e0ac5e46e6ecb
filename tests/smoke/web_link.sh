#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The link on the splash opens the maker's page: the desktop's opener is
# started with the address as its one argument, with the environment the game
# itself was given (the game changes some settings for its own start-up only),
# and the splash ends.  Once with XCOMPOSEFILE set, once
# without.
source "$(dirname "$0")/lib.bash"

start_x
install_game
mkdir "$SMOKE_TMP/bin"
cat >"$SMOKE_TMP/bin/xdg-open" <<EOF
#!/bin/sh
{ echo "args: \$#"; echo "url: \$1"; echo "compose: \${XCOMPOSEFILE-unset}"; } >"$SMOKE_TMP/opened.tmp"
mv "$SMOKE_TMP/opened.tmp" "$SMOKE_TMP/opened"
EOF
chmod +x "$SMOKE_TMP/bin/xdg-open"

for compose in unset "$SMOKE_TMP/my-compose"; do
    rm -f "$SMOKE_TMP/opened"
    if [ "$compose" = unset ]; then
        (cd "$GAME_DIR" && exec env -u XCOMPOSEFILE PATH="$SMOKE_TMP/bin:$PATH" ./quorv) >"$SMOKE_OUT/game.log" 2>&1 &
    else
        (cd "$GAME_DIR" && exec env XCOMPOSEFILE="$compose" PATH="$SMOKE_TMP/bin:$PATH" ./quorv) >"$SMOKE_OUT/game.log" 2>&1 &
    fi
    GAME_PID=$!
    sleep 2.5
    splash=$(shot web-link-splash)
    click_at 320 416
    for _ in $(seq 1 50); do [ -e "$SMOKE_TMP/opened" ] && break; sleep 0.1; done
    [ -e "$SMOKE_TMP/opened" ] || fail "XCOMPOSEFILE $compose: a press on the link started no opener"
    grep -qx "args: 1" "$SMOKE_TMP/opened" || fail "the opener was given: $(cat "$SMOKE_TMP/opened")"
    grep -q "^url: https\?://" "$SMOKE_TMP/opened" || fail "the opener was given no web address: $(cat "$SMOKE_TMP/opened")"
    grep -qxF "compose: $compose" "$SMOKE_TMP/opened" ||
        fail "XCOMPOSEFILE $compose: the opener saw $(grep compose: "$SMOKE_TMP/opened")"
    sleep 1
    [ "$(region_diff "$splash" "$(shot web-link-after)" 0 0 640 480)" -gt 60000 ] ||
        fail "XCOMPOSEFILE $compose: the splash still shows after the press on the link"
    kill -0 "$GAME_PID" 2>/dev/null || fail "the game ended after the link: $(cat "$SMOKE_OUT/game.log")"
    hold_key Escape 1.5
    wait_game_exit 10
    [ "$GAME_STATUS" = "0" ] || fail "Escape after the link: exit status $GAME_STATUS"
    echo "web link (XCOMPOSEFILE $compose): $(tr '\n' ' ' <"$SMOKE_TMP/opened")"
done
echo "smoke web_link: ok"
