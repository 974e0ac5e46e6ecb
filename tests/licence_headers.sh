#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Every source file of the tree says its licence in a one-line SPDX header
# ("SPDX-License-Identifier: MIT" in a comment) within its first three lines:
# C and C++ files and headers, Python, shell scripts (by their name or by a
# #! first line), CMake files and debian/rules.  The files are those git
# knows or would add (tracked, and new ones not ignored); outside a git
# checkout, every file but build folders.  A CMake build folder in the tree
# (one with a CMakeCache.txt) is left out whatever its name.
#   licence_headers.sh SOURCE-FOLDER
set -euo pipefail
top=$(cd "$1" && pwd)
cd "$top"

if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1 &&
   [ "$(git -C "$top" rev-parse --show-toplevel)" = "$top" ]; then
    list() { git ls-files -z --cached --others --exclude-standard; }
else
    list() {
        find . -type d \( -name .git -o -name 'build*' -o -name 'obj-*' -o -path ./debian/.debhelper \
                  -o -path ./debian/tmp -o -path ./debian/quorv -o -path ./debian/quorv-data \) -prune \
             -o -type f -print0 | sed -z 's|^\./||'
    }
fi

is_source() {
    case $1 in
    *.cpp | *.cc | *.cxx | *.h | *.hpp | *.c | *.py | *.sh | *.bash | *.cmake | CMakeLists.txt | */CMakeLists.txt | debian/rules)
        return 0 ;;
    esac
    [ -f "$1" ] && [ "$(head -c 2 "$1")" = '#!' ]
}

checked=0
missing=()
while IFS= read -r -d '' f; do
    [ -f "$f" ] || continue   # deleted but not yet committed
    case $f in */*) [ -f "${f%%/*}/CMakeCache.txt" ] && continue ;; esac   # a build folder
    is_source "$f" || continue
    checked=$((checked + 1))
    head -n 3 "$f" | grep -Eq '^(//|#|/\*|--) SPDX-License-Identifier: MIT( \*/)?$' || missing+=("$f")
done < <(list)

[ "$checked" -gt 0 ] || { echo "LICENCE FAIL: no source files found under $top" >&2; exit 1; }
if ((${#missing[@]})); then
    echo "LICENCE FAIL: ${#missing[@]} of $checked source files have no 'SPDX-License-Identifier: MIT' line in their first three lines:" >&2
    printf '  %s\n' "${missing[@]}" >&2
    exit 1
fi
echo "licence headers: ok ($checked source files)"
