#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Tests the Windows build in $1 under Wine (64-bit loader, the build's own
# prefix) in a real X server: the cross-built test programs, the program as
# a user drives it, the installer and the zip, and the exe's resources.
set -euo pipefail
build=$(realpath "${1:-build/windows}")
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
version=$(sed -n 's/^CMAKE_PROJECT_VERSION:STATIC=//p' "$build/CMakeCache.txt")

. "$(dirname "$0")/../../scripts/x11.sh"
in_xvfb bash "$0" "$@"

export KORVENA_WINEPREFIX=$build/wineprefix
export WINEPREFIX=$KORVENA_WINEPREFIX WINELOADER=/usr/lib/wine/wine64 WINEDEBUG=-all
wine=("$here/wine-run.sh")
work=$(mktemp -d)
trap 'kill $(jobs -p) 2>/dev/null || true; /usr/lib/wine/wineserver -k 2>/dev/null || true; rm -rf "$work"' EXIT

bash "$here/make-prefix.sh"
start_wm

passed=0
failed=0
step() {
  local name=$1
  shift
  echo "== $name"
  if "$@"; then passed=$((passed + 1)); else echo "FAILED: $name"; failed=$((failed + 1)); fi
}

# The core, window, memo and monkey tests, cross-built, through ctest with
# Wine as the emulator.
step "test programs" ctest --test-dir "$build" --output-on-failure --timeout 300

step "real window" env KORVENA_IN_XVFB=1 KORVENA_LAUNCH="${wine[0]}" \
  bash "$root/tests/real_window_test.sh" "$build/app/korvena.exe"

step "screen reader (UI Automation)" env KORVENA_IN_XVFB=1 bash "$here/uia_test.sh" "$build"

step "open a page named on the command line" env KORVENA_IN_XVFB=1 KORVENA_LAUNCH="${wine[0]}" \
  bash "$root/tests/open_page_test.sh" "$build/app/korvena.exe"

# Open with on a selection, as Explorer does it: one process for each page.
step "pages opened together gather in one window" env KORVENA_IN_XVFB=1 KORVENA_LAUNCH="${wine[0]}" \
  bash "$root/tests/gathered_pages_test.sh" "$build/app/korvena.exe"

# cmd.exe in a console, as on a terminal Wine's own: the program, of the GUI
# subsystem, answers --help and --version there.
console_answers() {
  local ask want
  for ask in --help --version; do
    want=$([ "$ask" = --help ] && echo 'Употреба: korvena' || echo 'korvena (Корвена)')
    (cd "$build/app" && timeout 60 script -qec "${wine[0]} cmd /c korvena.exe $ask" "$work/console" >/dev/null 2>&1) || true
    grep -qF "$want" "$work/console" || { echo "cmd /c korvena.exe $ask showed: $(head -c 200 "$work/console")"; return 1; }
  done
}
step "--help and --version in cmd.exe's console" console_answers

# A page dragged from a native program (a stand-in for a file manager) and
# dropped on the window, through Wine's own drag and drop.
drop_page() {
  g++ -std=c++17 -fPIC "$root/tests/drag_source.cpp" -o "$work/drag_source" \
    $(pkg-config --cflags --libs Qt6Widgets) &&
    KORVENA_IN_XVFB=1 KORVENA_LAUNCH="${wine[0]}" \
      bash "$root/tests/open_page_test.sh" "$build/app/korvena.exe" "$work/drag_source"
}
step "drop a page on the window" drop_page

step "exe resources" /usr/bin/python3 "$here/check_pe.py" "$build/dist/korvena-$version-win64/korvena.exe" \
  "$build/identity.json"

step "Qt's texts kept" /usr/bin/python3 "$here/qt_texts_test.py" "$root" "$build" /usr/lib/qt6/bin/lconvert \
  /usr/share/qt6/translations/qtbase_bg.qm

step "installer and zip" bash "$here/installer_test.sh" "$build/dist" "$build/identity.json"

step "notices and source" /usr/bin/python3 "$here/check_downloads.py" "$build" "$version"

echo "windows: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
