#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Starts the real program in a real X server with a window manager, types an
# author, clicks the Done picture with the mouse and reads the output window
# back through the clipboard, as a person would.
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
(cd "$work" && exec $launch "$exe") >"$work/log" 2>&1 &
program=$!

fail() {
  echo "FAIL: $*"
  cat "$work/log"
  kill -0 "$program" 2>/dev/null && echo "(the program is running)" || echo "(the program has ended)"
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) \("[^"]*"\).*/  window \1 \2/p' | head -n 20
  exit 1
}

input=$(find_window "^$(program_name "$exe")\$" || true)
[ -n "$input" ] || fail "input window did not appear"
xdotool windowactivate --sync "$input"

# Client origin of the input window, whatever frame the window manager adds.
read -r ox oy < <(client_origin "$input")
# The frame's top-left corner stands where the window was designed to open.
# (Under Wine the X window is the Windows client area inside a frame of the
# window manager's, so there the place is checked by the cross-built tests.)
if [ -z "$launch" ]; then
  read -r left _ top _ < <(xprop -id "$input" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  [ "$((ox - left)),$((oy - top))" = "253,254" ] ||
    fail "input window opened at $((ox - left)),$((oy - top)), not 253,254"
fi

# The window keeps the size of its controls: a drag on its corner or a
# maximise leaves it as it was.
size() { xwininfo -id "$input" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w "x" h}'; }
fitted=$(size)
# Under Wine a resize made on the X side never reaches the program, so only
# the maximise is tried there; on Windows the system itself keeps the size.
if [ -z "$launch" ]; then
  xdotool windowsize "$input" 600 700
  wm_barrier "$input"
  [ "$(size)" = "$fitted" ] || fail "resized to $(size) from $fitted"
fi
wmctrl -i -r "$input" -b add,maximized_vert,maximized_horz
wm_barrier "$input"
# The program turns the maximise back; under Wine that comes a moment after
# the window manager has carried it out, so wait for it.
WAIT_LIMIT=10 wait_for eval '[ "$(size)" = "$fitted" ]' || fail "maximised to $(size) from $fitted"
xdotool windowactivate --sync "$input"

# Focus starts on the author field.
xdotool type --delay 20 'Web Studio'
read -r done_x done_y < <(control_middle Image2)
click_done() { xdotool mousemove $((ox + done_x)) $((oy + done_y)) click 1; }
click_done

output=$(find_window '^Копирайте тези тагове' || true)
[ -n "$output" ] || fail "output window did not appear"
wait_for sh -c "[ \"\$(xdotool getactivewindow)\" = $output ]" || fail "output window is not active"
xwininfo -id "$output" | grep -q 'Map State: IsViewable' || fail "output window is not mapped"

xdotool key --window "$output" ctrl+a ctrl+c
expected='<META name="Author" content="Web Studio">'
text=$(clipboard_is "$expected") || fail "output holds '$text', expected '$expected'"

# A second Done with the output window open leaves it where it is: the
# input window stays active.
xdotool windowactivate --sync "$input"
click_done
# The program handles its events in order: once a key typed after the click
# shows in the author field, the click has been handled.
xdotool type x
xdotool key ctrl+a ctrl+c
text=$(clipboard_is "Web Studiox") || fail "the author field holds '$text' after the second Done"
[ "$(xdotool getactivewindow)" = "$input" ] || fail "a visible output window was activated again"

# Closing the output window only hides it; closing the input window ends
# the program, the output window's being open notwithstanding.
wmctrl -i -c "$output"
wait_for sh -c "! xwininfo -id $output | grep -q 'Map State: IsViewable'" || true
xwininfo -id "$output" 2>/dev/null | grep -q 'Map State: IsViewable' && fail "closing the output window left it shown"
kill -0 "$program" 2>/dev/null || fail "closing the output window ended the program"
click_done
find_window '^Копирайте тези тагове' >/dev/null || fail "Done did not show the output window again"
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"
wait "$program" || fail "the program ended with status $?"

# The author field, which has the focus, retyped as Maria, then Ctrl+S and
# its message closed.
save_author_maria() {
  xdotool windowactivate --sync "$input"
  xdotool key ctrl+a
  xdotool type --delay 20 'Maria'
  xdotool key ctrl+s
  close_program_message "$name" "$input" || fail "no message after Ctrl+S $1"
}

# Open with: a page named on the command line, its author changed by
# keyboard and Ctrl+S. The page then holds the composer's Author line in
# place of its own, and every other byte as it was.
printf '<html><head>\r\n<meta name=author content=Ivan>\r\n<meta name=viewport content="width=device-width">\r\n</head></html>\r\n' >"$work/page.html"
(cd "$work" && exec $launch "$exe" page.html) >"$work/log" 2>&1 &
program=$!
name=$(program_name "$exe")
input=$(find_window "^$name\$" || true)
[ -n "$input" ] || fail "input window did not appear with a page"
close_program_message "$name" "$input" || fail "no message after the page was read"
save_author_maria "on one page"
printf '<html><head>\r\n<META name="Author" content="Maria">\r\n<meta name=viewport content="width=device-width">\r\n</head></html>\r\n' >"$work/expected.html"
cmp -s "$work/page.html" "$work/expected.html" || fail "after Ctrl+S the page holds: $(cat -A "$work/page.html")"
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"

# Open with on a selection: three pages in one window. The author typed
# goes into each, in place of its own or beside its other lines; the
# keywords, which differ among them and were left as shown, stay each
# page's own; and every other byte stays, CR LF too.
printf '<html><head>\n<meta name=author content=Ivan>\n<meta name=keywords content=a>\n</head></html>\n' >"$work/one.html"
printf '<html><head>\n<meta name=keywords content=b>\n<META NAME=Author CONTENT="Petar">\n</head></html>\n' >"$work/two.html"
printf '<html><head>\r\n<meta name=keywords content=a>\r\n</head></html>\r\n' >"$work/three.html"
(cd "$work" && exec $launch "$exe" one.html two.html three.html) >"$work/log" 2>&1 &
program=$!
input=$(find_window "^$name\$" || true)
[ -n "$input" ] || fail "input window did not appear with three pages"
close_program_message "$name" "$input" || fail "no message after three pages were read"
save_author_maria "over three pages"
printf '<html><head>\n<META name="Author" content="Maria">\n<meta name=keywords content=a>\n</head></html>\n' >"$work/one.expected"
printf '<html><head>\n<meta name=keywords content=b>\n<META name="Author" content="Maria">\n</head></html>\n' >"$work/two.expected"
printf '<html><head>\r\n<meta name=keywords content=a>\r\n<META name="Author" content="Maria">\r\n</head></html>\r\n' >"$work/three.expected"
for page in one two three; do
  cmp -s "$work/$page.html" "$work/$page.expected" || fail "after Ctrl+S $page.html holds: $(cat -A "$work/$page.html")"
done
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"

echo "real window: 3 passed, 0 failed"
