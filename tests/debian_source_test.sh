#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# scripts/debian-source.sh against a small archive of our own on the
# loopback, signed with a throw-away key, from an empty cache: the whole
# source package (Debian's patch applied), the upstream tarball alone when
# the Debian files are not served, and an archive tampered with in the ways
# an attacker on a plain-http path can, each of which must be refused
# without anything unpacked.
#
#   debian_source_test.sh [SCRIPT]   SCRIPT: the fetcher to test
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
script=$(realpath "${1:-$here/scripts/debian-source.sh}")
. "$here/scripts/x11.sh"
require_tools gpg gpgv dpkg-source dpkg-scansources xz curl python3
make_scratch
export GNUPGHOME=$work/gnupg
mkdir -m 700 "$GNUPGHOME"
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# A throw-away signing key, and a second one the fetcher does not trust.
gpg -q --batch --passphrase '' --quick-gen-key 'Archive <archive@invalid>' ed25519 sign never 2>/dev/null
gpg -q --batch --passphrase '' --quick-gen-key 'Stranger <stranger@invalid>' ed25519 sign never 2>/dev/null
gpg -q --export 'Archive <archive@invalid>' > "$work/keyring.gpg"
export DEBIAN_KEYRING=$work/keyring.gpg

# A source package "hello" whose Debian patch changes the upstream file.
make_package() {  # $1: who made the upstream tarball, $2: folder of the pool
  local src=$work/build/hello-1.0
  rm -rf "$work/build" && mkdir -p "$src/debian/source" "$src/debian/patches" "$2"
  printf 'upstream\n' > "$src/greeting"
  printf '%s\n' "$1" > "$src/origin"
  tar -C "$work/build" -cJf "$work/build/hello_1.0.orig.tar.xz" hello-1.0
  printf '3.0 (quilt)\n' > "$src/debian/source/format"
  printf 'Source: hello\nMaintainer: A <a@invalid>\n\nPackage: hello\nArchitecture: all\nDescription: test\n test\n' \
    > "$src/debian/control"
  printf 'hello (1.0-1) unstable; urgency=low\n\n  * Test.\n\n -- A <a@invalid>  Thu, 01 Jan 2026 00:00:00 +0000\n' \
    > "$src/debian/changelog"
  cat > "$src/debian/patches/debian.patch" <<'PATCH'
--- a/greeting
+++ b/greeting
@@ -1 +1 @@
-upstream
+patched by Debian
PATCH
  echo debian.patch > "$src/debian/patches/series"
  (cd "$work/build" && dpkg-source -q -b hello-1.0 >"$work/build.log" 2>&1) || { cat "$work/build.log"; exit 1; }
  cp "$work/build"/hello_1.0* "$2/"
}
# The archive: pool, Sources.xz and InRelease clear-signed by $1.
make_archive() {  # $1: who made the upstream tarball; $2: key that signs
  local root=$work/archive
  rm -rf "$root" && mkdir -p "$root/dists/fresh/main/source"
  make_package "$1" "$root/pool/main/h/hello"
  (cd "$root" && dpkg-scansources pool /dev/null 2>/dev/null) | xz > "$root/dists/fresh/main/source/Sources.xz"
  release_of "$root" > "$work/Release"
  gpg -q --batch --yes --local-user "$2" --clearsign -o "$root/dists/fresh/InRelease" "$work/Release"
}
release_of() {
  printf 'Origin: Test\nSuite: fresh\nCodename: fresh\nSHA256:\n'
  printf ' %s %s main/source/Sources.xz\n' "$(sha256sum < "$1/dists/fresh/main/source/Sources.xz" | cut -d' ' -f1)" \
    "$(stat -c %s "$1/dists/fresh/main/source/Sources.xz")"
}

# A plain static server on a free loopback port.
mkdir -p "$work/archive"
python3 - "$work/archive" "$work/port" <<'PY' >/dev/null 2>&1 &
import functools, http.server, sys
handler = functools.partial(http.server.SimpleHTTPRequestHandler, directory=sys.argv[1])
server = http.server.ThreadingHTTPServer(("127.0.0.1", 0), handler)
open(sys.argv[2] + ".tmp", "w").write(str(server.server_port))
__import__("os").rename(sys.argv[2] + ".tmp", sys.argv[2])
server.serve_forever()
PY
wait_for test -s "$work/port" || { echo "FAIL: the test archive's server did not start"; exit 1; }
export DEBIAN_ARCHIVE=http://127.0.0.1:$(cat "$work/port")

fetch() {  # $1: the cache folder, which does not exist yet
  bash "$script" fresh hello "$1/korvena-web/hello" "$1/kept" >"$work/out" 2>&1
}
refused() {  # $1: what was done to the archive
  local cache=$work/cache-$RANDOM
  mkdir -p "$cache/korvena-web"  # a cache folder already there, as on a second run
  if fetch "$cache"; then
    fail "$1: accepted ($(tr '\n' ' ' < "$work/out"))"
  elif [ -e "$cache/korvena-web/hello" ]; then
    fail "$1: refused, but something was unpacked"
  fi
}

# The whole source package.
make_archive upstream 'Archive <archive@invalid>'
if fetch "$work/cache-whole"; then
  [ "$(cat "$work/cache-whole/korvena-web/hello/greeting")" = "patched by Debian" ] ||
    fail "whole package: Debian's patch was not applied"
  [ "$(cat "$work/cache-whole/korvena-web/hello/.debian-version")" = 1.0-1 ] || fail "whole package: version not recorded"
  ls "$work/cache-whole/kept/"hello_1.0-1.dsc >/dev/null 2>&1 || fail "whole package: the .dsc was not kept"
  # A second run takes the unpacked tree as it is.
  DEBIAN_ARCHIVE=http://127.0.0.1:1 fetch "$work/cache-whole" || fail "whole package: a second run fetched again"
else
  fail "whole package: $(cat "$work/out")"
fi

# The upstream tarball alone, when the Debian files are not served.
rm "$work/archive/pool/main/h/hello/"hello_1.0-1.debian.tar.xz
if fetch "$work/cache-upstream"; then
  [ "$(cat "$work/cache-upstream/korvena-web/hello/greeting")" = upstream ] || fail "upstream only: wrong tree unpacked"
  [ "$(cat "$work/cache-upstream/korvena-web/hello/origin")" = upstream ] || fail "upstream only: wrong tree unpacked"
  grep -q 'does not serve hello_1.0-1.debian.tar.xz' "$work/out" || fail "upstream only: the missing file is not named"
else
  fail "upstream only: $(cat "$work/out")"
fi

# Tampering, each on a fresh archive.
signed=$work/archive/dists/fresh/InRelease
# An unsigned block after the signature, naming an index of the attacker's.
make_archive upstream 'Archive <archive@invalid>'
mv "$work/archive/pool" "$work/good-pool"
mv "$work/archive/dists/fresh/main/source/Sources.xz" "$work/good-Sources.xz"
cp "$signed" "$work/good-InRelease"
make_package evil "$work/archive/pool/main/h/hello"
(cd "$work/archive" && dpkg-scansources pool /dev/null 2>/dev/null) | xz > "$work/archive/dists/fresh/main/source/Sources.xz"
{ cat "$work/good-InRelease"; release_of "$work/archive" | sed -n '/^SHA256:/,$p'; } > "$signed"
refused "an unsigned SHA256 block appended after the signature"
# The same block put before the signed message.
{ release_of "$work/archive" | sed -n '/^SHA256:/,$p'; cat "$work/good-InRelease"; } > "$signed"
refused "an unsigned SHA256 block put before the signed message"
# A hash changed inside the signed text.
sed "s/^ [0-9a-f]\{64\} / $(printf '0%.0s' {1..64}) /" "$work/good-InRelease" > "$signed"
refused "a hash changed inside the signed text"
# No signature at all: the plain Release served as InRelease.
release_of "$work/archive" > "$signed"
refused "InRelease with no signature"
# Signed, but by a key the fetcher does not trust.
release_of "$work/archive" > "$work/Release"
gpg -q --batch --yes --local-user 'Stranger <stranger@invalid>' --clearsign -o "$signed" "$work/Release"
refused "InRelease signed by an untrusted key"
# The index names Sources.xz twice, with two hashes.
{ cat "$work/Release"; sed -n 's/^\( [0-9a-f]\{64\} .*\)$/\1/p' "$work/Release"; } > "$work/Release2"
gpg -q --batch --yes --local-user 'Archive <archive@invalid>' --clearsign -o "$signed" "$work/Release2"
refused "Sources.xz listed twice in the signed index"
# A signed index that is right, but a pool file that is not.
make_archive upstream 'Archive <archive@invalid>'
printf 'x' >> "$work/archive/pool/main/h/hello/hello_1.0.orig.tar.xz"
refused "a tarball changed in the pool"

[ "$failures" -eq 0 ] || exit 1
echo "debian-source: both paths unpack, every tampering is refused"
