#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Makes what a Windows user downloads from a built tree, in BUILD/dist: the
# portable zip and the installer, each holding korvena.exe with help\ and
# LICENSES\ beside it, the source archive that goes with both, and
# SHA256SUMS. The same commit gives the same bytes: every file is dated
# SOURCE_DATE_EPOCH (scripts/source-date.sh when unset) and every list of
# files is in name order.
#
#   windows-dist.sh BUILD QT_SOURCE JPEG_SOURCE GUMBO_SOURCE SOURCE_PACKAGE_DIR...
set -euo pipefail
build=$(cd "$1" && pwd)
qt_source=$2
jpeg_source=$3
gumbo_source=$4
shift 4
root=$(cd "$(dirname "$0")/.." && pwd)
: "${SOURCE_DATE_EPOCH:=$(bash "$root/scripts/source-date.sh")}"
export SOURCE_DATE_EPOCH
identity() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$build/identity.json" "$1"; }
version=$(identity version)
portable="korvena-$version-win64"
dist="$build/dist"
stage="$dist/$portable"

rm -rf "$dist"
cmake --install "$build" --prefix "$stage" --strip --component Unspecified >/dev/null
python3 "$root/scripts/windows-notices.py" --linked "$build/korvena.linked.txt" --qt-source "$qt_source" \
  --jpeg-source "$jpeg_source" --gumbo-source "$gumbo_source" --copying "$root/COPYING" --identity "$build/identity.json" \
  --out "$stage/LICENSES"
# The installer keeps the times it finds, so each file gets the commit's.
find "$stage" -exec touch -h -d "@$SOURCE_DATE_EPOCH" {} +
python3 "$root/scripts/repro_zip.py" "$dist/$portable.zip" "$stage"
# 7-Zip's deflate packs the same entries 3 % tighter than zlib's best, as
# any unzip reads them; names, times and modes stay as written.
advzip --recompress -3 --quiet "$dist/$portable.zip"

# The installer names help\ and LICENSES\ file by file, in name order
# (NSIS's own folder walk follows the file system's order).
files="$dist/files.nsh"
: > "$files"
for top in help LICENSES; do
  (cd "$stage" && find "$top" -type d | LC_ALL=C sort) | while IFS= read -r dir; do
    printf 'SetOutPath "$INSTDIR\\%s"\n' "${dir//\//\\}" >> "$files"
    (cd "$stage" && find "$dir" -maxdepth 1 -type f | LC_ALL=C sort) | while IFS= read -r f; do
      printf 'File "%s"\n' "$stage/$f" >> "$files"
    done
  done
done
makensis -V2 -INPUTCHARSET UTF8 -DVERSION="$version" -DNAME="$(identity name)" \
  -DPUBLISHER="$(identity publisher)" -DYEAR="$(identity release_date | cut -c1-4)" \
  -DSTAGE="$stage" -DFILES="$files" -DOUTFILE="$dist/korvena-$version-setup.exe" \
  -DICON="$root/res/korvena.ico" "$root/res/windows/korvena.nsi"
rm "$files"

bash "$root/scripts/windows-source.sh" "$dist/korvena-$version-source.zip" "$(identity name)" "$version" "$@"

(cd "$dist" && sha256sum "korvena-$version-setup.exe" "$portable.zip" "korvena-$version-source.zip" \
   "$portable/korvena.exe" > SHA256SUMS)
echo "windows-dist: downloads and SHA256SUMS in $dist"
