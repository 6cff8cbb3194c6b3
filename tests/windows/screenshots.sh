#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Screenshots of a Windows build under Wine: the input window as it opens,
# the output window after Done with the author field filled, then the whole
# screen with a text box's context menu and with a drop-down list open.
# Two builds' pictures compare with `compare -metric AE` (0: the same pixels).
# Usage: tests/windows/screenshots.sh KORVENA.EXE OUT_DIR   (after make windows-test,
# whose Wine prefix with the font stand-ins it uses)
set -euo pipefail
exe=$(realpath "$1")
out=$(realpath -m "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/x11.sh"
in_xvfb bash "$0" "$@"

export KORVENA_WINEPREFIX=${KORVENA_WINEPREFIX:-$here/../../build/windows/wineprefix}
[ -f "$KORVENA_WINEPREFIX/system.reg" ] || { echo "run make windows-test first (it makes the Wine prefix)" >&2; exit 1; }
mkdir -p "$out"
make_scratch
trap 'kill $(jobs -p) 2>/dev/null || true; rm -rf "$work"
      WINEPREFIX=$KORVENA_WINEPREFIX /usr/lib/wine/wineserver -k 2>/dev/null || true' EXIT
# A caret that does not blink, so that two runs catch it alike.
"$here/wine-run.sh" reg add 'HKCU\Control Panel\Desktop' /v CursorBlinkRate /t REG_SZ /d -1 /f >/dev/null 2>&1
start_wm
(cd "$work" && exec "$here/wine-run.sh" "$exe") >"$work/log" 2>&1 &

input=$(find_window '^Корвена$') || { echo "input window did not appear" >&2; cat "$work/log" >&2; exit 1; }
xdotool windowactivate --sync "$input"
wm_barrier "$input"
sleep 1
import -window "$input" "$out/input-window.png"

read -r ox oy < <(client_origin "$input")
# The middle of a control, where the window's definition puts it; with
# "arrow", the middle of its right end instead (a drop-down box's button).
middle() {
  python3 - "$here/../../forms/Unit1.ui" "$@" <<'PY'
import sys, xml.etree.ElementTree as ET
rect = ET.parse(sys.argv[1]).find(f".//widget[@name='{sys.argv[2]}']/property[@name='geometry']/rect")
x, y, w, h = (int(rect.find(a).text) for a in ("x", "y", "width", "height"))
print(x + w - 8 if sys.argv[3:] == ["arrow"] else x + w // 2, y + h // 2)
PY
}
read -r done_x done_y < <(middle Image2)
xdotool type --delay 20 'Web Studio'
xdotool mousemove $((ox + done_x)) $((oy + done_y)) click 1
output=$(find_window '^Копирайте тези тагове') || { echo "output window did not appear" >&2; exit 1; }
wm_barrier "$output"
# Away from both windows, so that no pointer or hover look is caught.
xdotool mousemove 0 0
sleep 1
import -window "$output" "$out/output-window.png"

xdotool windowactivate --sync "$input"
wm_barrier "$input"
read -r x y < <(middle Edit1)
xdotool mousemove $((ox + x)) $((oy + y)) click 3
sleep 1
import -window root "$out/context-menu.png"
xdotool key Escape
read -r x y < <(middle ComboBox1 arrow)
xdotool mousemove $((ox + x)) $((oy + y)) click 1
sleep 1
import -window root "$out/drop-down.png"
xdotool key Escape
ls "$out"/*.png
