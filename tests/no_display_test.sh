#!/usr/bin/env bash
# Without a display the start script says so in one line and fails, instead
# of Qt aborting.
set -uo pipefail
out=$(env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM bash "$1/scripts/run.sh" "$2" 2>&1)
rc=$?
lines=$(printf '%s\n' "$out" | wc -l)
if [ $rc -ne 0 ] && [ "$lines" -eq 1 ] && printf '%s' "$out" | grep -q 'no display.*xvfb-run'; then
  echo "no display: 1 passed, 0 failed"
  exit 0
fi
echo "rc=$rc lines=$lines: $out"
echo "no display: 0 passed, 1 failed"
exit 1
