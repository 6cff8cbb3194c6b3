#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Pictures of three pages of a site opened at once: the message after the
# read, the window with „‹различни›“ where the pages differ, and the
# message after the Copyright was changed and Ctrl+S pressed.
# Usage: docs/make-several-shots.sh EXE OUT-FOLDER PREFIX; KORVENA_LAUNCH
# names a program to start EXE with (tests/windows/wine-run.sh for korvena.exe).
set -euo pipefail
exe=$(realpath "$1")
out=$(realpath "$2")
prefix=$3
. "$(dirname "$0")/../scripts/x11.sh"
KORVENA_SCREEN=1100x800 in_xvfb bash "$0" "$@"
make_scratch
export XDG_RUNTIME_DIR=$work
start_wm
page() {
  printf '<!DOCTYPE html>\n<html lang=bg><head>\n<meta charset=utf-8>\n<title>%s</title>\n' "$1"
  printf '<meta name=keywords content="сайт,пример">\n<meta name=Copyright content="© 2026 Пример">\n%s\n' "$2"
  printf '</head><body><p>%s</p></body></html>\n' "$1"
}
page 'Начало' '<meta name=Author content="Иван Петров">
<meta name=description content="Началната страница">
<meta name=robots content=index,follow>' >"$work/index.html"
page 'За нас' '<meta name=Author content="Мария Иванова">
<meta name=robots content=index,follow>
<meta name=revisit-after content="7 days">' >"$work/about.html"
page 'Контакти' '<meta name=Author content="Иван Петров">
<meta name=robots content=noindex>' >"$work/contact.html"
name=$(program_name "$exe")
(cd "$work" && exec ${KORVENA_LAUNCH:-} "$exe" index.html about.html contact.html) >/dev/null 2>&1 &
input=$(find_window "^$name\$")
wait_for sh -c "xdotool search --onlyvisible --name '^$name\$' | grep -qvx $input"
sleep 1
import -window root "$out/$prefix-read-message.png"
close_program_message "$name" "$input"
xdotool windowactivate --sync "$input"
sleep 0.5
import -frame -window "$input" "$out/$prefix-read.png"
# Tab order: author, keywords, description, robots, copyright.
for _ in 1 2 3 4; do xdotool key Tab; sleep 0.05; done
xdotool key ctrl+a
xdotool type --delay 20 '(c) 2027 Primer'
xdotool key ctrl+s
wait_for sh -c "xdotool search --onlyvisible --name '^$name\$' | grep -qvx $input"
sleep 1
import -window root "$out/$prefix-saved.png"
close_program_message "$name" "$input"
sleep 0.3
import -frame -window "$input" "$out/$prefix-after-save.png"
grep -c '(c) 2027 Primer' "$work"/*.html
echo "wrote $out/$prefix-*.png"
