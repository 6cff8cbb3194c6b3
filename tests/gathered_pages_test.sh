#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# "Open with" on a selection as Explorer does it: the real program started
# three times at once, one page each, in a real X server. One window must
# come, with what the three pages state alike and the keywords, where they
# differ, shown as differing; the two other processes end by themselves,
# without a window. A program started plainly meanwhile opens a window of
# its own, and so does a page opened once the first window has its pages.
#
#   gathered_pages_test.sh PROGRAM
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
if [ -z "$launch" ]; then
  /usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
  wait_for dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress ||
    fail "the accessibility bus did not start"
  export QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1
fi
name=$(program_name "$exe")

fail() {
  echo "FAIL: $*"
  cat "$work"/log.* 2>/dev/null || true
  xwininfo -root -children | sed -n 's/^ *\(0x[0-9a-f]*\) \("[^"]*"\).*/  window \1 \2/p' | head -n 20
  exit 1
}

for page in one two three; do
  printf '<html><head>\n<meta name=author content=Ivan>\n<meta name=keywords content=%s>\n</head></html>\n' \
    "$page" >"$work/$page.html"
done
# Started as Explorer starts them: together, each with one page, and one
# program plainly beside them.
start() { (cd "$work" && exec $launch "$exe" "$@") >"$work/log.$#.$(printf %.20s "${1:-plain}")" 2>&1 & }
start one.html
one=$!
start two.html
two=$!
start three.html
three=$!
start
plain=$!

windows() { xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | sort; }
alive() { local n=0 p; for p in "$one" "$two" "$three"; do ! kill -0 "$p" 2>/dev/null || n=$((n + 1)); done; echo "$n"; }
wait_for sh -c "[ \"\$(xdotool search --onlyvisible --name '^$name\$' 2>/dev/null | wc -l)\" -ge 2 ]" ||
  fail "fewer than two windows: the plain one and the one with the pages"
WAIT_LIMIT=60 wait_for eval '[ "$(alive)" = 1 ]' || fail "$(alive) of the three processes with a page are running"
for p in "$one" "$two" "$three"; do
  if ! kill -0 "$p" 2>/dev/null; then
    wait "$p" || fail "a process that handed its page on ended with status $?"
  fi
done

# The message of the read, copied as the box offers (Ctrl+C), names all
# three pages and the field they differ in; it closes with Return.
box=""
find_box() {
  box=$(xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | while read -r w; do
          xwininfo -id "$w" | grep -q 'Width: [1-9]' && xprop -id "$w" WM_TRANSIENT_FOR | grep -q 'window id' && echo "$w"
        done | head -n 1)
  [ -n "$box" ]
}
wait_for find_box || fail "no message after the pages were read"
input=$(xprop -id "$box" WM_TRANSIENT_FOR | grep -o '0x[0-9a-f]*' || true)
[ -n "$input" ] || fail "the message belongs to no window"
if [ -n "$launch" ]; then
  # Qt's message box copies its text on Ctrl+C under Windows.
  xdotool windowactivate --sync "$box"
  xdotool key ctrl+c
  copied() { timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null | tr -d '\r'; }
  wait_for sh -c "$(declare -f copied); copied | grep -qF 'Прочетени'" || fail "the message could not be copied"
  message=$(copied)
else
  # Elsewhere as a screen reader hears it.
  message=$(/usr/bin/python3 - <<'PY'
import time, pyatspi
end = time.monotonic() + 30
def texts(node, depth=0):
    if node is None or depth > 8:
        return
    if node.getRole() == pyatspi.ROLE_LABEL:
        yield node.name
    for child in node:
        yield from texts(child, depth + 1)
while time.monotonic() < end:
    said = [t for app in pyatspi.Registry.getDesktop(0) if app is not None for t in texts(app) if "Прочетени" in t]
    if said:
        print(said[0])
        break
    time.sleep(0.2)
PY
  )
fi
case "$message" in
  *"Прочетени са 3 страници"*"keywords"*"‹различни›"*) ;;
  *) fail "the message says: $message" ;;
esac
xdotool windowactivate --sync "$box"
xdotool key Return
wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "the message stayed"
[ "$(windows | wc -l)" -eq 2 ] || fail "$(windows | wc -l) windows, not two: the pages were not gathered into one"

# The window with the pages: Done gives the author they share and no
# keywords, as these differ.
gatherer=""
for p in "$one" "$two" "$three"; do kill -0 "$p" 2>/dev/null && gatherer=$p; done
xdotool windowactivate --sync "$input"
read -r ox oy < <(client_origin "$input")
read -r done_x done_y < <(control_middle Image2)
xdotool mousemove $((ox + done_x)) $((oy + done_y)) click 1
output=$(find_window '^Копирайте тези тагове' || true)
[ -n "$output" ] || fail "output window did not appear"
xdotool key --window "$output" ctrl+a ctrl+c
expected='<META name="Author" content="Ivan">'
wait_for sh -c '[ "$(timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null | tr -d "\r" | sed "/^\$/d")" = "$1" ]' _ "$expected" ||
  fail "output holds '$(timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null)'"
wmctrl -i -c "$output"

# Its gathering is over: a page opened now gets a window of its own.
start one.html
later=$!
wait_for sh -c "[ \"\$(xdotool search --onlyvisible --name '^$name\$' 2>/dev/null | wc -l)\" -ge 3 ]" ||
  { kill -0 "$later" 2>/dev/null || fail "a page opened later was handed to the first window"; fail "no window for a page opened later"; }
for p in "$later" "$gatherer" "$plain"; do kill -0 "$p" 2>/dev/null || fail "a program ended before its window closed"; done
# The later one's message first, then each window; every program ends.
wait_for find_box || fail "no message after the page opened later was read"
xdotool windowactivate --sync "$box"
xdotool key Return
wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "the later message stayed"
close_all() { local w; for w in $(windows); do wmctrl -i -c "$w"; done; [ -z "$(windows)" ]; }
wait_for close_all || fail "the windows would not close"
for p in "$later" "$gatherer" "$plain"; do wait_exit "$p" || fail "a program did not end with its window"; done

# A name longer than the gathering process takes (32 KiB; Windows' command
# line holds less) is not handed on: that process opens it itself, and
# says it could not read it.
if [ -z "$launch" ]; then
  long=$(printf 'x%.0s' $(seq 33000)).html
  start one.html
  first=$!
  # Once the first gathers (its socket is there), the long one comes.
  wait_for sh -c "ls '$work'/korvena-*.socket" || fail "the first process did not gather"
  start "$long"
  second=$!
  wait_for sh -c "[ \"\$(xdotool search --onlyvisible --name '^$name\$' 2>/dev/null | wc -l)\" -ge 4 ]" ||
    fail "not two windows, each with its message, for a page and a name too long to hand on"
  while find_box; do
    xdotool windowactivate --sync "$box"
    xdotool key Return
    wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "a message stayed"
  done
  for w in $(windows); do wmctrl -i -c "$w"; done
  for p in "$first" "$second"; do wait_exit "$p" || fail "a program did not end with its window"; done
fi
echo "gathered pages: 1 passed, 0 failed"
