#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Without a display, `make run` and the start script each say so in one line
# and fail, before anything is installed or built and instead of Qt aborting.
set -uo pipefail
root=$1
build=$2
passed=0
failed=0
check() {
  local what=$1 rc=$2 out=$3
  local lines
  lines=$(printf '%s\n' "$out" | wc -l)
  if [ "$rc" -ne 0 ] && [ "$lines" -eq 1 ] && printf '%s' "$out" | grep -q 'xvfb-run -a make run'; then
    passed=$((passed + 1))
  else
    echo "$what: rc=$rc lines=$lines: $out"
    failed=$((failed + 1))
  fi
}
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$root/scripts/run.sh" "$build" 2>&1)
check "run.sh" $? "$out"
# -n: had the check not stopped make, nothing would be installed or built.
# Under another make (the package build) make would also name its folder.
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM make -s -n --no-print-directory -C "$root" run 2>&1)
check "make run" $? "$out"
echo "no display: $passed passed, $failed failed"
[ "$failed" -eq 0 ]
