#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# One whole request by keyboard alone, with the Orca screen reader listening:
# Tab through the eight fields, type, pick, move the track bar, Ctrl+Enter,
# then read the output lines. Orca's debug log keeps every utterance; the
# transcript goes to $2 (default: stdout) and the run fails when the program
# is not heard as it should be. Usage: screen_reader_session.sh EXE [FILE]
set -euo pipefail
exe=$(realpath "$1")
out=${2:+$(realpath "$2")}
for tool in orca speech-dispatcher xvfb-run xdotool xclip openbox localedef \
  /usr/libexec/at-spi-bus-launcher; do
  command -v "$tool" >/dev/null || [ -x "$tool" ] || { echo "missing $tool"; exit 1; }
done

. "$(dirname "$0")/../scripts/x11.sh"
in_xvfb bash "$0" "$@"

work=$(mktemp -d)
log=$work/orca.log
cleanup() {
  # Orca takes a moment to end; the next run must not find it still there.
  local pids
  pids=$(jobs -p)
  kill $pids 2>/dev/null || true
  for _ in $(seq 50); do
    kill -0 $pids 2>/dev/null || break
    sleep 0.1
  done
  kill -9 $pids 2>/dev/null || true
  # speech-dispatcher is started by Orca on our private bus, not as a job.
  pkill -f -- "$XDG_RUNTIME_DIR" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
fail() {
  echo "FAIL: $*"
  heard
  exit 1
}
heard() { sed -n "s/^.*SPEECH OUTPUT: '\(.*\)' *\[\?{.*$/\1/p" "$log"; }

# Orca speaks Bulgarian in a Bulgarian locale, made here for this run only.
mkdir "$work/locale"
if localedef -i bg_BG -f UTF-8 "$work/locale/bg_BG.UTF-8" 2>/dev/null; then
  export LOCPATH=$work/locale
  export LANG=bg_BG.UTF-8 LC_ALL=bg_BG.UTF-8
fi
# No sound card: speech goes to libao's null device.
mkdir -p "$HOME/.config"
cp -r /etc/speech-dispatcher "$HOME/.config/speech-dispatcher"
echo 'AudioOutputMethod "libao"' >>"$HOME/.config/speech-dispatcher/speechd.conf"
echo 'default_driver=null' >"$HOME/.libao"
# Debian's launcher buffers its debug log until exit: a copy that flushes
# each line lets the log be read while Orca runs.
sed "s/open(args.debug_file, 'w')/open(args.debug_file, 'w', buffering=1)/" "$(command -v orca)" >"$work/orca"
grep -q "buffering=1" "$work/orca" || fail "cannot make Orca's debug log line-buffered"

start_wm
/usr/libexec/at-spi-bus-launcher --launch-immediately >/dev/null 2>&1 &
wait_for dbus-send --session --dest=org.a11y.Bus --print-reply /org/a11y/bus org.a11y.Bus.GetAddress ||
  fail "the accessibility bus did not start"
mkdir "$work/prefs"
/usr/bin/python3 "$work/orca" -u "$work/prefs" --debug-file "$log" >"$work/orca.out" 2>&1 &
WAIT_LIMIT=60 wait_for grep -q "SPEECH OUTPUT" "$log" || fail "Orca did not start (is another Orca running as this user?): $(cat "$work/orca.out")"

(cd "$work" && exec "$exe") >"$work/app.log" 2>&1 &
input=$(timeout 30 xdotool search --sync --onlyvisible --name "^$(program_name "$exe")\$" | head -n 1 || true)
[ -n "$input" ] || fail "input window did not appear"
xdotool windowactivate --sync "$input"

# Waits until Orca has said something that contains $1, after what it had
# said when the step began.
said=0
hear() {
  wait_for sh -c 'sed -n "s/^.*SPEECH OUTPUT: //p" "$1" | tail -n +$(($2 + 1)) | grep -qF -- "$3"' _ "$log" "$said" "$1" ||
    fail "Orca did not say '$1'"
  said=$(grep -c "SPEECH OUTPUT" "$log")
}
key() { xdotool key --delay 150 "$@"; }
# Orca says that text was pasted, not the text.
paste() {
  set_clipboard "$1" || fail "clipboard"
  key ctrl+v
}

hear "Автор:"
paste "Уеб Студио"
key Tab
hear "Ключови думи:"
paste "мета,тагове"
key Tab
hear "Описание:"
paste "Сайт за мета тагове"
key Tab
hear "Робот:"
key Down
hear "all"
key Tab
hear "Copyright:"
paste "© 2026"
key Tab
hear "Charset:"
key Down
hear "windows-1251"
key Tab
hear "През колко дни правите update: 0 дни"
# As it moves Orca 43 says the number only: Qt 6.4 passes the bar's new name
# ("... 7 дни") to it as an object, which Orca cannot read.
key Right Right Right Right Right Right Right
hear "7"
key Tab
hear "Cache-Control:"
key Down
hear "Public"
before=$(grep -c "SPEECH OUTPUT" "$log")
key ctrl+Return
hear '<META http-equiv="Content-Type"'
# Read the lines one by one from the top.
key ctrl+Home
for line in keywords description revisit-after robots Cache-Control Copyright Author; do
  key Down
  hear "$line"
done

# One press, one request: the output window was announced once, and no
# window took the focus back from it.
after=$(heard | tail -n +$((before + 1)))
frames=$(printf '%s\n' "$after" | grep -cE "^Копирайте тези тагове в HEAD частта на Вашата страница (рамка|frame)\.$" || true)
inputs=$(printf '%s\n' "$after" | grep -c "^$(program_name "$exe")" || true)
[ "$frames" -eq 1 ] || fail "the output window was announced $frames times"
[ "$inputs" -eq 0 ] || fail "the input window took the focus back $inputs times"
[ "$(xdotool getactivewindow)" != "$input" ] || fail "the input window is active"

if [ -n "$out" ]; then heard >"$out"; else heard; fi
echo "screen reader: 1 passed, 0 failed"
