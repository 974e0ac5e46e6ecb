#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The real game in real windows, killed with SIGKILL at random moments of
# play, most of them while it writes its state file at a puzzle start: after
# every kill the state file is a whole picture with exactly one marker, where
# the last write that finished put it or one step before, and no temporary
# file is left behind (the next write removes what a killed one left).
#
# Kills come from lanes that run side by side, each with its own X server and
# game folder; each run of a lane walks to the first puzzle and is killed
#   - during the write (when its temporary file appears, then 0..3 ms on),
#   - around the puzzle start (2..5 s after the last set-up click; the write
#     comes about 3.5 s after it),
#   - at any moment from the start of the run,
#   - in the first 20 ms of the start, while the library starts,
# and the last run of each lane just after its write, so that the lane ends
# with no temporary file.  No kill may leave a System V shared-memory segment
# of the game's in the system (those found are counted, then removed).
# QUORV_KILLS (default 100) and QUORV_KILL_LANES (default 25) set the number
# of kills and lanes.
source "$(dirname "$0")/lib.bash"
source "$(dirname "$0")/walk_lib.bash"

kills=${QUORV_KILLS:-100}
lanes=${QUORV_KILL_LANES:-25}
rounds=$(((kills + lanes - 1) / lanes))
helper=${QUORV_KILL_AT_WRITE:?the kill_at_write helper}
[ -x "$helper" ] || fail "no kill_at_write helper at $helper"
game_bin=$QUORV_BIN
data_dir=$(dirname "$QUORV_BIN")
colour=$(marker_colour "$data_dir/quorvelin.bmp")

# The state file's slot if it is a whole 42x32 store with one marker, else
# what is wrong with it.
check_store() {
    python3 - "$1" "$colour" <<'EOF'
import struct, sys
try:
    data = open(sys.argv[1], "rb").read()
except OSError as e:
    print("unreadable: %s" % e); sys.exit()
if len(data) < 54 or data[:2] != b"BM":
    print("not a picture (%d bytes)" % len(data)); sys.exit()
offset, = struct.unpack_from("<I", data, 10)
w, h = struct.unpack_from("<ii", data, 18)
bits, = struct.unpack_from("<H", data, 28)
row = (w + 3) & ~3
if (w, h, bits) != (42, 32, 8) or len(data) < offset + row * h:
    print("not a whole 42x32 8-bit picture (%dx%d, %d bits, %d bytes)" % (w, h, bits, len(data))); sys.exit()
line = data[offset + (h - 2) * row: offset + (h - 2) * row + w]
slots = [x for x in range(0, 42) if line[x] == int(sys.argv[2])]
print(slots[0] if len(slots) == 1 and slots[0] >= 1 else "markers at %s" % slots)
EOF
}

# The shared-memory segments that process $1 made and that are still there
# once the X server has let go of them (their ids, space-separated).
segments_left() {
    local ids
    for _ in $(seq 1 50); do
        ids=$(awk -v p="$1" 'NR > 1 && $5 == p && $7 > 0 { print $2 }' /proc/sysvipc/shm)
        [ -z "$ids" ] && break
        sleep 0.02
    done
    awk -v p="$1" 'NR > 1 && $5 == p { printf "%s ", $2 }' /proc/sysvipc/shm
}

# shellcheck disable=SC2010  # the names are the game's own, of a known form
temps_in() { (cd "$1" && ls -A | grep -E '^quorvelin\.bmp\.quorv-tmp-[A-Za-z0-9]{6}$' || true) | tr '\n' ' '; }

lane() {
    local lane=$1 dir round mode slot after temps_before temps_after said=""
    SMOKE_OUT=$SMOKE_OUT/lane-$lane
    mkdir -p "$SMOKE_OUT"
    dir=$GAME_DIR/lane-$lane
    mkdir -p "$dir"
    cp "$game_bin" "$dir/quorv"
    cp "$data_dir/quorv.dat" "$data_dir/quorvelin.bmp" "$dir/"
    trap '[ -n "$GAME_PID" ] && kill -KILL "$GAME_PID" 2>/dev/null; [ -n "$XVFB_PID" ] && kill "$XVFB_PID" 2>/dev/null' EXIT
    private_x
    for round in $(seq 1 "$rounds"); do
        if [ "$round" = "$rounds" ]; then mode=after
        else case $((RANDOM % 5)) in 0 | 1) mode="write" ;; 2) mode=around ;; 3) mode=any ;; 4) mode=start ;; esac
        fi
        slot=$(check_store "$dir/quorvelin.bmp")
        temps_before=$(temps_in "$dir")
        if [ "$mode" = start ]; then
            (cd "$dir" && exec ./quorv) >"$SMOKE_OUT/game.log" 2>&1 &
            GAME_PID=$!
        else
            start_game_in "$dir" ./quorv
        fi
        case $mode in
        start)
            sleep "0.0$(printf '%02d' $((RANDOM % 20)))"
            kill -KILL "$GAME_PID" 2>/dev/null ;;
        any)
            (sleep "$((RANDOM % 27)).$((RANDOM % 10))"; kill -KILL "$GAME_PID" 2>/dev/null) &
            blind_walk ;;
        write)
            blind_walk
            said=$("$helper" "$GAME_PID" "$dir" 3000 8) ;;
        around)
            blind_walk
            sleep "$((2 + RANDOM % 3)).$((RANDOM % 10))"
            kill -KILL "$GAME_PID" 2>/dev/null ;;
        after)
            local before i
            before=$(stat -c '%i %Y' "$dir/quorvelin.bmp")
            blind_walk
            for i in $(seq 1 100); do
                [ "$(stat -c '%i %Y' "$dir/quorvelin.bmp")" != "$before" ] && break
                sleep 0.1
            done
            sleep "0.$((RANDOM % 10))"
            kill -KILL "$GAME_PID" 2>/dev/null ;;
        esac
        wait "$GAME_PID" 2>/dev/null || true
        local shm
        shm=$(segments_left "$GAME_PID")
        GAME_PID=""
        after=$(check_store "$dir/quorvelin.bmp")
        temps_after=$(temps_in "$dir")
        temps_after=${temps_after% }
        shm=${shm% }
        echo "kill lane=$lane round=$round mode=$mode from=$slot to=$after left=${temps_after// /,} shm=${shm// /,} helper=${said// /:}"
        said=""
        if [ -n "$shm" ]; then
            echo "BAD: the kill left shared-memory segments $shm"
            for id in $shm; do ipcrm -m "$id" 2>/dev/null || true; done
        fi
        case $after in
        '' | *[!0-9]*) echo "BAD: the state file after the kill: $after" ;;
        *)
            if [ "$mode" = after ] && [ "$after" != $((slot % 41 + 1)) ]; then
                echo "BAD: the write was seen, yet the marker stands at $after, not $((slot % 41 + 1))"
            elif [ "$after" != "$slot" ] && [ "$after" != $((slot % 41 + 1)) ]; then
                echo "BAD: the marker moved from $slot to $after"
            fi ;;
        esac
        # At most the one temporary file of this run's write; those of earlier
        # runs are gone once this run's write has begun.
        local new=0 t
        for t in $temps_after; do
            case " $temps_before " in *" $t "*) [ "$after" != "$slot" ] && echo "BAD: $t was left by an earlier run and not removed" ;;
            *) new=$((new + 1)) ;; esac
        done
        [ "$new" -le 1 ] || echo "BAD: more than one temporary file: $temps_after"
    done
    [ -z "$(temps_in "$dir")" ] || echo "BAD: temporary files at the end: $(temps_in "$dir")"
}

start=$(date +%s)
for n in $(seq 1 "$lanes"); do
    lane "$n" >"$SMOKE_OUT/lane-$n.log" 2>&1 &
done
wait
took=$(($(date +%s) - start))

cat "$SMOKE_OUT"/lane-*.log >"$SMOKE_OUT/kills.log"
done_kills=$(grep -c '^kill ' "$SMOKE_OUT/kills.log" || true)
for mode in write around any start after; do
    echo "  $mode: $(grep -c "^kill .*mode=$mode " "$SMOKE_OUT/kills.log" || true) kills"
done
echo "  kills at the temporary file: $(grep -c 'helper=write' "$SMOKE_OUT/kills.log" || true);" \
     "kills before the write finished: $(grep -cE ' from=([0-9]+) to=\1 ' "$SMOKE_OUT/kills.log" || true);" \
     "kills that left a temporary file: $(grep -cE ' left=[^ ]' "$SMOKE_OUT/kills.log" || true)"
echo "  kills that left a shared-memory segment: $(grep -cE ' shm=[^ ]' "$SMOKE_OUT/kills.log" || true);" \
     "temporary files left at the end: $(grep -c '^BAD: temporary files at the end' "$SMOKE_OUT/kills.log" || true)"
if grep -q '^BAD\|SMOKE FAIL' "$SMOKE_OUT/kills.log"; then
    grep -B1 '^BAD\|SMOKE FAIL' "$SMOKE_OUT/kills.log" | head -40 >&2
    fail "the state file did not hold (log: $SMOKE_OUT/kills.log)"
fi
[ "$done_kills" -ge "$kills" ] || fail "only $done_kills of $kills kills were made (log: $SMOKE_OUT/kills.log)"
echo "smoke kills: ok ($done_kills kills in $lanes lanes, ${took} s)"
