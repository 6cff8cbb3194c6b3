#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Writes DIR/fonts.conf: a fontconfig that sees only the stand-in fonts
# (res/font-substitutes.txt) with the system's rules for them, and none of
# the fonts a desktop happens to have (Noto, say) nor the user's own. Tests
# point FONTCONFIG_FILE at it, so the window manager, the program and the
# screen reader draw and measure with the same fonts on every machine.
#
#   test-fonts.sh DIR
set -euo pipefail
dir=$1
here=$(dirname "$0")
mapfile -t packages < <(sed -n 's/^[^#].* = *//p' "$here/../res/font-substitutes.txt")
folders=$(dpkg -L "${packages[@]}" | grep -E '\.(ttf|otf|ttc)$' | xargs -r -n1 dirname | sort -u)
[ -n "$folders" ] || { echo "test-fonts: no font files in ${packages[*]}" >&2; exit 1; }
mkdir -p "$dir/fc-cache"
{
  echo '<?xml version="1.0"?>'
  echo '<!DOCTYPE fontconfig SYSTEM "urn:fontconfig:fonts.dtd">'
  echo '<fontconfig>'
  sed 's|.*|  <dir>&</dir>|' <<<"$folders"
  echo '  <cachedir>/var/cache/fontconfig</cachedir>'
  echo "  <cachedir>$dir/fc-cache</cachedir>"
  # The system's rules (aliases, hinting), but not those that add the
  # user's folders and settings.
  for rule in /etc/fonts/conf.d/*.conf; do
    case "${rule##*/}" in 50-user.conf | 51-local.conf) continue ;; esac
    echo "  <include ignore_missing=\"yes\">$rule</include>"
  done
  echo '</fontconfig>'
} >"$dir/fonts.conf.new"
mv "$dir/fonts.conf.new" "$dir/fonts.conf"
