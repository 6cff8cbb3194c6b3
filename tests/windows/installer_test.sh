#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# The installer, driven through its Bulgarian pages by keyboard, installs
# for the current user and starts the program from its finish page; a
# second install over the first updates it in place under one entry; the
# Start-menu entry's target starts the program; the Bulgarian uninstaller
# leaves nothing behind; the zip's program starts from its own folder. Runs
# inside run.sh (Wine, X).
#
#   installer_test.sh DIST IDENTITY.json
set -euo pipefail
dist=$1
identity() { python3 -c 'import json, sys; print(json.load(open(sys.argv[1]))[sys.argv[2]])' "$2" "$1"; }
name=$(identity name "$2")
publisher=$(identity publisher "$2")
version=$(identity version "$2")
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../../scripts/x11.sh"
wine=("$here/wine-run.sh")
user=$(id -un)
home=$WINEPREFIX/drive_c/users/$user
programs=$home/AppData/Local/Programs/Korvena
menu=$home/AppData/Roaming/Microsoft/Windows/Start\ Menu/Programs
key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Korvena'
fail() { echo "FAIL: $*"; exit 1; }

# Starts a program, waits for the input window, closes it and waits for the
# program to end.
start_and_close() {
  local dir=$1 exe=$2
  (cd "$dir" && exec "${wine[@]}" "$exe") >/dev/null 2>&1 &
  local program=$!
  local window
  window=$(find_window "^$name$" || true)
  [ -n "$window" ] || fail "$exe: no window"
  wmctrl -i -c "$window"
  wait_exit "$program" || fail "$exe did not end when its window closed"
  wait "$program"
}

# Presses Return in the window named by the pattern $1 (the wizard shows
# each page in the same window), once it is there.
press_return() {
  local window
  window=$(find_window "$1") || fail "no window '$1'"
  xdotool windowactivate --sync "$window" >/dev/null 2>&1 || true
  xdotool key Return
}

# Welcome, folder, install; the finish page's "Стартирай Корвена" is ticked,
# so its Край starts the program. The keys queue up in order; only the one
# for the finish page must wait until the files are in, as Return does
# nothing while they are copied.
"${wine[@]}" "$dist/korvena-$version-setup.exe" >/dev/null 2>&1 &
setup=$!
caption="^Инсталиране на $name"
press_return "$caption"
press_return "$caption"
wait_for test -f "$programs/uninstall.exe" || fail "the installer's pages installed nothing"
end=$((SECONDS + 30))
while kill -0 "$setup" 2>/dev/null && [ "$SECONDS" -lt "$end" ]; do
  press_return "$caption"
  sleep 0.5
done
wait_exit "$setup" || fail "the installer's finish page did not close"
started=$(find_window "^$name$") || fail "the finish page did not start $name"
wmctrl -i -c "$started"
/usr/lib/wine/wineserver -w

# Again, silently, over the installed copy: one entry, the program in place,
# and no file of the first install left that this one did not put there.
touch "$programs/help/stale-from-an-older-build.html"
"${wine[@]}" "$dist/korvena-$version-setup.exe" /S
/usr/lib/wine/wineserver -w
[ ! -e "$programs/help/stale-from-an-older-build.html" ] || fail "reinstalling left an old help file"
[ "$("${wine[@]}" reg query 'HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall' 2>/dev/null |
     tr -d '\r' | grep -ci 'korvena')" -eq 1 ] || fail "installing twice made more than one entry"
for f in korvena.exe help/index.html help/banner.jpg LICENSES/README.txt LICENSES/Qt.txt uninstall.exe; do
  [ -f "$programs/$f" ] || fail "installed tree lacks $f"
done
[ -f "$menu/$name.lnk" ] || fail "no Start-menu entry"
target=$(/usr/bin/python3 "$here/lnk_target.py" "$menu/$name.lnk")
[ "${target,,}" = "c:\\users\\$user\\appdata\\local\\programs\\korvena\\korvena.exe" ] ||
  fail "Start-menu entry points at '$target'"
# reg export writes UTF-16, which keeps the Cyrillic that reg query's console loses.
"${wine[@]}" reg export "$key" 'C:\korvena-key.reg' /y >/dev/null 2>&1 || fail "no installed-programs entry"
entry=$(iconv -f UTF-16 -t UTF-8 "$WINEPREFIX/drive_c/korvena-key.reg" | tr -d '\r')
rm -f "$WINEPREFIX/drive_c/korvena-key.reg"
for value in "\"DisplayName\"=\"$name\"" "\"DisplayVersion\"=\"$version\"" "\"Publisher\"=\"$publisher\"" '"UninstallString"' \
             '"EstimatedSize"=dword:'; do
  printf '%s\n' "$entry" | grep -qF "$value" || fail "installed-programs entry lacks $value"
done
start_and_close "$programs" "$target"

# The size given is that of the installed files, in KiB.
size=$(printf '%s\n' "$entry" | sed -n 's/^"EstimatedSize"=dword:\([0-9a-f]*\)$/\1/p')
actual=$(du -sk --apparent-size "$programs" | cut -f1)
[ $((16#$size * 10 > actual * 9 && 16#$size * 10 < actual * 11)) -eq 1 ] ||
  fail "EstimatedSize says $((16#$size)) KiB, the folder holds $actual KiB"

# "Open with" lists the program for web pages and hands it the page's name.
# (The installer may still be writing its keys when the finish page shows.)
open_with='HKCU\Software\Classes\Applications\korvena.exe'
open_command() { "${wine[@]}" reg query "$open_with\shell\open\command" 2>/dev/null | grep -q 'korvena.exe" "%1"'; }
wait_for open_command || fail "no Open with command for pages"
# For a selection of up to 100 pages, not Explorer's 15.
"${wine[@]}" reg query "$open_with\shell\open" /v MultiSelectModel 2>/dev/null | grep -q 'Player' ||
  fail "the Open with verb is not offered for a selection of pages"
for type in .html .htm; do
  wait_for "${wine[@]}" reg query "HKCU\\Software\\Classes\\$type\\OpenWithList\\korvena.exe" ||
    fail "not in the Open with list of $type"
done

# The uninstaller, in Bulgarian: confirm, then close once it has removed
# everything. It copies itself away and runs from there; wait for it.
"${wine[@]}" "$programs/uninstall.exe" >/dev/null 2>&1 &
press_return "^Изтриване на $name"
wait_for sh -c "[ ! -e '$programs/korvena.exe' ]" || fail "the uninstaller removed nothing"
press_return "^Изтриване на $name"
/usr/lib/wine/wineserver -w
[ ! -e "$programs" ] || fail "uninstalling left $(find "$programs" | head -n 3)"
[ ! -e "$menu/$name.lnk" ] || fail "uninstalling left the Start-menu entry"
"${wine[@]}" reg query "$key" >/dev/null 2>&1 && fail "uninstalling left the installed-programs entry"
"${wine[@]}" reg query "$open_with" >/dev/null 2>&1 && fail "uninstalling left the Open with entry"

# The portable zip: unpacked anywhere, started from its folder.
unpacked=$(mktemp -d)
trap 'rm -rf "$unpacked"' EXIT
unzip -q "$dist/korvena-$version-win64.zip" -d "$unpacked"
portable=$unpacked/korvena-$version-win64
[ -f "$portable/korvena.exe" ] && [ -f "$portable/help/index.html" ] || fail "zip lacks the exe or help"
[ -f "$portable/LICENSES/README.txt" ] || fail "zip lacks the notices"
[ "$(find "$portable" -maxdepth 1 -type f | wc -l)" -eq 1 ] || fail "zip holds more than the exe beside help and LICENSES"
start_and_close "$portable" korvena.exe
echo "installer and zip: passed"
