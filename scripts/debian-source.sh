#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Unpacks a Debian source package of SUITE into DEST, each file checked as
# apt checks it: InRelease must be one clear-signed block whose signature
# gpgv accepts with Debian's archive keyring, only the text gpgv verified is
# read, each file has exactly one SHA-256 there, and sizes and hashes must
# match. Where the archive serves the .dsc and every file, dpkg-source
# unpacks the whole package, Debian's patches applied; where a mirror serves
# only the upstream tarball, that tarball (still checked) is unpacked and
# the Debian files are said to be missing.
#
#   debian-source.sh SUITE PACKAGE DEST [KEEP]   KEEP: a folder to keep the files in
#   DEBIAN_ARCHIVE   the archive to fetch from (deb.debian.org by default)
#   DEBIAN_KEYRING   the keyring that signs it (Debian's archive keyring)
set -euo pipefail
suite=$1 package=$2 dest=$3 keep=${4:-}
archive=${DEBIAN_ARCHIVE:-http://deb.debian.org/debian}
keyring=${DEBIAN_KEYRING:-/usr/share/keyrings/debian-archive-keyring.gpg}
say() { printf '[debian-source] %s\n' "$*"; }
fail() { printf 'debian-source: %s\n' "$*" >&2; exit 1; }
[ -f "$dest/.done" ] && exit 0
for tool in curl gpgv xz sha256sum dpkg-source; do
  command -v "$tool" >/dev/null || fail "$tool is missing (bash scripts/setup.sh web installs it)"
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Fetches $archive/$1 into $2 and checks it against SHA-256 $3 and size $4.
fetch_checked() {
  curl -fsS -o "$2" "$archive/$1" 2>/dev/null || return 1
  [ "$(stat -c %s "$2")" = "$4" ] || fail "$1 is $(stat -c %s "$2") bytes, the signed index says $4"
  echo "$3  $2" | sha256sum -c --strict --quiet - >/dev/null 2>&1 || fail "$1 does not match its SHA-256 in the signed index"
}
# The one line of FIELD's block in $1 that names $2: "hash size name".
only_entry() {
  local lines
  lines=$(awk -v field="$2" -v name="$3" '$0==field":"{f=1;next} /^[^ ]/{f=0} f && $3==name{print $1, $2, $3}' "$1")
  [ "$(printf '%s' "$lines" | grep -c '^')" = 1 ] || fail "$(basename "$1") must list $3 exactly once under $2, not $(printf '%s' "$lines" | grep -c '^') times"
  [[ $lines =~ ^[0-9a-f]{64}\ [0-9]+\ [^\ ]+$ ]] || fail "$(basename "$1") lists $3 as '$lines'"
  printf '%s\n' "$lines"
}

curl -fsS -o "$work/InRelease" "$archive/dists/$suite/InRelease" || fail "$archive serves no InRelease for $suite"
# Nothing may stand before or after the signed block (apt refuses such files
# too): text outside it is not covered by the signature.
[ "$(head -n 1 "$work/InRelease")" = "-----BEGIN PGP SIGNED MESSAGE-----" ] &&
  [ "$(grep -c -- '^-----BEGIN PGP SIGNED MESSAGE-----$' "$work/InRelease")" = 1 ] &&
  [ "$(grep -c -- '^-----BEGIN PGP SIGNATURE-----$' "$work/InRelease")" = 1 ] &&
  [ "$(grep -c -- '^-----END PGP SIGNATURE-----$' "$work/InRelease")" = 1 ] &&
  [ "$(tail -n 1 "$work/InRelease")" = "-----END PGP SIGNATURE-----" ] ||
  fail "$suite's InRelease is not one clear-signed block"
gpgv --keyring "$keyring" --output "$work/Release" "$work/InRelease" 2>"$work/gpgv.log" ||
  fail "the signature of $suite's InRelease does not check out: $(grep -v 'Signature made\|using' "$work/gpgv.log" | tr '\n' ' ')"
grep -Eqx "(Suite|Codename): $suite" "$work/Release" || fail "the signed index is not $suite's"
line=$(only_entry "$work/Release" SHA256 main/source/Sources.xz)
read -r sum size _ <<<"$line"
fetch_checked "dists/$suite/main/source/Sources.xz" "$work/Sources.xz" "$sum" "$size" ||
  fail "$archive serves no Sources.xz for $suite"
xz -dc "$work/Sources.xz" | awk -v p="$package" '$0=="Package: "p && !seen{f=1; seen=1} f&&/^$/{f=0} f' > "$work/entry"
[ -s "$work/entry" ] || fail "$suite has no source package $package"
version=$(sed -n 's/^Version: //p' "$work/entry")
directory=$(sed -n 's/^Directory: //p' "$work/entry")
[[ $directory =~ ^pool/[A-Za-z0-9/._+-]+$ && $directory != *..* ]] || fail "odd directory '$directory' for $package"
say "$package $version from $suite"

mkdir -p "$work/files"
complete=1
while read -r name; do
  [[ $name =~ ^[A-Za-z0-9._+~-]+$ ]] || fail "odd file name '$name' for $package"
  line=$(only_entry "$work/entry" Checksums-Sha256 "$name")
  read -r sum size _ <<<"$line"
  if ! fetch_checked "$directory/$name" "$work/files/$name" "$sum" "$size"; then
    # A file served but wrong ends the run inside fetch_checked; here it is
    # simply not served.
    say "the archive does not serve $name"
    rm -f "$work/files/$name"
    complete=0
  fi
done < <(awk '/^Checksums-Sha256:/{f=1;next} /^[^ ]/{f=0} f{print $3}' "$work/entry" | sort -u)

# Unpacked beside its files, so that dpkg-source copies nothing, then moved
# into place; DEST's folder may not exist yet on a fresh machine.
if [ $complete = 1 ]; then
  # The .dsc's own signature is by its uploader, whose key is not here;
  # every file was checked against the archive's signed index above.
  dpkg-source -q --no-check -x "$work/files/"*.dsc "$work/files/tree" >"$work/unpack.log" 2>&1 ||
    { cat "$work/unpack.log" >&2; fail "dpkg-source could not unpack $package"; }
else
  orig=$(ls "$work/files/"*.orig.tar.* 2>/dev/null | head -n 1)
  [ -n "$orig" ] || fail "not even the upstream tarball of $package is served"
  say "unpacking the checked upstream tarball alone (no Debian patches)"
  mkdir -p "$work/files/tree"
  tar -xf "$orig" -C "$work/files/tree" --strip-components=1
fi
echo "$version" > "$work/files/tree/.debian-version"
if [ -n "$keep" ]; then
  mkdir -p "$keep"
  find "$work/files" -maxdepth 1 -type f -exec cp {} "$keep/" \;
fi
mkdir -p "$(dirname "$dest")"
rm -rf "$dest.tmp"
mv "$work/files/tree" "$dest.tmp"
touch "$dest.tmp/.done"
rm -rf "$dest"
mv "$dest.tmp" "$dest"
