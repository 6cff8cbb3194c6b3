#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Builds the downloads once more, from another folder, at another time, in
# another time zone and with another umask, and compares them byte for byte
# with the build that `make package` or `make windows` made. Where bytes
# differ it names the file and diffoscope shows how; the full report is
# kept in build/reproducible/KIND.diffoscope.txt.
#
#   reproducible.sh deb        against build/package
#   reproducible.sh windows    against build/windows/dist
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
kind=${1:?reproducible.sh deb|windows}
again="$root/build/reproducible"
mkdir -p "$again"
say() { printf '[reproducible %s] %s\n' "$kind" "$*"; }

compare() {  # FIRST_DIR SECOND_DIR FILE...
  local first=$1 second=$2 differ=0 f
  shift 2
  for f in "$@"; do
    if cmp -s "$first/$f" "$second/$f"; then
      say "same bytes: $f ($(sha256sum < "$first/$f" | cut -c1-16)...)"
    else
      say "DIFFERENT: $f"
      differ=1
      diffoscope --text "$again/$kind.diffoscope.txt" --max-report-size 2000000 \
        "$first/$f" "$second/$f" >/dev/null 2>&1 || true
      head -n 60 "$again/$kind.diffoscope.txt" || true
    fi
  done
  [ $differ -eq 0 ] || { say "the builds differ (report: $again/$kind.diffoscope.txt)"; exit 1; }
}

# Another time zone and umask than the first build's; the clock has moved on.
export TZ=XYZ-13
umask 0002
case "$kind" in
  deb)
    version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
    arch=$(dpkg-architecture -qDEB_HOST_ARCH)
    [ -f "$root/build/package/korvena_${version}_$arch.deb" ] || { say "make package first"; exit 1; }
    say "building the source and binary packages again in $again/deb"
    bash "$root/scripts/debian-package.sh" "$again/deb" > "$again/deb.log" 2>&1 ||
      { tail -n 40 "$again/deb.log"; exit 1; }
    compare "$root/build/package" "$again/deb" "korvena_$version.dsc" "korvena_${version%-*}.orig.tar.xz" \
      "korvena_$version.debian.tar.xz" \
      "korvena_${version}_$arch.deb" "korvena-dbgsym_${version}_$arch.deb"
    ;;
  windows)
    first="$root/build/windows/dist"
    [ -f "$first/SHA256SUMS" ] || { say "make windows first"; exit 1; }
    # A second work tree of the same commit, with the same uncommitted
    # changes laid over it, so that it builds what the first build built.
    src="$again/windows-src"
    git -C "$root" worktree remove --force "$src" 2>/dev/null || rm -rf "$src"
    git -C "$root" worktree prune
    git -C "$root" worktree add --quiet --detach "$src" HEAD
    trap 'git -C "$root" worktree remove --force "$src" 2>/dev/null || true' EXIT
    bash "$root/scripts/copy-work-tree.sh" "$root" "$src"
    say "building korvena.exe and the downloads again in $src"
    (cd "$src" && cmake --preset windows -DBUILD_TESTING=OFF -DKORVENA_BENCH=OFF &&
       cmake --build --preset windows -j "${JOBS:-$(nproc)}" --target windows-dist) \
      > "$again/windows.log" 2>&1 || { tail -n 40 "$again/windows.log"; exit 1; }
    mapfile -t files < <(cut -d' ' -f3- "$first/SHA256SUMS")
    compare "$first" "$src/build/windows/dist" SHA256SUMS "${files[@]}"
    ;;
  *) echo "reproducible.sh: deb or windows, not '$kind'" >&2; exit 2 ;;
esac
say "two builds, the same bytes"
