#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The real program started with a named pipe's name, as a file manager or a
# shell may start it: it must say so at once (a message box), not wait for a
# writer, and closing its window must end it.
#
#   open_pipe_test.sh PROGRAM
set -euo pipefail
exe=$(realpath "$1")
. "$(dirname "$0")/../scripts/x11.sh"
require_tools Xvfb xvfb-run xdotool xwininfo openbox wmctrl
in_xvfb bash "$0" "$@"

make_scratch
export XDG_RUNTIME_DIR=$work
start_wm
mkfifo "$work/канал.html"
(cd "$work" && exec "$exe" "канал.html") >"$work/log" 2>&1 &
program=$!

fail() {
  echo "FAIL: $*"
  cat "$work/log"
  exit 1
}

name=$(program_name "$exe")
input=$(find_window "^$name\$" || true)
[ -n "$input" ] || fail "input window did not appear"
# The message box bears the program's name too: the second such window.
boxes() { xdotool search --onlyvisible --name "^$name\$" 2>/dev/null | grep -vx "$input" || true; }
wait_for sh -c "[ -n \"\$(xdotool search --onlyvisible --name '^$name\$' 2>/dev/null | grep -vx $input)\" ]" ||
  fail "no message about the pipe"
box=$(boxes | head -n 1)
xdotool windowactivate --sync "$box"
xdotool key Return
wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q 'Map State: IsViewable'" || fail "the message stayed"
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"
echo "open pipe: 1 passed, 0 failed"
