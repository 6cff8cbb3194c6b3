# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Shell helpers for the scripts that drive a real X server; source it.

# Runs the calling script again as on a desktop of its own: a fresh Xvfb
# (with -noreset, so that each program start does not pay for a server
# reset), its own D-Bus session bus, its own home and runtime folder, and a
# clean environment that passes on only PATH, the locale and the KORVENA_*
# settings. So nothing of the caller's session (its bus, or the lack of one,
# its display, its Qt or font settings) can change a result, nor the fonts
# the machine has: fontconfig sees only the stand-in fonts. Does nothing
# when already inside one. The display number is sought from a random
# start: servers started at once (CI's lanes, ctest -j) all sought the
# lowest free one and took it from each other ("server already running").
in_xvfb() {
  [ -n "${KORVENA_IN_XVFB:-}" ] && return 0
  local size=${KORVENA_SCREEN:-1024x768}
  local desk rc=0 keep=() v
  desk=$(mktemp -d)
  # Removed however the run ends, Ctrl+C and kill included.
  trap 'rm -rf "$desk"' EXIT
  trap 'exit 130' INT
  trap 'exit 143' TERM
  mkdir -m 700 "$desk/runtime" "$desk/home"
  bash "$(dirname "${BASH_SOURCE[0]}")/test-fonts.sh" "$desk/fonts"
  for v in $(compgen -e); do
    case "$v" in KORVENA_*) keep+=("$v=${!v}") ;; esac
  done
  env -i "${keep[@]}" PATH="$PATH" HOME="$desk/home" USER="$(id -un)" LOGNAME="$(id -un)" \
    LANG=C.UTF-8 LC_ALL=C.UTF-8 XDG_RUNTIME_DIR="$desk/runtime" KORVENA_IN_XVFB=1 \
    FONTCONFIG_FILE="$desk/fonts/fonts.conf" \
    xvfb-run -a -n "$((100 + RANDOM % 20000))" -s "-screen 0 ${size}x24 -noreset" dbus-run-session -- "$@" || rc=$?
  exit "$rc"
}

# Polls until the command given succeeds, for up to $WAIT_LIMIT seconds (30
# by default: only a fault takes that long). Fails if it never does.
wait_for() {
  local end=$((SECONDS + ${WAIT_LIMIT:-30}))
  until "$@" >/dev/null 2>&1; do
    [ "$SECONDS" -lt "$end" ] || return 1
    sleep 0.05
  done
}

# Starts openbox and waits until it manages the screen; its pid is left in
# $wm_pid. With $1, the theme's window titles are in bold of $1 points, as
# people with low vision set them (the frame grows with it).
start_wm() {
  local config=()
  if [ -n "${1:-}" ]; then
    wm_config=$(mktemp -p "${XDG_RUNTIME_DIR:-/tmp}" --suffix=.xml)
    title_font "$1"
    config=(--config-file "$wm_config")
  fi
  openbox "${config[@]}" >/dev/null 2>&1 &
  wm_pid=$!
  wait_for sh -c "xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    { echo "openbox did not start"; return 1; }
}

# Writes openbox's configuration with window titles in bold of $1 points.
title_font() {
  sed '/<font place="\(Active\|Inactive\)Window">/,/<\/font>/ {
         s|<size>[0-9]*</size>|<size>'"$1"'</size>|; s|<weight>[a-z]*</weight>|<weight>bold</weight>|
       }' /etc/xdg/openbox/rc.xml >"$wm_config"
}

# Changes the titles of a running openbox (started with a size) to $1
# points, as a user does in the theme's settings.
restyle_wm() {
  title_font "$1"
  openbox --reconfigure
}

# Waits up to thirty seconds for process $1 to end; fails if it does not.
wait_exit() {
  wait_for sh -c "! kill -0 $1"
}

# Client-area origin of window $1, whatever frame the window manager adds.
client_origin() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ {x=$NF} /Absolute upper-left Y/ {y=$NF} END {print x, y}'
}

# Frame of window $1 in screen pixels: left top width height.
frame_of() {
  local ox oy w h l r t b
  read -r ox oy < <(client_origin "$1")
  read -r w h < <(xwininfo -id "$1" | awk '/^  Width/ {w=$2} /^  Height/ {h=$2} END {print w, h}')
  read -r l r t b < <(xprop -id "$1" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
  echo $((ox - l)) $((oy - t)) $((w + l + r)) $((h + t + b))
}

# The work area, in screen pixels: left top width height.
work_area() {
  xprop -root _NET_WORKAREA | sed 's/.*= //; s/,//g' | awk '{print $1, $2, $3, $4}'
}

# Whether the frame of window $1 lies wholly inside the work area.
frame_inside() {
  local x y w h ax ay aw ah
  read -r x y w h < <(frame_of "$1")
  read -r ax ay aw ah < <(work_area)
  [ "$x" -ge "$ax" ] && [ "$y" -ge "$ay" ] && [ $((x + w)) -le $((ax + aw)) ] && [ $((y + h)) -le $((ay + ah)) ]
}

# Waits until the window manager has handled every request made before it,
# by a round trip of its own: it adds a desktop and takes it away again. A
# check that something did not happen comes after this, not after a sleep.
# (Not a state of the window: Wine keeps its windows' states to itself.)
wm_barrier() {
  local count="xprop -root _NET_NUMBER_OF_DESKTOPS" n
  wait_for sh -c "$count | grep -q '= '" || return 1
  n=$($count | awk '{print $NF}')
  wmctrl -n $((n + 1))
  wait_for sh -c "$count | grep -q '= $((n + 1))\$'" || return 1
  wmctrl -n "$n"
  wait_for sh -c "$count | grep -q '= $n\$'"
}

# Prints the id of the first visible window named by the pattern $1, once
# there is one. xdotool's own --sync gives up on a window that goes away
# while it looks (Wine makes and drops some at start-up).
find_window() {
  wait_for sh -c 'xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1 | grep -q .' _ "$1" ||
    return 1
  xdotool search --onlyvisible --name "$1" 2>/dev/null | head -n 1
}

# The program's name, which titles its input window, as the build of
# program $1 states it (identity.json at the top of its build folder).
program_name() {
  python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))["name"])' \
    "$(dirname "$1")/../identity.json"
}

# Puts text on the clipboard, waiting until the clipboard holds it.
set_clipboard() {
  printf %s "$1" | xclip -selection clipboard >/dev/null 2>&1
  wait_for sh -c '[ "$(timeout 2 xclip -o -selection clipboard </dev/null)" = "$1" ]' _ "$1"
}

# Waits until the clipboard holds $1; prints what it holds in the end.
clipboard_is() {
  wait_for sh -c '[ "$(timeout 2 xclip -o -selection clipboard </dev/null 2>/dev/null)" = "$1" ]' _ "$1"
  local rc=$?
  timeout 5 xclip -o -selection clipboard </dev/null 2>/dev/null || true
  return $rc
}

# Stops with a clear message when a tool the caller drives is missing.
require_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" >/dev/null || { echo "missing $tool"; exit 1; }
  done
}

# Waits for a message box of the program whose windows are named $1 (the
# box bears the name too), beside its input window $2, and closes it with
# Return. Fails with 1 when none comes, with 2 when it stays.
close_program_message() {
  local box
  wait_for sh -c "xdotool search --onlyvisible --name '^$1\$' 2>/dev/null | grep -qvx $2" || return 1
  box=$(xdotool search --onlyvisible --name "^$1\$" 2>/dev/null | grep -vx "$2" | head -n 1)
  xdotool windowactivate --sync "$box"
  xdotool key Return
  wait_for sh -c "! xwininfo -id $box 2>/dev/null | grep -q 'Map State: IsViewable'" || return 2
}

# Sets $work to a scratch folder of the caller's, removed on exit together
# with the programs the caller started in the background.
make_scratch() {
  work=$(mktemp -d)
  trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"' EXIT
}

# The middle of control $1 of the input window, in its client area, where
# the window's definition puts it; with "arrow" as $2, the middle of its
# right end instead (a drop-down box's button).
control_middle() {
  python3 - "$(dirname "${BASH_SOURCE[0]}")/../forms/Unit1.ui" "$@" <<'PY'
import sys, xml.etree.ElementTree as ET
rect = ET.parse(sys.argv[1]).find(f".//widget[@name='{sys.argv[2]}']/property[@name='geometry']/rect")
x, y, w, h = (int(rect.find(a).text) for a in ("x", "y", "width", "height"))
print(x + w - 8 if sys.argv[3:] == ["arrow"] else x + w // 2, y + h // 2)
PY
}

# Writes a screenshot of window $1 (or "root") to $2 once the window has
# settled: two captures in a row the same and, when $3 names an earlier
# picture, different from it (a menu has opened).
settled_shot() {
  local window=$1 out=$2 before=${3:-} prev rc=0
  prev=$(mktemp --suffix=.png)
  import -window "$window" "$prev"
  wait_for bash -c '
    import -window "$1" "$2" || exit 1
    if cmp -s <(convert "$2" rgb:-) <(convert "$3" rgb:-); then
      [ -z "$4" ] || ! cmp -s <(convert "$2" rgb:-) <(convert "$4" rgb:-)
    else
      cp "$2" "$3"
      exit 1
    fi' _ "$window" "$out" "$prev" "$before" || rc=$?
  rm -f "$prev"
  return $rc
}
