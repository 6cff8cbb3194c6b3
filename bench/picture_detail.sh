#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# How sharp the banner stays on a scaled screen: the real program's window is
# photographed at 100 % and at each scale given, the banner cut out, and its
# detail (mean absolute Laplacian of the grey levels) printed as a share of
# the detail the banner has at 100 %.
#
#   bench/picture_detail.sh PROGRAM [SCALE...]     1.5 and 2 by default
set -euo pipefail
exe=$(realpath "$1")
shift
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/x11.sh"
KORVENA_SCREEN=${KORVENA_SCREEN:-2560x1600} in_xvfb bash "$0" "$exe" "$@"
[ $# -gt 0 ] || set -- 1.5 2

make_scratch
start_wm

# Cuts the banner (290 x 40 at 56, 0 of the client area) out of the window
# shown at scale $1, into $2.
banner_at() {
  (cd "$work" && exec env QT_SCALE_FACTOR="$1" "$exe") >/dev/null 2>&1 &
  local program=$! window ox oy
  window=$(find_window "^$(program_name "$exe")\$")
  wm_barrier "$window"
  read -r ox oy < <(client_origin "$window")
  import -window root "$work/screen.png"
  convert "$work/screen.png" -crop "$(awk -v s="$1" -v x="$ox" -v y="$oy" \
    'BEGIN {printf "%dx%d+%d+%d", 290 * s + 0.5, 40 * s + 0.5, x + 56 * s + 0.5, y}')" \
    -colorspace gray -depth 8 "$2"
  kill "$program"
  wait "$program" 2>/dev/null || true
}

detail() {
  convert "$1" -compress none pgm:- | /usr/bin/python3 -c '
import sys
words = sys.stdin.read().split()
w, h = int(words[1]), int(words[2])
p = list(map(int, words[4:4 + w * h]))
total = 0
for y in range(1, h - 1):
    for x in range(1, w - 1):
        i = y * w + x
        total += abs(4 * p[i] - p[i - 1] - p[i + 1] - p[i - w] - p[i + w])
print(total / ((w - 2) * (h - 2)))'
}

banner_at 1 "$work/1.pgm"
base=$(detail "$work/1.pgm")
echo "banner at 100 %: detail $base"
for scale in "$@"; do
  banner_at "$scale" "$work/$scale.pgm"
  d=$(detail "$work/$scale.pgm")
  echo "banner at $(awk -v s="$scale" 'BEGIN {print s * 100}') %: detail $d, $(awk -v a="$d" -v b="$base" 'BEGIN {printf "%.2f", a / b}') of 100 %"
done
