#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Whole scripted games headless under valgrind's memcheck: no invalid read or
# write, no use of an uninitialised value, and no block definitely lost.
#
#   tests/soak/memcheck.sh PATH-TO-QUORV_SOAK LOG [SOAK OPTIONS...]
#
# Without options: two games played to the win dialog, the first in mode 1 and
# the second in mode 2.  Prints valgrind's summary; the full report is in LOG.
set -euo pipefail

soak=$1
log=$2
shift 2
[ "$#" -gt 0 ] || set -- --until-win --games 2
here=$(cd "$(dirname "$0")" && pwd)

status=0
valgrind --tool=memcheck --error-exitcode=99 --leak-check=full --errors-for-leak-kinds=definite \
    --show-leak-kinds=definite --num-callers=30 --suppressions="$here/memcheck.supp" \
    "$soak" --memcheck "$@" >"$log" 2>&1 || status=$?
grep -E "^soak|ERROR SUMMARY|definitely lost|indirectly lost|in use at exit" "$log" || true
if [ "$status" -ne 0 ]; then
    echo "memcheck: failed with status $status (99: valgrind found an error); the report is in $log" >&2
    exit 1
fi
grep -q "definitely lost: 0 bytes" "$log" || grep -q "All heap blocks were freed" "$log" ||
    { echo "memcheck: blocks definitely lost; the report is in $log" >&2; exit 1; }
echo "memcheck: ok"
