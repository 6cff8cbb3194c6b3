#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The input window ends where its controls end on desktops whose frames the
# program cannot simply measure, each run headless: KDE Plasma's KWin on
# Wayland, which draws the frame itself (Qt sees none), and on X11 KWin
# and GNOME's mutter with a bottom panel, which frame the window only after
# it was placed (KWin takes the place given for the client's, not the
# frame's). A band under the last row of controls is the fault looked for,
# and on X11, with the usual titles and with larger ones, a window that is
# not at its designed place, or the least moved from it into the work area.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/x11.sh"
require_tools kwin_wayland kwin_x11 mutter xprop xdotool xdpyinfo
in_xvfb bash "$0" "$@"

# Where the lowest control ends, from the window's definition.
bottom=$(python3 - "$here/../forms/Unit1.ui" <<'PY'
import sys, xml.etree.ElementTree as ET
rects = ET.parse(sys.argv[1]).getroot().findall("./widget/widget/property[@name='geometry']/rect")
print(max(int(r.find("y").text) + int(r.find("height").text) for r in rects))
PY
)
# Where the input window is designed to open.
read -r place_x place_y < <(python3 - "$here/../forms/Unit1.ui" <<'PY'
import sys, xml.etree.ElementTree as ET
point = ET.parse(sys.argv[1]).getroot().find("./widget/property[@name='position']/point")
print(point.find("x").text, point.find("y").text)
PY
)
failed=0 checked=0
check() {  # NAME HEIGHT
  checked=$((checked + 1))
  if [ "$2" = "$bottom" ]; then
    echo "$1: the window ends at its controls ($2 px)"
  else
    echo "FAIL: $1: the window is $2 px high, its controls end at $bottom"
    failed=$((failed + 1))
  fi
}
# Window $2 ends up at its designed place, or moved the least from it into
# the work area (the program may move it there once the desktop has framed
# it).
placed_least() {
  local x y w h ax ay aw ah
  frame_inside "$1" || return 1
  read -r x y w h < <(frame_of "$1")
  read -r ax ay aw ah < <(work_area)
  [ "$x" -eq "$place_x" ] || return 1
  if [ $((place_y + h)) -le $((ay + ah)) ]; then
    [ "$y" -eq "$place_y" ]
  else
    [ $((ay + ah - y - h)) -le 2 ]
  fi
}
placed() {
  checked=$((checked + 1))
  if wait_for placed_least "$2"; then
    echo "$1: the window lies inside the work area, moved the least ($(frame_of "$2") in $(work_area))"
  else
    echo "FAIL: $1: the window ($(frame_of "$2")) is not at $place_x,$place_y or the least moved from" \
      "there into the work area ($(work_area))"
    failed=$((failed + 1))
  fi
}
# A desktop that does not do here what the check is about (another
# release's compositor, a container without what it needs) is skipped.
skipped() { echo "SKIP: $1"; [ -z "${2:-}" ] || tail -n 5 "$2"; }

make_scratch
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# KWin on Wayland. The packaged binary carries a file capability that a
# container may not grant; a plain copy runs.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
QT_QPA_PLATFORM=offscreen "$work/kwin_wayland" --virtual --width 1366 --height 768 \
  --socket korvena-kwin --no-lockscreen --no-global-shortcuts >"$work/kwin.log" 2>&1 &
kwin=$!
if wait_for test -S "$XDG_RUNTIME_DIR/korvena-kwin"; then
  (cd "$work" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvena-kwin WAYLAND_DEBUG=client \
    "$exe") >"$work/kwin-client.log" 2>&1 &
  client=$!
  # The geometry the window gives once KWin has configured it with a state.
  configured() {
    awk '/xdg_toplevel[@#][0-9]*\.configure\([0-9]*, [0-9]*, array\[[1-9]/ {c = 1}
         c && /set_window_geometry/ {g = $0} END {if (!g) exit 1; print g}' "$work/kwin-client.log" |
      sed 's/.*set_window_geometry(-\?[0-9]*, -\?[0-9]*, [0-9]*, \([0-9]*\)).*/\1/'
  }
  if ! wait_for configured; then
    skipped "KWin never configured the input window" "$work/kwin.log"
  elif ! grep -q 'zxdg_toplevel_decoration_v1[@#][0-9]*\.configure(2)' "$work/kwin-client.log"; then
    # Qt draws the frame itself there (its geometry holds its title bar),
    # as on weston, which wayland_test covers.
    skipped "KWin left the frame to Qt here"
  else
    check "KDE Plasma on Wayland (KWin)" "$(configured)"
  fi
  kill "$client" 2>/dev/null || true
else
  skipped "KWin did not start" "$work/kwin.log"
fi
kill "$kwin" 2>/dev/null || true

# mutter on X11 (its Xwayland), with a panel reserving the bottom rows;
# with $1, its titles in that font instead of the theme's.
mutter_x11() {
  local desktop="GNOME on X11 with a bottom panel (mutter${1:+, titles in $1})"
  if [ -n "${1:-}" ]; then
    command -v gsettings >/dev/null || { skipped "$desktop: no gsettings to set its titles with"; return; }
    gsettings set org.gnome.desktop.wm.preferences titlebar-uses-system-font false
    gsettings set org.gnome.desktop.wm.preferences titlebar-font "$1"
  fi
  mutter --headless --wayland --virtual-monitor 1366x768 --wayland-display korvena-mutter \
    >"$work/mutter.log" 2>&1 &
  mutter=$!
  wait_for grep -q 'Using public X11 display' "$work/mutter.log" ||
    { skipped "mutter did not start its X server" "$work/mutter.log"; return; }
  DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log")
  export DISPLAY
  wait_for sh -c 'ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* >/dev/null 2>&1'
  XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
  export XAUTHORITY
  wait_for xdpyinfo || { skipped "mutter's X server does not answer" "$work/mutter.log"; return; }
  x11_desktop "$desktop" mutter
}

# The program on the X11 desktop $1 (whose log is $work/$2.log), with a
# panel reserving the bottom rows: its size and its place.
x11_desktop() {
  /usr/bin/python3 "$here/taskbar.py" 48 >"$work/bar" 2>&1 &
  wait_for grep -q ready "$work/bar" || { skipped "the panel did not take its place" "$work/bar"; return; }
  (cd "$work" && exec env QT_QPA_PLATFORM=xcb "$exe") >"$work/$2-client.log" 2>&1 &
  client=$!
  input=$(find_window "^$(program_name "$exe")\$") || { echo "FAIL: no input window under $2"; failed=$((failed + 1)); return; }
  wait_for sh -c "xprop -id $input _NET_FRAME_EXTENTS | grep -q '= '" ||
    { skipped "$2 did not frame X11 windows here" "$work/$2.log"; return; }
  # Held at its size: the size limits (WM_NORMAL_HINTS) name the height
  # once the program has fitted itself to the frame.
  held() { xprop -id "$input" WM_NORMAL_HINTS | awk '/maximum size/ {print $NF}'; }
  WAIT_LIMIT=10 wait_for sh -c "[ \"\$(xprop -id $input WM_NORMAL_HINTS | awk '/maximum size/ {print \$NF}')\" = $bottom ]" || true
  check "$1" "$(held)"
  placed "$1" "$input"
}

# KWin on X11 (on the test's own X server), with Breeze's frame: a title
# bar and no side borders; with $1, Breeze's borders at that size (as
# people set them to find an edge to drag), which makes a larger frame.
kwin_x11_desktop() {
  local desktop="KDE Plasma on X11 with a bottom panel (KWin${1:+, borders $1})"
  mkdir -p "$HOME/.config"
  if [ -n "${1:-}" ]; then
    printf '[org.kde.kdecoration2]\nBorderSize=%s\nBorderSizeAuto=false\n' "$1" >"$HOME/.config/kwinrc"
  else
    rm -f "$HOME/.config/kwinrc"
  fi
  kwin_x11 --replace >"$work/kwin-x11.log" 2>&1 &
  kwin=$!
  wait_for sh -c "xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" ||
    { skipped "KWin did not start on X11" "$work/kwin-x11.log"; return; }
  x11_desktop "$desktop" kwin-x11
}
kwin_x11_run() {
  kwin= client=
  kwin_x11_desktop "$@"
  kill $client $kwin 2>/dev/null || true
  [ -z "$kwin" ] || wait_exit "$kwin" || true
  wait_for sh -c "! xprop -root -notype _NET_SUPPORTING_WM_CHECK | grep -q 'window id'" || true
  rm -f "$work/bar"
}
kwin_x11_run
kwin_x11_run Oversized

# Each run ends with its desktop, so that the next starts afresh.
mutter_run() {
  mutter= client=
  mutter_x11 "$@"
  kill $client $mutter 2>/dev/null || true
  [ -z "$mutter" ] || wait_exit "$mutter" || true
  rm -f "$work/mutter.log" "$work/bar"
}
mutter_run
# Titles larger than usual: mutter's title bar grows only past its least
# height, which 16 pt still fits in; 24 pt makes it 10 px taller.
mutter_run "DejaVu Sans Bold 24"

echo "desktops: $((checked - failed)) passed, $failed failed, $((9 - checked)) skipped"
[ "$failed" -eq 0 ] || exit 1
[ "$checked" -gt 0 ] || exit 77
