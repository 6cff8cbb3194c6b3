#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Makes the Debian source package and the binary package from it, the way
# Debian's own tools do (dpkg-buildpackage, with debian/), then checks both
# with lintian: any error or warning fails.
#
#   debian-package.sh [OUT]     OUT is build/package by default
#
# The source is the work tree as git sees it (committed or not, without
# what .gitignore leaves out), copied to OUT/korvena-VERSION first, since
# dpkg-buildpackage writes beside the tree it builds. Корвена is released
# beyond Debian too (Windows, web), so the source package is "3.0 (quilt)":
# the upstream tarball (everything but debian/) is made here, the same bytes
# from the same tree.
set -euo pipefail
# Git knows a file only as executable or not: the source package's modes
# follow from that, whatever the caller's umask.
umask 022
root=$(cd "$(dirname "$0")/.." && pwd)
out=$(mkdir -p "${1:-$root/build/package}" && cd "${1:-$root/build/package}" && pwd)
version=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Version)
upstream=${version%-*}
tree="$out/korvena-$upstream"

rm -rf "$out"/korvena-* "$out"/korvena_* "$out"/korvena-dbgsym_*
mkdir -p "$tree"
if git -C "$root" rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  bash "$root/scripts/copy-work-tree.sh" "$root" "$tree"
else
  tar -C "$root" --exclude=./build --exclude=./web/node_modules -cf - . | tar -x -C "$tree"
fi
epoch=$(dpkg-parsechangelog -l "$root/debian/changelog" -S Timestamp)
tar -C "$out" --sort=name --mtime="@$epoch" --owner=0 --group=0 --numeric-owner \
  --pax-option=exthdr.name=%d/PaxHeaders/%f,delete=atime,delete=ctime --format=pax \
  --exclude="korvena-$upstream/debian" -cf - "korvena-$upstream" |
  xz -6 -T1 >"$out/korvena_$upstream.orig.tar.xz"

(cd "$tree" && dpkg-buildpackage -us -uc --build=full)

changes="$out/korvena_${version}_$(dpkg-architecture -qDEB_HOST_ARCH).changes"
if lintian --fail-on error,warning "$changes"; then
  echo "lintian: the source and binary packages of korvena $version have no errors or warnings"
else
  echo "lintian: errors or warnings (above)" >&2
  exit 1
fi
ls -l "$out"/*.deb
