#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# A benchmark's short form in the test run, so that no script in bench/ rots
# unseen: it fails when the script fails, and when its output lacks a line
# matching each PATTERN that also carries a figure (a digit).
#
# Usage: short.sh PATTERN... -- SCRIPT [ARGS...]
set -uo pipefail
patterns=()
while [ "$#" -gt 0 ] && [ "$1" != "--" ]; do patterns+=("$1"); shift; done
[ "$#" -gt 1 ] || { echo "usage: short.sh PATTERN... -- SCRIPT [ARGS...]" >&2; exit 2; }
shift
out=$(mktemp)
trap 'rm -f "$out"' EXIT
start=$(date +%s.%N)
"$@" >"$out" 2>&1
status=$?
cat "$out"
echo "short form: $(awk -v s="$start" -v e="$(date +%s.%N)" 'BEGIN { printf "%.1f", e - s }') s, status $status"
[ "$status" -eq 0 ] || { echo "short form: $1 ended with status $status" >&2; exit 1; }
for p in "${patterns[@]}"; do
    grep -E -- "$p" "$out" | grep -q '[0-9]' || { echo "short form: $1 printed no figure for /$p/" >&2; exit 1; }
done
