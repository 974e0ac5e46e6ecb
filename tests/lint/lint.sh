#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The project's lint checks, each a test of its own:
#   tests/lint/lint.sh shell   shellcheck on every shell script
#   tests/lint/lint.sh python  pyflakes on the asset builder and the other Python
#   tests/lint/lint.sh format  clang-format's layout (.clang-format) on the C and C++
#                              of the game, its tools and its bench programs
# A missing tool fails the test and says which package brings it.
set -euo pipefail
top=$(cd "$(dirname "$0")/../.." && pwd)
cd "$top"

need() {
    command -v "$1" >/dev/null && return 0
    echo "lint: $1 is not installed: install the Debian package $2 (tools/setup.sh test installs every test package)" >&2
    exit 1
}

case ${1:-} in
shell)
    need shellcheck shellcheck
    # every script of bench/, tests/, tools/ and .ci/, and the helpers they source
    mapfile -t files < <(find bench tests tools .ci -type f \( -name '*.sh' -o -name '*.bash' -o -path .ci/run \) | sort)
    echo "lint: shellcheck on ${#files[@]} scripts"
    shellcheck "${files[@]}"
    ;;
python)
    need pyflakes3 pyflakes3
    mapfile -t files < <(find tools tests bench packaging -type f -name '*.py' | sort)
    echo "lint: pyflakes on ${#files[@]} Python files"
    pyflakes3 "${files[@]}"
    ;;
format)
    need clang-format clang-format
    # (the tests keep a layout of their own: see tests/.clang-format)
    mapfile -t files < <(git ls-files -- '*.c' '*.cpp' '*.h' 2>/dev/null | grep -v '^tests/' ||
                         find src include tools bench -type f \( -name '*.c' -o -name '*.cpp' -o -name '*.h' \) | sort)
    echo "lint: clang-format's layout on ${#files[@]} files"
    clang-format --dry-run --Werror --style=file "${files[@]}"
    ;;
*)
    echo "usage: tests/lint/lint.sh shell|python|format" >&2
    exit 2
    ;;
esac
echo "lint: no findings"
