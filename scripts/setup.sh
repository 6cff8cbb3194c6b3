#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Installs the Debian 12 packages that one kind of work needs, and only those
# that are missing, so a second run costs a dpkg query.
#
#   bash scripts/setup.sh run        build and start the program
#   bash scripts/setup.sh test       ... and every test
#   bash scripts/setup.sh bench|fuzz|package|windows|orca
# Several groups may be named at once.
set -euo pipefail

run=(cmake make g++ pkgconf qt6-base-dev qt6-base-dev-tools qt6-translations-l10n
     qt6-qpa-plugins libjpeg-dev libxcb1-dev libgl-dev fonts-dejavu-core fonts-liberation)
test=("${run[@]}" libgtest-dev libgmock-dev libbenchmark-dev python3
      xvfb xauth xdotool x11-utils openbox xclip wmctrl imagemagick file desktop-file-utils appstream
      at-spi2-core python3-pyatspi python3-xlib dbus weston qt6-wayland)
bench=("${run[@]}" libbenchmark-dev python3 xvfb xauth hyperfine time valgrind)
fuzz=(cmake make clang libclang-rt-14-dev)
# A real screen reader listening to the program: Orca, speaking through
# speech-dispatcher and espeak-ng.
orca=("${run[@]}" orca speech-dispatcher espeak-ng speech-dispatcher-espeak-ng locales
      xvfb xauth xdotool xclip openbox at-spi2-core dbus python3-pyatspi)
package=("${run[@]}" dpkg-dev file lintian)
windows=(cmake ninja-build nasm dpkg-dev g++-mingw-w64-x86-64-posix
         qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libjpeg62-turbo-dev googletest
         wine64 nsis python3 python3-pefile zip unzip xvfb xauth xdotool x11-utils openbox xclip wmctrl
         imagemagick fonts-dejavu-core fonts-liberation)

[ $# -gt 0 ] || set -- run
wanted=()
for group in "$@"; do
  case "$group" in
    run | test | bench | fuzz | package | windows | orca) ;;
    *) echo "setup: unknown group '$group' (run, test, bench, fuzz, package, windows, orca)" >&2; exit 2 ;;
  esac
  declare -n list="$group"
  wanted+=("${list[@]}")
done

missing=()
for p in $(printf '%s\n' "${wanted[@]}" | sort -u); do
  status=$(dpkg-query -W -f='${db:Status-Status}' "$p" 2>/dev/null || true)
  [ "$status" = installed ] || missing+=("$p")
done
[ ${#missing[@]} -eq 0 ] && exit 0

sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if ! command -v sudo >/dev/null; then
    echo "setup: missing Debian packages: ${missing[*]}" >&2
    cat >&2 <<'EOF'
setup: this system has no sudo to install them with.
Either run the same make command once as root (su -c 'make ...'), or install
sudo as root (apt-get install sudo; adduser YOURNAME sudo), log in again, and
run it once more.
EOF
    exit 1
  fi
  # sudo drops the environment; keep apt quiet and non-interactive through it.
  sudo=(sudo DEBIAN_FRONTEND=noninteractive)
fi
export DEBIAN_FRONTEND=noninteractive
echo "setup: installing ${#missing[@]} Debian packages: ${missing[*]}"

# A fresh desktop's own updater often holds apt's locks for a while: wait
# for them, saying so, and give up only after ten minutes.
wait_limit=600
apt_update() {
  local waited=0 out
  while :; do
    if out=$("${sudo[@]}" apt-get update -qq 2>&1); then
      return 0
    fi
    if grep -q 'Could not get lock' <<<"$out" && [ "$waited" -lt "$wait_limit" ]; then
      [ "$waited" -eq 0 ] &&
        echo "setup: another program is using apt (often the system's updater); waiting for it, up to 10 minutes"
      sleep 5
      waited=$((waited + 5))
      continue
    fi
    printf '%s\n' "$out" >&2
    echo "setup: apt-get update failed (above); try again once the cause is gone" >&2
    return 1
  done
}
apt_update
# apt-get install waits for dpkg's lock by itself, with a line of its own.
"${sudo[@]}" apt-get -o DPkg::Lock::Timeout=$wait_limit install -y -qq --no-install-recommends \
  "${missing[@]}" || { echo "setup: installing the packages failed (above)" >&2; exit 1; }
