#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Screenshots of a Windows build under Wine: the input window as it opens,
# the output window after Done with the author field filled, then the whole
# screen with a text box's context menu and with a drop-down list open.
# Two builds' pictures compare with `compare -metric AE` (0: the same pixels).
# Usage: tests/windows/screenshots.sh KORVENA.EXE OUT_DIR   (after make windows-test,
# whose Wine prefix with the font stand-ins it uses; KORVENA_WINEPREFIX names
# another, such as a copy with LogPixels set. The clicks go to the designed
# places, so in a scaled prefix only the first picture is taken.)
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

input=$(find_window "^$(program_name "$exe")\$") || { echo "input window did not appear" >&2; cat "$work/log" >&2; exit 1; }
xdotool windowactivate --sync "$input"
wm_barrier "$input"
settled_shot "$input" "$out/input-window.png"

read -r ox oy < <(client_origin "$input")
read -r done_x done_y < <(control_middle Image2)
xdotool type --delay 20 'Web Studio'
xdotool mousemove $((ox + done_x)) $((oy + done_y)) click 1
output=$(find_window '^Копирайте тези тагове') || { echo "output window did not appear" >&2; exit 1; }
wm_barrier "$output"
# Away from both windows, so that no pointer or hover look is caught.
xdotool mousemove 0 0
settled_shot "$output" "$out/output-window.png"

xdotool windowactivate --sync "$input"
wm_barrier "$input"
settled_shot root "$work/before.png"
read -r x y < <(control_middle Edit1)
xdotool mousemove $((ox + x)) $((oy + y)) click 3
settled_shot root "$out/context-menu.png" "$work/before.png"
xdotool key Escape
settled_shot root "$work/before.png"
read -r x y < <(control_middle ComboBox1 arrow)
xdotool mousemove $((ox + x)) $((oy + y)) click 1
settled_shot root "$out/drop-down.png" "$work/before.png"
xdotool key Escape
ls "$out"/*.png
