#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# What a Windows screen reader hears of the program under today's Wine:
# Debian 13's Wine 10, in a fresh Debian 13 tree (mmdebstrap) beside this
# Debian 12 machine, where the Windows build made here is read over UI
# Automation and held to tests/announced.tsv, control by control
# (uia_test.sh), in a Wine prefix of its own. The transcript lands in
# BUILD/uia-transcript-wine10.txt. Needs root: the tree is a chroot.
#
#   wine10.sh BUILD
#
# Downloaded .deb files are kept in ~/.cache/korvena-apt-trixie, which
# fresh-debian.sh shares.
set -euo pipefail
build=$(realpath "${1:-build/windows}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)

if [ "${2:-}" = --inside ]; then
  export KORVENA_WINEPREFIX=$build/wineprefix-wine10
  export WINEPREFIX=$KORVENA_WINEPREFIX WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
  echo "wine10: $("$WINELOADER" --version) on $(. /etc/os-release && echo "$PRETTY_NAME")"
  bash "$here/make-prefix.sh"
  exec bash "$here/uia_test.sh" "$build" "$build/uia-transcript-wine10.txt"
fi

[ "$(id -u)" -eq 0 ] || { echo "wine10: run as root (it makes a chroot)" >&2; exit 1; }
[ -f "$build/app/korvena.exe" ] || { echo "wine10: no $build/app/korvena.exe; make windows first" >&2; exit 1; }
. "$root/scripts/debian-tree.sh"

# Wine, and what the test drives it with: an X server, a window manager,
# the X tools, a session bus, and the stand-in fonts the Linux tests use.
fonts=$(sed -n 's/^[^#].* = *//p' "$root/res/font-substitutes.txt" | paste -sd,)
start=$SECONDS
make_tree trixie apt "wine,wine64,xvfb,xauth,x11-utils,xdotool,wmctrl,openbox,dbus,python3,fontconfig,$fonts"
echo "wine10: Debian 13 tree made in $((SECONDS - start)) s"
# The project at its own path, so that the build's recorded paths hold.
tree_bind "$root" "$root"
chroot "$tree" env -i PATH=/usr/sbin:/usr/bin:/sbin:/bin HOME=/root LANG=C.UTF-8 \
  bash "$root/tests/windows/wine10.sh" "$build" --inside
