# SPDX-License-Identifier: MIT
# Shared steps of the package tests: the tools they need, a copy of the source
# tree, and a build of the Debian packages in it.  Sourced by the scripts
# beside it.
set -euo pipefail

fail() { echo "PACKAGE FAIL: $*" >&2; exit 1; }

# need TOOL PACKAGE...: fails saying what to install when a tool is missing.
need() {
    local missing=()
    while (($#)); do
        command -v "$1" >/dev/null || missing+=("$1 ($2)")
        shift 2
    done
    ((${#missing[@]} == 0)) || fail "missing ${missing[*]} (tools/setup.sh test installs every test package)"
}

# copy_source TOP DEST: the files of the source tree (those git would commit:
# tracked and new ones not ignored; outside a git checkout every file but
# build folders), dated now, as a fresh checkout would be.  A CMake build
# folder inside the tree (one with a CMakeCache.txt) is left out under any name.
copy_source() {
    local top=$1 dest=$2
    mkdir -p "$dest"
    if git -C "$top" rev-parse --show-toplevel >/dev/null 2>&1 &&
       [ "$(git -C "$top" rev-parse --show-toplevel)" = "$(cd "$top" && pwd -P)" ]; then
        (cd "$top" && git ls-files -z --cached --others --exclude-standard |
            while IFS= read -r -d '' f; do
                [ -e "$f" ] || continue
                case $f in */*) [ -f "${f%%/*}/CMakeCache.txt" ] && continue ;; esac
                printf '%s\0' "$f"
            done |
            tar --null -T - -cf -) | tar -xmf - -C "$dest"
    else
        (cd "$top" && tar --exclude='./build*' --exclude='./obj-*' --exclude=./.git --exclude=./debian/tmp \
            --exclude=./debian/quorv --exclude=./debian/quorv-data --exclude=./debian/.debhelper -cf - .) |
            tar -xmf - -C "$dest"
    fi
}

# build_packages TOP FOLDER [VAR=VALUE...]: the packages built with
# dpkg-buildpackage from a copy of TOP in FOLDER/quorv, side by side
# (DEB_BUILD_OPTIONS=parallel=N, N the cores unless PARALLEL says), with the
# given variables in the environment; the .deb files land in FOLDER.
build_packages() {
    local top=$1 folder=$2
    shift 2
    copy_source "$top" "$folder/quorv"
    (cd "$folder/quorv" &&
        env "$@" DEB_BUILD_OPTIONS="parallel=${PARALLEL:-$(nproc)}" dpkg-buildpackage -us -uc -b) \
        >"$folder/build.log" 2>&1 || fail "dpkg-buildpackage in $folder failed: $(tail -25 "$folder/build.log")"
}

# The version of the source tree's latest Debian changelog entry, and its time.
changelog_version() { dpkg-parsechangelog -l "$1/debian/changelog" -S Version; }
changelog_time() { dpkg-parsechangelog -l "$1/debian/changelog" -S Timestamp; }
