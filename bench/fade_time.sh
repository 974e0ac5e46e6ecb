#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Prints how long Allegro's fades take in a real window (under Xvfb) at
# several speeds, beside the time the headless test driver gives them.
# Usage: bench/fade_time.sh
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# shellcheck disable=SC2046  # pkg-config gives its flags as words
cc -O2 -o "$work/fade_time" "$here/fade_time.c" $(pkg-config --cflags --libs allegro)
xvfb-run -a "$work/fade_time"
