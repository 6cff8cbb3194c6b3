#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Both windows open inside the work area, whatever the screen, its scaling
# and the task bar: on the screens below, with a dock window reserving the
# bottom rows, the real program's input window and (after Ctrl+Enter) its
# output window must lie wholly in the work area, at their designed places
# when those fit and moved up the least when not. And the input window
# encloses its controls as at 100 %: its client area is the scaled one of
# 100 %, the 410 x 470 outer minimum less the (unscaled) frame.
# The same where the window manager's titles are larger than usual (bold of
# 16 points: a taller frame than the window was placed for), and where the
# window manager frames the window late, as on a busy machine (it is held
# stopped from before the program starts until a second after its window
# exists), and where the titles grow while the window is open: each way the
# window must end up inside the work area.
#
#   work_area_test.sh PROGRAM                                  every case
#   work_area_test.sh PROGRAM WxH SCALE BAR [TITLE_PT] [late|restyled]
#                                                              one case
set -euo pipefail
exe=$(realpath "$1")
here=$(dirname "$0")

if [ $# -eq 1 ]; then
  failed=0
  #       screen     scale task bar  title (pt, theme's when "-")  frame
  cases=("1366x768  1   48  -  now"
         "1920x1080 1.5 72  -  now"
         "2560x1440 2   96  -  now"
         "1024x600  1   100 -  now"
         "1366x768  1   48  16 now"
         "1366x768  1   48  -  late"
         "1366x768  1   48  16 late"
         "1366x768  1   48  8  restyled")
  # At 150 % two of Qt's pixels are three of the screen's, and Qt rounds
  # the frame: every title from 12 to 20 points (frames of 695 to 709
  # screen pixels, each remainder of three several times over) must fit.
  for pt in 12 13 14 15 16 17 18 19 20; do
    cases+=("1920x1080 1.5 72  $pt now")
  done
  for c in "${cases[@]}"; do
    read -r screen scale bar title frame <<<"$c"
    KORVENA_SCREEN=$screen bash "$0" "$exe" "$screen" "$scale" "$bar" "${title#-}" "$frame" ||
      failed=$((failed + 1))
  done
  echo "work area: $((${#cases[@]} - failed)) passed, $failed failed"
  exit $((failed > 0))
fi

screen=$2 scale=$3 bar=$4 title=${5:-} frame=${6:-now}
. "$here/../scripts/x11.sh"
in_xvfb bash "$0" "$@"

make_scratch
start_wm "$title"
/usr/bin/python3 "$here/taskbar.py" "$bar" >"$work/bar" 2>&1 &
wait_for grep -q ready "$work/bar" || { echo "FAIL [$screen]: the task bar did not take its place"; cat "$work/bar"; exit 1; }
[ "$frame" != late ] || kill -STOP "$wm_pid"
(cd "$work" && exec env QT_SCALE_FACTOR="$scale" "$exe") >"$work/log" 2>&1 &
if [ "$frame" = late ]; then
  # The lateness itself is the point here, so it is a fixed time; every
  # wait after it is for what the window manager does.
  wait_for sh -c "xdotool search --name '^$(program_name "$exe")\$'"
  sleep 1
  kill -CONT "$wm_pid"
fi
case=${title:+, title ${title} pt}${frame/now/}
case=${case/late/, framed late}
case=${case/restyled/, restyled}

read -r ax ay aw ah < <(work_area)

# Window $1 named $2, designed at logical place $3,$4: inside the work area,
# at its place when it fits there, else as far down as fits, x kept: placed
# again for the frame it really has, whatever frame it was first placed for.
placed() {
  local id=$1 name=$2 x y w h want_x want_y
  read -r x y w h < <(frame_of "$id")
  want_x=$(awk -v p="$3" -v s="$scale" 'BEGIN {printf "%d", p * s + 0.5}')
  want_y=$(awk -v p="$4" -v s="$scale" 'BEGIN {printf "%d", p * s + 0.5}')
  echo "[$screen x$scale, bar $bar$case] $name: ${w}x$h at $x,$y; work area ${aw}x$ah at $ax,$ay"
  if [ "$x" -lt "$ax" ] || [ "$y" -lt "$ay" ] || [ $((x + w)) -gt $((ax + aw)) ] ||
     [ $((y + h)) -gt $((ay + ah)) ]; then
    echo "FAIL: $name is not wholly inside the work area"; return 1
  fi
  # Scaled places round; two pixels of slack.
  [ $(((x - want_x) ** 2)) -le 4 ] || { echo "FAIL: $name moved sideways from $want_x"; return 1; }
  if [ $((want_y + h)) -le $((ay + ah)) ]; then
    [ $(((y - want_y) ** 2)) -le 4 ] || { echo "FAIL: $name fits at $want_y but opened at $y"; return 1; }
  else
    [ $((ay + ah - y - h)) -le 2 ] || { echo "FAIL: $name moved more than it needed"; return 1; }
  fi
}
# Once framed, the program may still move the window to its place: wait
# for that, then say where it is.
check() {
  wait_for sh -c "xprop -id $1 _NET_FRAME_EXTENTS | grep -q '= '"
  wm_barrier "$1"
  wait_for placed "$@" || true
  placed "$@"
}

input=$(find_window "^$(program_name "$exe")\$") || { echo "FAIL: no input window"; cat "$work/log"; exit 1; }
check "$input" "input window" 253 254
read -r l r t b < <(xprop -id "$input" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
# Where the controls end, from the window's definition: a frame so large
# that the outer minimum would cut them leaves the controls' own size.
read -r right bottom < <(python3 - "$here/../forms/Unit1.ui" <<'PY'
import sys, xml.etree.ElementTree as ET
rects = ET.parse(sys.argv[1]).getroot().findall("./widget/widget/property[@name='geometry']/rect")
end = lambda a, b: max(int(r.find(a).text) + int(r.find(b).text) for r in rects)
print(end("x", "width"), end("y", "height"))
PY
)
cw=$((410 - l - r > right ? 410 - l - r : right)) ch=$((470 - t - b > bottom ? 470 - t - b : bottom))
# An odd frame makes the scaled size end in half a pixel, and where the
# window stands decides which whole pixel Qt gives it: either is right.
read -r gw gh < <(xwininfo -id "$input" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w, h}')
awk -v s="$scale" -v w=$cw -v h=$ch -v gw="$gw" -v gh="$gh" \
  'BEGIN {exit !((gw - w * s) ^ 2 <= 0.25 && (gh - h * s) ^ 2 <= 0.25)}' || {
  echo "FAIL: input window's client area is ${gw}x$gh, not" \
    "$(awk -v s="$scale" -v w=$cw -v h=$ch 'BEGIN {print w * s "x" h * s}') as at 100 %"
  exit 1
}
if [ "$frame" = restyled ]; then
  # The titles grow to 16 points with the window open: its frame grows, and
  # the window must move up out from under the task bar.
  read -r _ _ _ before < <(frame_of "$input")
  restyle_wm 16
  wait_for sh -c "[ \"\$(xprop -id $input _NET_FRAME_EXTENTS)\" != '_NET_FRAME_EXTENTS(CARDINAL) = $l, $r, $t, $b' ]" ||
    { echo "FAIL: the titles did not grow"; exit 1; }
  check "$input" "input window" 253 254
fi
xdotool windowactivate --sync "$input"
xdotool key ctrl+Return
output=$(find_window '^Копирайте тези тагове') || { echo "FAIL: no output window"; cat "$work/log"; exit 1; }
check "$output" "output window" 142 272
