#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# On a Wayland desktop the compositor decides a maximised window's size: the
# real program, on Qt's own Wayland platform in a weston nested in Xvfb, must
# survive a maximise of each window (weston's Super+Shift+M, as the title
# bar's button asks), fill the size it is given, and take its own size again
# on restore. What the program says to the compositor (WAYLAND_DEBUG) shows
# the sizes.
set -euo pipefail
exe=$(realpath "$1")
. "$(dirname "$0")/../scripts/x11.sh"
require_tools weston xdotool xwininfo
in_xvfb bash "$0" "$@"

make_scratch
# No on-screen keyboard: it would cover the windows.
printf '[input-method]\npath=/bin/true\n' >"$work/weston.ini"
# Weston 10 (Debian 12) names the software renderer --use-pixman; later ones
# --renderer=pixman.
pixman=--use-pixman
weston --help 2>&1 | grep -q -- '--renderer' && pixman=--renderer=pixman
weston --config="$work/weston.ini" --backend=x11-backend.so "$pixman" --socket=korvena-test \
  --width=1200 --height=900 >"$work/weston.log" 2>&1 &
wait_for test -S "$XDG_RUNTIME_DIR/korvena-test" || { echo "FAIL: weston did not start"; cat "$work/weston.log"; exit 1; }
wait_for sh -c "xwininfo -root -tree | grep -q 'Weston Compositor'"
nested=$(xwininfo -root -tree | awk '/Weston Compositor/ {print $1; exit}')
# Weston gets the X focus before the program connects: a focus change later
# takes the keyboard from its window and does not always give it back.
xdotool windowfocus --sync "$nested"

(cd "$work" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvena-test WAYLAND_DEBUG=client \
  "$exe") >"$work/log" 2>&1 &
program=$!

fail() { echo "FAIL: $*"; grep -v '^\[' "$work/log" | tail -n 20; exit 1; }
alive() { kill -0 "$program" 2>/dev/null || fail "the program ended: $1"; }
# The client's window geometries, in order, "W H" per line (libwayland 1.21
# writes objects as name@id, 1.23 as name#id).
cat >"$work/geometries" <<EOF
#!/bin/sh
sed -n 's/.*xdg_surface[@#][0-9]*\.set_window_geometry(-\?[0-9]*, -\?[0-9]*, \([0-9]*\), \([0-9]*\)).*/\1 \2/p' "$work/log"
EOF
chmod +x "$work/geometries"
geometries() { "$work/geometries"; }
last_geometry() { geometries | tail -n 1; }
# Succeeds once the newest window has the keyboard (weston's compositor
# keys act on that window) and has drawn itself at the last geometry it
# gave: a buffer attached after its last set_window_geometry.
cat >"$work/drawn" <<EOF
#!/bin/sh
awk '/get_xdg_surface/ {active = 0}
     /wl_keyboard[@#][0-9]*\.enter\(/ {active = 1}
     /set_window_geometry/ {drawn = 0}
     /wl_surface[@#][0-9]*\.attach\(wl_buffer/ {drawn = 1}
     END {exit !(active && drawn)}' "$work/log"
EOF
chmod +x "$work/drawn"
# Presses weston's maximise key (it toggles) and waits until the condition
# $1 holds.
maximise_until() {
  xdotool key --window "$nested" super+shift+m
  wait_for sh -c "$1"
}

# Maximises and restores the focused window, whose own size is $1 ("W H"),
# named $2.
round_trip() {
  local own=$1 name=$2 big
  # Weston answers with its maximised size; the program must take it.
  maximise_until "'$work/geometries' | tail -n 1 | awk '{exit !(\$1 > 1000 && \$2 > 700)}'" ||
    { alive "$name maximised"; fail "$name did not take the maximised size (last: $(last_geometry))"; }
  big=$(last_geometry)
  alive "$name maximised"
  echo "$name maximised: $big"
  maximise_until "[ \"\$('$work/geometries' | tail -n 1)\" = '$own' ]" ||
    { alive "$name restored"; fail "$name restored at $(last_geometry), not $own"; }
  alive "$name restored"
  echo "$name restored: $own"
}

# The geometry a window is first drawn at is its own.
wait_for "$work/drawn" || fail "the input window did not appear"
input=$(last_geometry)
round_trip "$input" "input window"
round_trip "$input" "input window"

xdotool key ctrl+Return
wait_for sh -c "grep -c 'xdg_wm_base[@#][0-9]*\.get_xdg_surface' '$work/log' | grep -qx 2" || fail "no output window"
wait_for sh -c "awk '/get_xdg_surface/ {n++} n == 2 && /set_window_geometry/ {found = 1} END {exit !found}' '$work/log' && '$work/drawn'" ||
  fail "the output window was not drawn"
output=$(last_geometry)
round_trip "$output" "output window"
alive "the end"
echo "wayland: 1 passed, 0 failed"
