#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Proves the README's commands on a fresh Debian: a minimal system made by
# mmdebstrap with only git, make, sudo and ca-certificates added, where a
# user with sudo rights clones the committed project and runs `make test`
# (with Noto, a desktop's fonts, installed; the tests must not see them),
# `make web-test` and `make package` (dpkg-buildpackage and lintian), then
# installs the package it built and runs its autopkgtest, which starts the
# installed program under Xvfb.
# Needs root.
#
#   bash scripts/fresh-debian.sh [RELEASE] [package]
#       RELEASE is trixie (Debian 13) by default; with "package" only the
#       package is built, installed and tested there.
#
# Downloaded .deb files are kept in ~/.cache/korvena-apt-RELEASE between runs,
# so a second run costs the installs and the build, not the downloads.
set -euo pipefail
here="$(cd "$(dirname "$0")/.." && pwd)"
release=${1:-trixie}
only=${2:-}
[ -z "$only" ] || [ "$only" = package ] || { echo "fresh-debian: the second word may only be 'package'" >&2; exit 2; }
[ "$(id -u)" -eq 0 ] || { echo "fresh-debian: run as root (it makes a chroot)" >&2; exit 1; }
. "$here/scripts/debian-tree.sh"

say() { printf '[fresh-debian %s] %s\n' "$release" "$*"; }
start=$SECONDS
say "making a minimal system"
make_tree "$release" minbase git,make,sudo,ca-certificates
root=$tree
say "system made in $root in $((SECONDS - start)) s"
# apt keeps what it downloads, for the next run.
tree_keep_downloads
# Where this machine reaches the web through a proxy of its own, the
# chroot trusts the same local certificate authorities as the host (npm
# needs them for the web tests' packages); elsewhere there are none.
if compgen -G '/usr/local/share/ca-certificates/*.crt' >/dev/null; then
  cp /usr/local/share/ca-certificates/*.crt "$root/usr/local/share/ca-certificates/"
  chroot "$root" update-ca-certificates >/dev/null
fi
# A newcomer's account, with sudo rights.
chroot "$root" useradd -m -s /bin/bash newcomer
echo 'newcomer ALL=(ALL) NOPASSWD: ALL' > "$root/etc/sudoers.d/newcomer"
git clone -q "$here" "$root/home/newcomer/korvena"
chroot "$root" chown -R newcomer: /home/newcomer/korvena

# A UTF-8 locale, as Debian's installer sets one: without it a login shell
# is in the POSIX locale, where Chromium takes no file with a Cyrillic name.
echo 'LANG=C.UTF-8' > "$root/etc/default/locale"
in_root() { LANG=C.UTF-8 chroot "$root" runuser -l newcomer -w LANG -c "cd korvena && $1"; }
step() {
  local t=$SECONDS
  say "$1"
  in_root "$1"
  say "$1: $((SECONDS - t)) s"
}
if [ -z "$only" ]; then
  # A desktop's own fonts (KDE and GNOME bring Noto): the tests pass with
  # them as the host's run passes without.
  step "sudo apt-get update -qq && sudo apt-get install -y -qq --no-install-recommends fonts-noto-core >/dev/null"
  step "make test"
  step "make web-test"
fi
step "make package"
# The package installs on this release, and its own test passes against the
# installed program (autopkgtest on this system itself, which is thrown away).
step "sudo apt-get install -y -qq ./build/package/korvena_*.deb >/dev/null && dpkg -s korvena | grep -q '^Status: install ok installed'"
step "sudo apt-get install -y -qq --no-install-recommends autopkgtest >/dev/null && sudo autopkgtest build/package/korvena_*.dsc build/package/korvena_*_amd64.deb -- null"
# The Windows build is made on Debian 12 only, and says so before any work.
if [ -z "$only" ] && [ "$release" != bookworm ]; then
  step "! make windows >make-windows.log 2>&1 && grep -q 'needs Debian 12' make-windows.log"
fi
say "passed in $((SECONDS - start)) s on $(. "$root/etc/os-release" && echo "$PRETTY_NAME")"
