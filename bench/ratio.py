#!/usr/bin/env python3
# SPDX-License-Identifier: GPL-3.0-or-later
# SPDX-FileCopyrightText: 2026 Тервандо
"""Runs the compose benchmark and prints ComposeTags throughput beside memcpy's."""
import json
import subprocess
import sys

exe = sys.argv[1]
out = subprocess.run([exe, "--benchmark_format=json", "--benchmark_repetitions=3",
                      "--benchmark_report_aggregates_only=true"],
                     check=True, capture_output=True, text=True).stdout
rates = {}
for b in json.loads(out)["benchmarks"]:
    if b.get("aggregate_name") != "median":
        continue
    name, size = b["run_name"].split("/")
    rates[(name, int(size))] = b["bytes_per_second"]

print(f"{'size':>10} {'memcpy MB/s':>12} {'ComposeTags MB/s':>17} {'ratio':>6}")
worst = None
for size in sorted({s for _, s in rates}):
    copy = rates[("BM_Memcpy", size)]
    compose = rates[("BM_ComposeTags", size)]
    ratio = compose / copy
    label = f"{size // 1048576} MiB" if size >= 1048576 else f"{size // 1024} KiB"
    print(f"{label:>10} {copy / 1e6:12.0f} {compose / 1e6:17.0f} {ratio:6.2f}")
    if size == max(s for _, s in rates):
        worst = ratio
if worst is not None and worst < 0.5:
    print(f"below goal: ComposeTags at the largest size is {worst:.2f} of memcpy (goal 0.50)")
    sys.exit(1)
