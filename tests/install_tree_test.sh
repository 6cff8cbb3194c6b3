#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Installs the build into a temporary prefix, checks the tree and validates
# the desktop entry and the AppStream metadata. Usage: install_tree_test.sh BUILD ID
set -euo pipefail
build=$1
id=$2  # the desktop ID the build gives its files
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT
cmake --install "$build" --prefix "$prefix" >/dev/null

expected=(
  bin/korvena
  share/korvena/help/index.html
  share/korvena/help/banner.jpg
  share/korvena/help/form1.png
  share/applications/$id.desktop
  share/metainfo/$id.metainfo.xml
  share/icons/hicolor/32x32/apps/$id.png
  share/icons/hicolor/256x256/apps/$id.png
)
failed=0
for f in "${expected[@]}"; do
  [ -f "$prefix/$f" ] || { echo "missing: $f"; failed=1; }
done
[ -x "$prefix/bin/korvena" ] || { echo "korvena is not executable"; failed=1; }
file "$prefix/share/icons/hicolor/32x32/apps/$id.png" | grep -q '32 x 32, 8-bit/color RGB,' ||
  { echo "icon is not 32 x 32 24-bit"; failed=1; }
# Every picture the help page names is installed beside it.
for img in $(grep -o 'src="[^"]*"' "$prefix/share/korvena/help/index.html" | cut -d'"' -f2); do
  [ -f "$prefix/share/korvena/help/$img" ] || { echo "help picture missing: $img"; failed=1; }
done
desktop-file-validate "$prefix/share/applications/$id.desktop" || failed=1
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" || failed=1
grep -q '^Icon='"$id"'$' "$prefix/share/applications/$id.desktop" || { echo "desktop Icon is not $id"; failed=1; }

if [ $failed -ne 0 ]; then
  echo "install: 0 passed, 1 failed"
  exit 1
fi
echo "install: 1 passed, 0 failed"
