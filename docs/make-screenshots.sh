#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Takes the README's pictures: the input window filled in as a user would
# (keys and the clipboard, in a real X server with a window manager), and
# the output window with the lines it gave.
# Usage: docs/make-screenshots.sh EXE [NAME-SUFFIX]; KORVENA_LAUNCH names a
# program to start EXE with (tests/windows/wine-run.sh for korvena.exe).
set -euo pipefail
exe=$(realpath "${1:-build/release/app/korvena}")
suffix=${2:-}
docs=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../scripts/x11.sh"
KORVENA_SCREEN=1100x800 in_xvfb bash "$0" "$@"
make_scratch
export XDG_RUNTIME_DIR=$work
start_wm
(cd "$work" && exec ${KORVENA_LAUNCH:-} "$exe") >/dev/null 2>&1 &
input=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(program_name "$exe")\$" | head -n 1)
xdotool windowactivate --sync "$input"
sleep 0.3
paste() {
  printf %s "$1" | xclip -selection clipboard >/dev/null 2>&1
  sleep 0.2
  xdotool key ctrl+v
  sleep 0.1
}
keys() { for k in "$@"; do xdotool key "$k"; sleep 0.05; done; }
# Tab order: author, keywords, description, robots, copyright, charset,
# days, Cache-Control.
paste 'Уеб Студио Тервандо';       keys Tab
paste 'мета тагове,HEAD,SEO';      keys Tab
paste 'Всичко за META таговете';   keys Tab
keys Down Down Down Return Tab     # robots: index,follow
paste '© 2026 Тервандо';           keys Tab
keys Down Return Tab               # charset: windows-1251
keys Right Right Right Right Right Right Right Tab
keys Down Down Down Return         # Cache-Control: no-cache
sleep 0.3
import -frame -window "$input" "$docs/input-window$suffix.png"
read -r ox oy < <(client_origin "$input")
xdotool mousemove $((ox + 60)) $((oy + 424)) click 1
output=$(timeout 30 xdotool search --sync --onlyvisible --name '^Копирайте' | head -n 1)
xdotool windowmove "$output" 620 40
sleep 0.5
import -frame -window "$output" "$docs/output-window$suffix.png"
echo "wrote $docs/input-window$suffix.png and $docs/output-window$suffix.png"
