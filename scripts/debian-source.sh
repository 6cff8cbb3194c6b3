#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Unpacks a Debian source package of SUITE into DEST, each file checked
# against the suite's own index, whose signature gpgv checks with Debian's
# archive keyring: the same trust as apt-get source, without apt's lists.
# Where the archive serves the .dsc and every file, dpkg-source unpacks the
# whole package, Debian's patches applied; where a mirror serves only the
# upstream tarball, that tarball (still checked) is unpacked and the
# Debian files are said to be missing.
#
#   debian-source.sh SUITE PACKAGE DEST [KEEP]   KEEP: a folder to keep the files in
set -euo pipefail
suite=$1 package=$2 dest=$3 keep=${4:-}
archive=${DEBIAN_ARCHIVE:-http://deb.debian.org/debian}
say() { printf '[debian-source] %s\n' "$*"; }
[ -f "$dest/.done" ] && exit 0
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

curl -fsS -o "$work/InRelease" "$archive/dists/$suite/InRelease"
gpgv --keyring /usr/share/keyrings/debian-archive-keyring.gpg "$work/InRelease" 2>/dev/null ||
  { echo "debian-source: the signature of $suite's InRelease does not check out" >&2; exit 1; }
want=$(awk '/^SHA256:/{f=1;next} /^[A-Za-z]/{f=0} f && $3=="main/source/Sources.xz"{print $1}' "$work/InRelease")
curl -fsS -o "$work/Sources.xz" "$archive/dists/$suite/main/source/Sources.xz"
echo "$want  $work/Sources.xz" | sha256sum -c --quiet -
xz -dc "$work/Sources.xz" | awk -v p="$package" '$0=="Package: "p && !seen{f=1; seen=1} f&&/^$/{f=0} f' > "$work/entry"
[ -s "$work/entry" ] || { echo "debian-source: $suite has no source package $package" >&2; exit 1; }
version=$(sed -n 's/^Version: //p' "$work/entry")
directory=$(sed -n 's/^Directory: //p' "$work/entry")
say "$package $version from $suite"

mkdir -p "$work/files"
complete=1
while read -r sum size name; do
  if curl -fsS -o "$work/files/$name" "$archive/$directory/$name" 2>/dev/null; then
    echo "$sum  $work/files/$name" | sha256sum -c --quiet -
  else
    say "the archive does not serve $name"
    rm -f "$work/files/$name"
    complete=0
  fi
done < <(awk '/^Checksums-Sha256:/{f=1;next} /^[A-Za-z]/{f=0} f{print $1, $2, $3}' "$work/entry")

rm -rf "$dest.tmp"
if [ $complete = 1 ]; then
  dpkg-source -q -x "$work/files/"*.dsc "$dest.tmp" >/dev/null
else
  orig=$(ls "$work/files/"*.orig.tar.* 2>/dev/null | head -n 1)
  [ -n "$orig" ] || { echo "debian-source: not even the upstream tarball of $package is served" >&2; exit 1; }
  say "unpacking the checked upstream tarball alone (no Debian patches)"
  mkdir -p "$dest.tmp"
  tar -xf "$orig" -C "$dest.tmp" --strip-components=1
fi
echo "$version" > "$dest.tmp/.debian-version"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  cp "$work/files/"* "$keep/"
fi
touch "$dest.tmp/.done"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
