#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# "Open with": the real program started with a page's name, as a file
# manager starts it, in a real X server; or, given a drag source (DRAG, a
# stand-in for a file manager), started plainly and the page dragged from
# the source onto its window. Either way its values must be in the fields:
# the message box says what was read, and Done gives the page's lines.
#
#   open_page_test.sh PROGRAM [DRAG]
set -euo pipefail
# KORVENA_LAUNCH names a program to start it with (Wine, for korvena.exe).
exe=$(realpath "$1")
launch=${KORVENA_LAUNCH:-}
. "$(dirname "$0")/../scripts/x11.sh"
require_tools Xvfb xvfb-run xdotool xwininfo openbox xclip wmctrl
in_xvfb bash "$0" "$@"

make_scratch
export XDG_RUNTIME_DIR=$work
start_wm
# An older Bulgarian page: windows-1251, its name in Cyrillic with a blank.
page="стара страница.html"
printf '%s' '<html><head><meta http-equiv="Content-Type" content="text/html; charset=windows-1251">' \
  '<meta name="robots" content="noindex"><meta name="revisit-after" content="14 days">' \
  "<meta name=\"Author\" content=\"$(printf '\xc8\xe2\xe0\xed')\"></head><body></body></html>" > "$work/$page"
drag=${2:+$(realpath "$2")}
if [ -n "$drag" ]; then
  (cd "$work" && exec $launch "$exe") >"$work/log" 2>&1 &
else
  (cd "$work" && exec $launch "$exe" "$page") >"$work/log" 2>&1 &
fi
program=$!

fail() {
  echo "FAIL: $*"
  cat "$work/log"
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) \("[^"]*"\).*/  window \1 \2/p' | head -n 20
  exit 1
}

name=$(program_name "$exe")
input=$(find_window "^$name\$" || true)
[ -n "$input" ] || fail "input window did not appear"
# Waits for the message of a read and closes it.
close_message() {
  close_program_message "$name" "$input" || case $? in
    1) fail "no message after reading the page$1" ;;
    *) fail "the message stayed" ;;
  esac
}
if [ -n "$drag" ]; then
  "$drag" "$work/$page" >>"$work/log" 2>&1 &
  source=$(find_window '^drag source$' || true)
  [ -n "$source" ] || fail "the drag source did not appear"
  read -r sx sy < <(client_origin "$source")
  read -r ix iy < <(client_origin "$input")
  # Let go over a text box, the memo, and the banner: a text box would type
  # a file's address unless the window takes the drop first.
  for control in Edit1 Memo1 Image1; do
    find_window '^drag source$' >/dev/null || fail "the drag source is not ready"
    read -r bx by < <(control_middle "$control")
    xdotool mousemove $((sx + 80)) $((sy + 50)) mousedown 1
    find_window '^drag source: dragging$' >/dev/null || fail "the drag did not start"
    # A few steps reach the window; the button is let go once it would take the drop.
    for step in 1 2 3 4 5 6 7 8; do
      xdotool mousemove $((sx + 80 + (ix + bx - sx - 80) * step / 8)) $((sy + 50 + (iy + by - sy - 50) * step / 8))
    done
    find_window '^drag source: accepted$' >/dev/null || fail "the window would not take the page on $control"
    xdotool mouseup 1
    close_message " dropped on $control"
  done
else
  close_message ""
fi
xdotool windowactivate --sync "$input"
read -r ox oy < <(client_origin "$input")
read -r done_x done_y < <(control_middle Image2)
xdotool mousemove $((ox + done_x)) $((oy + done_y)) click 1
output=$(find_window '^Копирайте тези тагове' || true)
[ -n "$output" ] || fail "output window did not appear"
expected='<META http-equiv="Content-Type" content="text/html; charset=windows-1251">
<META name="revisit-after" content="14 days">
<META name="robots" content="noindex">
<META name="Author" content="Иван">'
lines() { timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null | tr -d '\r' | sed '/^$/d'; }
xdotool key --window "$output" ctrl+a ctrl+c
wait_for sh -c '[ "$(timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null | tr -d "\r" | sed "/^\$/d")" = "$1" ]' _ "$expected" ||
  fail "output holds '$(lines)'"
wmctrl -i -c "$output"
wait_for sh -c "! xwininfo -id $output 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "the output window stayed"
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"
echo "open page: 1 passed, 0 failed"
