#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
# Start-up of korvena beside a minimal Qt 6 window built in the same run:
# time from exec to the first paint (the two taking turns) and peak RSS (GNU
# time), in a real X server. Usage: bench/startup.sh BUILD_DIR
set -euo pipefail
build=$(realpath "$1")
. "$(dirname "$0")/../scripts/x11.sh"
in_xvfb bash "$0" "$@"
export XDG_RUNTIME_DIR=$(mktemp -d)
export QT_QPA_PLATFORM=xcb
korvena=$build/bench/korvena_first_paint
minimal=$build/bench/minimal_first_paint
json=$(mktemp)

# The two programs take turns, run after run; 5 pairs to warm up, then 40.
python3 "$(dirname "$0")/alternate.py" "$json" 5 40 korvena "$korvena" minimal "$minimal"

peak_kib() {
  local best=0 kib out
  out=$(mktemp)
  for _ in 1 2 3 4 5; do
    /usr/bin/time -f '%M' -o "$out" "$1" >/dev/null 2>&1
    kib=$(tail -n 1 "$out")
    [ "$kib" -gt "$best" ] && best=$kib
  done
  rm -f "$out"
  echo "$best"
}
rss_k=$(peak_kib "$korvena")
rss_m=$(peak_kib "$minimal")

# Instructions to the first paint: repeatable where times are noisy.
instructions() {
  valgrind --tool=callgrind --child-silent-after-fork=yes --callgrind-out-file=/dev/null "$1" 2>&1 |
    awk '/Collected/ {sum += $NF} END {print sum}'
}
ir_k=$(instructions "$korvena")
ir_m=$(instructions "$minimal")

python3 - "$json" "$rss_k" "$rss_m" "$ir_k" "$ir_m" <<'PY'
import json, sys
runs = {r["command"]: r for r in json.load(open(sys.argv[1]))["results"]}
k, m = runs["korvena"], runs["minimal"]
rss_k, rss_m = int(sys.argv[2]) / 1024, int(sys.argv[3]) / 1024
print(f"{'program':<10} {'median ms':>10} {'min ms':>7} {'mean ms':>9} {'stddev':>7} {'peak RSS MiB':>13}")
for name, r, rss in (("korvena", k, rss_k), ("minimal", m, rss_m)):
    print(f"{name:<10} {r['median']*1000:10.1f} {r['min']*1000:7.1f} {r['mean']*1000:9.1f} "
          f"{r['stddev']*1000:7.1f} {rss:13.1f}")
ratio = k["median"] / m["median"]
extra = rss_k - rss_m
print(f"time ratio {ratio:.2f} (of the minima {k['min'] / m['min']:.2f}; goal <= 1.05), "
      f"extra RSS {extra:+.1f} MiB (goal <= +4)")
ir_k, ir_m = int(sys.argv[4]), int(sys.argv[5])
print(f"instructions to first paint: korvena {ir_k/1e6:.1f} M, minimal {ir_m/1e6:.1f} M, ratio {ir_k/ir_m:.2f}")
PY
