#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The input window ends where its controls end on two desktops whose frames
# the program cannot simply measure, each run headless: KDE Plasma's KWin on
# Wayland, which draws the frame itself (Qt sees none), and GNOME's mutter
# on X11 with a bottom panel, which frames the window only after it was
# placed. A band under the last row of controls is the fault looked for.
set -euo pipefail
exe=$(realpath "$1")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../scripts/x11.sh"
require_tools kwin_wayland mutter xprop xdotool xdpyinfo
in_xvfb bash "$0" "$@"

# Where the lowest control ends, from the window's definition.
bottom=$(python3 - "$here/../forms/Unit1.ui" <<'PY'
import sys, xml.etree.ElementTree as ET
rects = ET.parse(sys.argv[1]).getroot().findall("./widget/widget/property[@name='geometry']/rect")
print(max(int(r.find("y").text) + int(r.find("height").text) for r in rects))
PY
)
failed=0
check() {  # NAME HEIGHT
  if [ "$2" = "$bottom" ]; then
    echo "$1: the window ends at its controls ($2 px)"
  else
    echo "FAIL: $1: the window is $2 px high, its controls end at $bottom"
    failed=$((failed + 1))
  fi
}

make_scratch
export XDG_RUNTIME_DIR=$work/runtime
mkdir -m 700 "$XDG_RUNTIME_DIR"

# KWin on Wayland. The packaged binary carries a file capability that a
# container may not grant; a plain copy runs.
cp "$(command -v kwin_wayland)" "$work/kwin_wayland"
QT_QPA_PLATFORM=offscreen "$work/kwin_wayland" --virtual --width 1366 --height 768 \
  --socket korvena-kwin --no-lockscreen --no-global-shortcuts >"$work/kwin.log" 2>&1 &
kwin=$!
# A compositor that cannot start here (another release's options, a
# container without what it needs) skips the test rather than failing it.
skip() { echo "SKIP: $1"; tail -n 5 "$2"; exit 77; }
wait_for test -S "$XDG_RUNTIME_DIR/korvena-kwin" || skip "KWin did not start" "$work/kwin.log"
(cd "$work" && exec env QT_QPA_PLATFORM=wayland WAYLAND_DISPLAY=korvena-kwin WAYLAND_DEBUG=client \
  "$exe") >"$work/kwin-client.log" 2>&1 &
client=$!
# The geometry the window gives once KWin has configured it with a state.
configured() {
  awk '/xdg_toplevel[@#][0-9]*\.configure\([0-9]*, [0-9]*, array\[[1-9]/ {c = 1}
       c && /set_window_geometry/ {g = $0} END {if (!g) exit 1; print g}' "$work/kwin-client.log" |
    sed 's/.*set_window_geometry(-\?[0-9]*, -\?[0-9]*, [0-9]*, \([0-9]*\)).*/\1/'
}
wait_for configured || { echo "FAIL: KWin never configured the input window"; exit 1; }
check "KDE Plasma on Wayland (KWin)" "$(configured)"
kill "$client" "$kwin" 2>/dev/null || true

# mutter on X11 (its Xwayland), with a panel reserving the bottom rows.
mutter --headless --wayland --virtual-monitor 1366x768 --wayland-display korvena-mutter \
  >"$work/mutter.log" 2>&1 &
wait_for grep -q 'Using public X11 display' "$work/mutter.log" ||
  skip "mutter did not start its X server" "$work/mutter.log"
DISPLAY=$(sed -n 's/.*Using public X11 display \(:[0-9]*\).*/\1/p' "$work/mutter.log")
export DISPLAY
wait_for sh -c 'ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* >/dev/null 2>&1'
XAUTHORITY=$(ls "$XDG_RUNTIME_DIR"/.mutter-Xwaylandauth.* | head -n 1)
export XAUTHORITY
wait_for xdpyinfo || { echo "FAIL: mutter's X server does not answer"; exit 1; }
/usr/bin/python3 "$here/taskbar.py" 48 >"$work/bar" 2>&1 &
wait_for grep -q ready "$work/bar" || { echo "FAIL: the panel did not take its place"; cat "$work/bar"; exit 1; }
(cd "$work" && exec env QT_QPA_PLATFORM=xcb "$exe") >"$work/mutter-client.log" 2>&1 &
input=$(find_window '^Корвена$') || { echo "FAIL: no input window under mutter"; exit 1; }
# Held at its size: the window manager has framed it once the size limits
# (WM_NORMAL_HINTS) name the height its frame leaves.
held() {
  xprop -id "$input" WM_NORMAL_HINTS | awk '/maximum size/ {print $NF}'
}
wait_for sh -c "xprop -id $input _NET_FRAME_EXTENTS | grep -q '= '" || { echo "FAIL: mutter never framed the window"; exit 1; }
WAIT_LIMIT=10 wait_for sh -c "[ \"\$(xprop -id $input WM_NORMAL_HINTS | awk '/maximum size/ {print \$NF}')\" = $bottom ]" || true
check "GNOME on X11 with a bottom panel (mutter)" "$(held)"

echo "desktops: $((2 - failed)) passed, $failed failed"
[ "$failed" -eq 0 ]
