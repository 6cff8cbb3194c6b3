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
close_program_message "$name" "$input" || case $? in
  1) fail "no message about the pipe" ;;
  *) fail "the message stayed" ;;
esac
wmctrl -i -c "$input"
wait_exit "$program" || fail "closing the input window did not end the program"
echo "open pipe: 1 passed, 0 failed"
