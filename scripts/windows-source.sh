#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Makes the source archive that travels with the Windows downloads: our
# source at the commit that was built, and the exact Debian source packages
# of qtbase and libjpeg-turbo that korvena.exe links, with a text on how to
# rebuild the exe, with a changed Qt if one wishes.
#
#   windows-source.sh OUT.zip NAME VERSION PACKAGE_DIR...
set -euo pipefail
: "${SOURCE_DATE_EPOCH:?windows-source: SOURCE_DATE_EPOCH must be set (scripts/windows-dist.sh sets it)}"
out=$(realpath "$1")
name=$2
version=$3
shift 3
root=$(cd "$(dirname "$0")/.." && pwd)

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
top="$work/korvena-$version-source"
mkdir -p "$top/debian-sources"

commit=$(git -C "$root" rev-parse HEAD)
git -C "$root" archive --format=tar --prefix=korvena/ HEAD | tar -x -C "$top"
if [ -n "$(git -C "$root" status --porcelain --untracked-files=no)" ]; then
  echo "windows-source: the work tree has changes that are not committed;" \
    "the archive holds commit $commit without them" >&2
fi

for dir in "$@"; do
  # A whole source package, or (Gumbo, where the archive served no more)
  # Debian's upstream tarball of one.
  compgen -G "$dir/*.dsc" >/dev/null || compgen -G "$dir/*.orig.tar.*" >/dev/null ||
    { echo "windows-source: no Debian source package in $dir" >&2; exit 1; }
  cp "$dir"/* "$top/debian-sources/"
done

cat >"$top/BUILDING.txt" <<EOF
$name $version: the complete corresponding source of korvena.exe
====================================================================

korvena/         $name's own source, commit $commit (GPL-3.0-or-later).
debian-sources/  The Debian source packages that korvena.exe's libraries were
                 built from, exactly: qtbase (Qt, LGPL-3.0) and libjpeg-turbo,
                 each a .dsc with its upstream and Debian tarballs (Debian's
                 patches are in the debian tarball). Our own patches go
                 on qtbase after Debian's: korvena/scripts/qt-patches/.
                 Gumbo (Apache-2.0), the HTML parser of the page reader:
                 Debian 13's upstream tarball of gumbo-parser, built as it is
                 (korvena/scripts/debian-source.sh fetches and checks it).

Rebuilding korvena.exe
----------------------
On Debian (the release whose packages these are), in korvena/:

    make windows

It installs the compilers it needs (clang and lld, with MinGW-w64's runtime),
builds static qtbase and libjpeg-turbo for Windows once into
~/.cache/korvena-win (10 to 20 minutes),
then korvena.exe, the installer and the zip in build/windows/dist/.

With a changed Qt
-----------------
1. Unpack the qtbase package:  dpkg-source -x debian-sources/qt6-base_*.dsc
   and apply ours:  patch -p1 < korvena/scripts/qt-patches/NAME.patch (each)
2. Make your changes in it, then put the changed tree where the build looks
   for it, in place of the unpacked one:
       ~/.cache/korvena-win/src/qtbase-<version>-<key>
   (run "make windows" once first to see the folder's exact name), and
   remove the built Qt so that it is built again:
       rm -rf ~/.cache/korvena-win/qt-*
3. Run "make windows" again: korvena.exe is linked with your Qt.

KORVENA_WIN_DEPS=DIR chooses another folder than ~/.cache/korvena-win.

The same bytes
--------------
The downloads are dated with the commit's time. Without git history (as
here) give it, and the exe, installer and zip come out byte for byte as
published, to be checked against SHA256SUMS:

    SOURCE_DATE_EPOCH=$SOURCE_DATE_EPOCH make windows
EOF

rm -f "$out"
# The same commit, the same bytes (the Debian tarballs are stored as they are).
python3 "$root/scripts/repro_zip.py" "$out" "$top"
echo "windows-source: $(du -h "$out" | cut -f1) in $out"
