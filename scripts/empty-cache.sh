#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Every download and unpack step that a warm cache would hide, taken once
# more from an empty cache: Gumbo's source (every build's reader), the Windows
# build's Debian source packages (fetched, checked, unpacked and patched,
# not built), the web tests' npm packages as the lock file pins them, and a
# fresh Debian tree as fresh-debian.sh and wine10.sh make them. As root for
# the tree; the rest needs none.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
empty=$(mktemp -d /var/tmp/korvena-empty-cache.XXXXXX)
trap 'rm -rf --one-file-system "$empty"' EXIT
export XDG_CACHE_HOME=$empty/cache
say() { printf '[empty-cache] %s\n' "$*"; }
step() {
  local t=$SECONDS
  say "$1"
  shift
  "$@"
  say "  done in $((SECONDS - t)) s"
}

web_gumbo() {
  bash "$here/scripts/debian-source.sh" trixie gumbo-parser "$XDG_CACHE_HOME/korvena-web/gumbo-parser-trixie"
  test -f "$XDG_CACHE_HOME/korvena-web/gumbo-parser-trixie/src/parser.c"
}
web_cases() {
  bash "$here/scripts/debian-source.sh" trixie html5lib "$XDG_CACHE_HOME/korvena-web/html5lib-trixie"
  test -f "$XDG_CACHE_HOME/korvena-web/html5lib-trixie/html5lib/tests/testdata/encoding/tests1.dat"
}
windows_sources() {
  KORVENA_WIN_DEPS=$XDG_CACHE_HOME/korvena-win bash "$here/scripts/windows-deps.sh" --fetch-only
}
npm_packages() {
  mkdir -p "$empty/web"
  cp "$here/web/package.json" "$here/web/package-lock.json" "$empty/web/"
  npm ci --prefix "$empty/web" --cache "$empty/npm" --no-audit --no-fund --ignore-scripts >/dev/null
  test -f "$empty/web/node_modules/.package-lock.json"
}
debian_tree() {
  (
    . "$here/scripts/debian-tree.sh"
    make_tree bookworm minbase git,make,sudo,ca-certificates
    chroot "$tree" git --version >/dev/null
  )
}

step "Gumbo's source, every build's reader's" web_gumbo
step "the web tests' encoding cases" web_cases
step "the Windows build's Debian sources" windows_sources
step "the web tests' npm packages" npm_packages
if [ "$(id -u)" -eq 0 ]; then
  step "a fresh Debian 12 tree" debian_tree
else
  say "not root: the fresh Debian tree is left out"
fi
say "every download and unpack step works from an empty cache"
