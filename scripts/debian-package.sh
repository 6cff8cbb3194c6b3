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
# Debian 12's libgumbo-dev is older than the Gumbo every other build uses
# (Debian 13's): there its source goes into the source package, fetched and
# checked now, since the package build itself has no network.
if ! pkg-config --atleast-version=0.13 gumbo 2>/dev/null; then
  gumbo=${GUMBO_SOURCE:-${XDG_CACHE_HOME:-$HOME/.cache}/korvena-web/gumbo-parser-trixie}
  bash "$root/scripts/debian-source.sh" trixie gumbo-parser "$gumbo"
  mkdir -p "$tree/gumbo-parser"
  cp -r "$gumbo/src" "$gumbo/doc/COPYING" "$tree/gumbo-parser/"
  cat >>"$tree/debian/copyright" <<'EOT'

Files: gumbo-parser/*
Copyright: 2010-2014, Google Inc
License: Apache-2.0
Comment: Debian 13's gumbo-parser 0.13.0, built into the reader where the
 system's libgumbo-dev is older.

License: Apache-2.0
 Licensed under the Apache License, Version 2.0 (the "License");
 you may not use this file except in compliance with the License.
 You may obtain a copy of the License at
 .
 http://www.apache.org/licenses/LICENSE-2.0
 .
 Unless required by applicable law or agreed to in writing, software
 distributed under the License is distributed on an "AS IS" BASIS,
 WITHOUT WARRANTIES OR CONDITIONS OF ANY KIND, either express or implied.
 See the License for the specific language governing permissions and
 limitations under the License.
 .
 On Debian systems, the complete text of the Apache version 2.0 license
 can be found in "/usr/share/common-licenses/Apache-2.0".
EOT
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
