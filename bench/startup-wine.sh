#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Start-up of korvena.exe beside a minimal Qt window of the same Windows
# build, both under Wine in a real X server: time from exec to the first
# paint, and the sizes of the exe, the installer and the zip.
# Under Wine the loader's own start dominates, so only the ratio is telling.
# Usage: bench/startup-wine.sh BUILD_DIR   (after make windows)
set -euo pipefail
build=$(realpath "${1:-build/windows}")
here=$(cd "$(dirname "$0")" && pwd)
. "$(dirname "$0")/../scripts/x11.sh"
in_xvfb bash "$0" "$@"
export KORVENA_WINEPREFIX=$build/wineprefix
wine=$here/../tests/windows/wine-run.sh
[ -f "$KORVENA_WINEPREFIX/system.reg" ] || { echo "run make windows-test first (it makes the Wine prefix)"; exit 1; }
# One Wine server for all runs, as on a desktop where Wine is already up.
WINEPREFIX=$KORVENA_WINEPREFIX /usr/lib/wine/wineserver -p
trap 'WINEPREFIX=$KORVENA_WINEPREFIX /usr/lib/wine/wineserver -k' EXIT
json=$(mktemp)
# The two take turns, run after run (bench/alternate.py): 3 pairs to warm
# up, then 40. Timed one program's batch after the other's, the ratio moved
# between 1.03 and 1.15 from run to run of one build.
python3 "$here/alternate.py" "$json" 3 40 korvena "$wine $build/bench/korvena_first_paint.exe" \
  minimal "$wine $build/bench/minimal_first_paint.exe"
exe=$(ls "$build"/dist/korvena-*-win64/korvena.exe)
python3 - "$json" "$exe" "$build"/dist/korvena-*-setup.exe "$build"/dist/korvena-*-win64.zip <<'PY'
import json, os, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
k, m = runs["korvena"], runs["minimal"]
for name, r in (("korvena", k), ("minimal", m)):
    print(f"{name:<8} median {r['median']*1000:7.0f} ms  mean {r['mean']*1000:7.0f} ms  stddev {r['stddev']*1000:5.0f} ms")
print(f"time ratio {k['median']/m['median']:.2f} (of the minima {k['min']/m['min']:.2f}; goal <= 1.05)")
exe, setup, zipped = (os.path.getsize(p) for p in sys.argv[2:5])
print(f"korvena.exe {exe:,} bytes = {exe / 2**20:.2f} MiB stripped (goal <= 8 MiB)")
print(f"installer   {setup:,} bytes = {setup / 1e6:.2f} MB (goal <= 3 MB)")
print(f"zip         {zipped:,} bytes = {zipped / 1e6:.2f} MB (goal <= 4 MB)")
PY
