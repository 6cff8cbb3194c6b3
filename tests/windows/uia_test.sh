#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# What a Windows screen reader gets of the program, read over UI Automation
# under Wine by our own client (uia_read.exe) and held to the table the
# Linux checks use (tests/announced.tsv): the input window as it opens, the
# output window after Ctrl+Enter, and, where Wine can reach them, the
# controls below. What was read lands in TRANSCRIPT.
#
#   uia_test.sh BUILD [TRANSCRIPT]   (run.sh runs it in its Wine prefix and
#                                    screen; BUILD/uia-transcript.txt unless
#                                    TRANSCRIPT is given)
set -euo pipefail
build=$(realpath "$1")
transcript=${2:-$build/uia-transcript.txt}
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
. "$root/scripts/x11.sh"
in_xvfb bash "$0" "$@"
make_scratch
xprop -root -notype _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id' || start_wm
wine=("$here/wine-run.sh")
exe=$build/app/korvena.exe
reader=$build/tests/uia_read.exe
input_title=$(program_name "$exe")
output_title=$(python3 -c 'import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).find(".//widget/property[@name=\"windowTitle\"]/string").text)' \
  "$root/forms/Unit2.ui")

(cd "$work" && exec "${wine[@]}" "$exe") >"$work/log" 2>&1 &
input=$(find_window "^$input_title\$") || { echo "FAIL: no input window"; cat "$work/log"; exit 1; }
wm_barrier "$input"
"${wine[@]}" "$reader" "$input_title" >"$work/input.tsv" || { echo "FAIL: uia_read"; cat "$work/input.tsv"; exit 1; }
# A user types an author into the field that has the focus (ASCII: Wine
# takes xdotool's Cyrillic wrongly) and presses Ctrl+Enter; the composer's
# own cases say the line that gives.
focused_field=$(python3 -c 'import sys, xml.etree.ElementTree as ET
print(ET.parse(sys.argv[1]).getroot().find("./widget/property[@name=\"activeControl\"]/string").text)' \
  "$root/forms/Unit1.ui")
author="Web Studio"
line=$(awk -F '\t' -v a="$author" '$2 == "line" && index($3, "name=\"Author\" content=\"" a "\"") {print $3; exit}' \
  "$root/tests/compose_cases.txt")
[ -n "$line" ] || { echo "FAIL: the composer's cases give no author line for $author"; exit 1; }
xdotool windowactivate --sync "$input"
xdotool type "$author"
xdotool key ctrl+Return
find_window "^$output_title\$" >/dev/null || { echo "FAIL: no output window"; exit 1; }
# Read once the output window has the focus it is given.
focused() { "${wine[@]}" "$reader" "$1" | awk -F '\t' '$8 == "yes"' | grep -q .; }
wait_for focused "$output_title" || true
"${wine[@]}" "$reader" "$output_title" >"$work/output.tsv"
"${wine[@]}" "$reader" "$input_title" >"$work/input-after.tsv"
# Last: where Wine's UI Automation cannot answer, the program is left waiting.
"${wine[@]}" "$reader" --tree "$output_title" >"$work/output-tree.tsv" || true
"${wine[@]}" "$reader" --tree "$input_title" >"$work/tree.tsv" || true
python3 "$here/uia_compare.py" "$root/tests/announced.tsv" "$work" "$transcript" \
  "$input_title" "$output_title" --wine "$("${wine[@]}" --version)" \
  --typed "$focused_field=$author" --lines "$line"
